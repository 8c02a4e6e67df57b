// The small display parts the tabs of the restaurant settings screen share:
// - RstSettingsCard: a card with an optional bold title and grey subtitle over its children;
// - RstFieldGrid: children in rows of equal columns, as many columns of at least the minimum
//   width as fit (1 to 3, or to a given maximum), 12 px apart;
// - RstBadge: a small rounded label, the text bold in its colour on a 12 % tint of it;
// - RstEmpty: a centred grey text with space around it, for an empty or failed list.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QWidget>

#include <vector>

class QBoxLayout;
class QDialog;
class QPushButton;
class QVBoxLayout;

namespace kelu {

class RstSettingsCard : public QFrame {
    Q_OBJECT
public:
    explicit RstSettingsCard(const QString &title = {}, const QString &subtitle = {}, QWidget *parent = nullptr);
    void add(QWidget *child);
    QVBoxLayout *body() const { return _body; }

private:
    QVBoxLayout *_body = nullptr;
};

class RstFieldGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 12;

    // At most `maxColumns` columns, `gap` px apart (the QR cards: up to 5, 10 apart).
    explicit RstFieldGrid(int minColumnWidth, int maxColumns = 3, int gap = kGap, QWidget *parent = nullptr);
    void add(QWidget *child);
    void clear();
    // Places the children again (after one was shown or hidden).
    void relayout();
    // The number of columns for an available width.
    static int columnsFor(int width, int minColumnWidth, int maxColumns = 3);
    int columns() const { return columnsFor(width(), _min, _max); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    int _place(int width, bool apply) const;

    int _min;
    int _max;
    int _gap;
    std::vector<QWidget *> _children;
};

class RstBadge : public QLabel {
    Q_OBJECT
public:
    // `colour` one of the fills of the sheet's badges (teal, green, amber, grey); `faint` a lighter
    // tint behind the text (6 % instead of 12 %) where the colour's text would not read on the usual.
    RstBadge(const QString &text, const QColor &colour, QWidget *parent = nullptr, bool faint = false);
    QColor colour() const { return _colour; }

private:
    QColor _colour;
};

// Marks a label as the settings' small print: the theme's secondary text at the settings' own
// small size.
void markRstSettingsNote(QLabel *label);

class RstEmpty : public QLabel {
    Q_OBJECT
public:
    explicit RstEmpty(const QString &text, QWidget *parent = nullptr);
};

// A bold heading line of a card, and a grey hint line (wrapping).
QLabel *rstSettingsHeading(const QString &text, QWidget *parent = nullptr);
QLabel *rstSettingsHint(const QString &text, QWidget *parent = nullptr);
// A labelled field: the label above the control, the optional hint below it.
QWidget *rstSettingsField(const QString &label, QWidget *control, const QString &hint = {});
// A selectable chip (a checkable button).
QPushButton *rstSettingsChip(const QString &text, bool checked, QWidget *parent = nullptr);
// A row of chips that wraps.
QWidget *rstSettingsChipRow(const std::vector<QPushButton *> &chips);
// The foot of a record's dialog added under `layout`: cancel, which rejects the dialog, then save,
// at the end of the reading direction, named <name>Cancel and <name>Save; answers save.
QPushButton *addRstDialogFoot(QDialog *dialog, QBoxLayout *layout, const QString &cancel, const QString &save,
                              const QString &name);

}  // namespace kelu

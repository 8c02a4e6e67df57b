// DialogActionButton: one action of a dialog's bottom row. The filled kinds carry their meaning
// colour (primary teal, success green, destructive red, warning amber); cancel and neutral are
// outlined. Full width, at least 44 px high; while busy only a small spinner shows and presses
// are ignored; disabled fills are the kind's colour at 45 % opacity. It is never a dialog's
// auto-default button: Enter presses it only when it has the focus.
#pragma once

#include <QColor>
#include <QPushButton>

#include <functional>
#include <optional>
class QDialog;

namespace kelu {

class BusySpinner;

enum class DialogActionKind { primary, success, destructive, warning, cancel, neutral };

class DialogActionButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kMinHeight = 44;

    DialogActionButton(const QString &label, std::function<void()> onPressed,
                       DialogActionKind kind = DialogActionKind::primary, const QIcon &icon = {},
                       bool busy = false, QWidget *parent = nullptr);
    // The cancel action: label `label` or the cancel text; pressing it runs `onPressed`, else
    // closes the dialog around it with `result` (rejected without one).
    static DialogActionButton *cancel(const QString &label = {}, std::function<void()> onPressed = {},
                                      std::optional<int> result = std::nullopt);

    DialogActionKind kind() const { return _kind; }
    bool busy() const { return _busy; }
    // Shows the spinner instead of the label (and ignores presses) while busy; the enabled state
    // is the caller's.
    void setBusy(bool busy);
    bool filled() const;
    // The fill colour as drawn now (none for the outlined kinds).
    std::optional<QColor> fill() const;
    static std::optional<QColor> colourOf(DialogActionKind kind);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // The icon stands beside its label, the two centred together (a styled button would put the
    // icon at its edge, far from the label on a wide button).
    void paintEvent(QPaintEvent *event) override;
    // Wide enough for the label in the bold it is drawn in, beside its icon.
    QSize sizeHint() const override;

private:
    void _restyle();
    DialogActionKind _kind;
    QString _label;
    bool _busy;
    std::function<void()> _onPressed;
    BusySpinner *_spinner = nullptr;
};

}  // namespace kelu

// The checkout's small pieces (its panels are the restaurant kit's RstCard):
//   RstEntryTile: an entry or display tile: a small one-line label (with a lock mark when it
//     belongs to a field but cannot be chosen), under it the value in large bold figures, left to
//     right, shrunk to fit. The active field's tile has a 2 px teal border, a faint teal fill and
//     its value in teal (unless a colour is given); the others a 1 px plain border.
//   RstQuickChipButton: one quick-value chip, filled teal with white text or plain.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <optional>

namespace kelu {

class RstEntryTile : public QAbstractButton {
    Q_OBJECT
public:
    RstEntryTile(const QString &label, QWidget *parent = nullptr);

    void setValue(const QString &value, std::optional<QColor> colour = {});
    void setActive(bool active);
    // Whether the tile belongs to a field and can be chosen (false draws the lock mark).
    void setLocked(bool locked);
    QString value() const { return _value; }
    bool active() const { return _active; }
    bool locked() const { return _locked; }
    QString label() const { return text(); }
    std::optional<QColor> valueColour() const { return _colour; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _value;
    std::optional<QColor> _colour;
    bool _active = false;
    bool _locked = false;
};

class RstQuickChipButton : public QAbstractButton {
    Q_OBJECT
public:
    RstQuickChipButton(const QString &label, bool filled, QWidget *parent = nullptr);
    bool filled() const { return _filled; }
    // Another value for the chip in its place.
    void setChip(const QString &label, bool filled);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _filled;
};

}  // namespace kelu

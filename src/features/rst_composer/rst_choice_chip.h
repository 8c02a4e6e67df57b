// RstChoiceChip: a chip of the composer's choices (a product group, an option value, a seat): a
// rounded pill, filled with the accent and its label in white while selected, else the label in
// the text colour on the surface with a thin border.
#pragma once

#include <QPushButton>

namespace kelu {

class RstChoiceChip : public QPushButton {
    Q_OBJECT
public:
    explicit RstChoiceChip(const QString &label, QWidget *parent = nullptr);
    void setSelected(bool selected);
    bool selected() const { return _selected; }
    // At least its minimum size, so a chip that keeps room for a longer label is laid out with it.
    QSize sizeHint() const override { return QPushButton::sizeHint().expandedTo(minimumSize()); }

private:
    bool _selected = false;
};

}  // namespace kelu

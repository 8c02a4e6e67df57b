/*
 * Changes a chip's selected flag and its "selected" style mark together, in setSelected alone, so
 * what selected() answers and what is marked agree.
 */
#include "features/rst_composer/rst_choice_chip.h"

#include "core/theme/app_style.h"

namespace kelu {

RstChoiceChip::RstChoiceChip(const QString &label, QWidget *parent) : QPushButton(label, parent) {
    setMinimumHeight(36);
    setCursor(Qt::PointingHandCursor);
    setProperty("role", QStringLiteral("rstChoiceChip"));
    setSelected(false);
}

void RstChoiceChip::setSelected(bool selected) {
    _selected = selected;
    AppStyle::mark(this, "selected", selected);
}

}  // namespace kelu

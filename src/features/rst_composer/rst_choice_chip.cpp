#include "features/rst_composer/rst_choice_chip.h"

#include "core/theme/app_colors.h"

namespace kelu {

RstChoiceChip::RstChoiceChip(const QString &label, QWidget *parent) : QPushButton(label, parent) {
    setMinimumHeight(36);
    setCursor(Qt::PointingHandCursor);
    setSelected(false);
}

void RstChoiceChip::setSelected(bool selected) {
    _selected = selected;
    const AppPalette &palette = AppColors::paletteOf(this);
    const QColor fill = AppColor::primary;
    setStyleSheet(selected ? QStringLiteral("QPushButton { font-weight: bold; color: %1; background: %2; border: 1px solid %2; "
                                            "border-radius: 18px; padding: 0 14px; }")
                                 .arg(QColor(AppColor::white).name(), fill.name())
                           : QStringLiteral("QPushButton { font-weight: 500; color: %1; background: %2; border: 1px solid %3; "
                                            "border-radius: 18px; padding: 0 14px; }")
                                 .arg(palette.text.name(), palette.surface.name(), palette.border.name()));
    setProperty("selected", selected);
}

}  // namespace kelu

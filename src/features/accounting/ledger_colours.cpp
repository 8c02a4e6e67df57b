/*
 * Takes the side from natureBalanceColor, by comparing its colour with AppColor::error, and
 * answers with the matching colour of where's own palette, or its text colour without a side.
 */
#include "features/accounting/ledger_colours.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "presentation/kit/accounting_labels.h"

namespace kelu::features::accounting {

QColor balanceTextColour(const QWidget *where, const QString &nature, double balance) {
    const AppPalette &palette = AppColors::paletteOf(where);
    const std::optional<QColor> side = natureBalanceColor(nature, balance);
    if (!side) return palette.text;
    return *side == AppColor::error ? palette.error : palette.success;
}

}  // namespace kelu::features::accounting

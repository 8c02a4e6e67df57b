/*
 * Maps raw movement kinds and document statuses to what a person reads: a label, and for statuses
 * a colour too. The chip builder goes through the status look, so chips and plain looks share one
 * mapping. Matching is exact and case-sensitive, and an unmatched string is shown as it came.
 */
#include "presentation/kit/doc_labels.h"

#include "core/l10n/kit_texts.h"
#include "core/theme/app_palette.h"
#include "presentation/kit/detail_widgets.h"

#include <array>
#include <utility>

namespace kelu {

QString moveKindLabel(const QString &kind) {
    // The table holds functions, not texts, so each call asks for its label afresh instead of
    // keeping one made when the table was first built.
    static const std::array<std::pair<const char *, QString (*)()>, 9> kLabels{{
        {"sale", &KitTexts::moveSale},
        {"sale_return", &KitTexts::moveSaleReturn},
        {"purchase", &KitTexts::movePurchase},
        {"purchase_return", &KitTexts::movePurchaseReturn},
        {"transfer_in", &KitTexts::moveTransferIn},
        {"transfer_out", &KitTexts::moveTransferOut},
        {"adjustment", &KitTexts::moveAdjustment},
        {"count", &KitTexts::moveCount},
        {"opening", &KitTexts::moveOpening},
    }};
    for (const auto &[key, label] : kLabels) {
        if (kind == QLatin1String(key)) return label();
    }
    return kind;
}

DocStatusLook docStatusLook(const QString &status) {
    if (status == QLatin1String("draft")) return {KitTexts::docDraft(), AppColor::amber};
    if (status == QLatin1String("posted")) return {KitTexts::docPosted(), AppColor::success};
    if (status == QLatin1String("cancelled")) return {KitTexts::docCancelled(), AppColor::error};
    if (status == QLatin1String("closed")) return {KitTexts::docClosed(), AppColor::info};
    return {status, AppColor::amber};
}

StatusChip *docStatusChip(const QString &status) {
    const DocStatusLook look = docStatusLook(status);
    return new StatusChip(look.label, look.colour);
}

}  // namespace kelu

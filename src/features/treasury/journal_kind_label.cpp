/*
 * Turns the kind code of a journal entry into the text shown for it, in one stateless function.
 */
#include "features/treasury/journal_kind_label.h"

#include "features/treasury/treasury_texts.h"

namespace kelu::features::treasury {

// Codes match exactly, case included. The empty check comes before the fallback, which would give
// a blank label.
QString journalKindLabel(const std::string &kind) {
    if (kind == "opening") return TreasuryTexts::kindOpening();
    if (kind == "manual") return TreasuryTexts::kindManual();
    if (kind == "sales") return TreasuryTexts::kindSales();
    if (kind == "purchase") return TreasuryTexts::kindPurchase();
    if (kind == "treasury") return TreasuryTexts::kindTreasury();
    if (kind == "inventory") return TreasuryTexts::kindInventory();
    if (kind.empty()) return TreasuryTexts::kindNone();
    return QString::fromStdString(kind);
}

}  // namespace kelu::features::treasury

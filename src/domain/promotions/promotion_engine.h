// Which promotions apply to the cart and how much each takes off, per product and for the
// invoice. A pure function in floating point; exact arithmetic starts in the sale totals.
#pragma once

#include "domain/promotions/promo_line.h"
#include "domain/promotions/promo_outcome.h"
#include "domain/promotions/promotion_rule.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kelu {

using PromotionItemSets = std::unordered_map<std::int64_t, std::unordered_set<std::string>>;

class PromotionEngine {
public:
    // itemSets: promotion id -> the product ids it covers. promotions: the ones that hold now,
    // in any order (sorted here by priority, stable). No lines or no promotions: empty outcome.
    static PromoOutcome compute(const PromotionItemSets &itemSets, const std::vector<PromoLine> &lines,
                                const std::vector<PromotionRule> &promotions);
};

}  // namespace kelu

// The stored rows in the forms the POS domain reads: a promotion row as a PromotionRule and a
// product's or group's name in a UI language (ProductLocalizedName). The domain is Qt-free, so
// the rows' texts cross as UTF-8.
#pragma once

#include "data/db/tables/product_groups.h"
#include "data/db/tables/products.h"
#include "data/db/tables/promotions.h"
#include "domain/promotions/promotion_rule.h"

#include <QString>

#include <vector>

namespace kelu {

PromotionRule promotionRuleOf(const Promotion &row);
std::vector<PromotionRule> promotionRulesOf(const std::vector<Promotion> &rows);

// "en" takes the English name and "he" the Hebrew one when not blank; else the main name.
QString displayNameOf(const Product &row, const QString &language);
QString displayNameOf(const ProductGroup &row, const QString &language);

}  // namespace kelu

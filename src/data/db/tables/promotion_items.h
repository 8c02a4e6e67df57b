// "promotion_items": the products that a promotion covers.
#pragma once

#include "data/db/table_declaration.h"

#define KELU_PROMOTION_ITEMS_COLUMNS(C)                                  \
    C(promId,    "prom_id",    Integer, Required, nullptr, Plain)        \
    C(productId, "product_id", Text,    Required, nullptr, Plain)

namespace kelu {

KELU_DB_TABLE(PromotionItems, PromotionItem, "promotion_items", KELU_PROMOTION_ITEMS_COLUMNS, "prom_id",
              "product_id")

}  // namespace kelu

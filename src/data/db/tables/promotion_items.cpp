/*
 * Supplies the definitions for the PromotionItems table declared in the matching header.
 */
#include "data/db/tables/promotion_items.h"

namespace kelu {

KELU_DB_TABLE_DEFINITIONS(PromotionItems, PromotionItem)

}  // namespace kelu

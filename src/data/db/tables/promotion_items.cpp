#include "data/db/tables/promotion_items.h"

KELU_DB_TABLE_DEFINITIONS(PromotionItems, PromotionItem)

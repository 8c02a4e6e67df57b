#include "data/db/tables/quick_products.h"

KELU_DB_TABLE_DEFINITIONS(QuickProducts, QuickProduct)

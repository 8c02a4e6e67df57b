#include "data/db/tables/product_groups.h"

KELU_DB_TABLE_DEFINITIONS(ProductGroups, ProductGroup)

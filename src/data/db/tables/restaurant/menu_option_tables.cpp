/*
 * Generates the out-of-line code for the two product option tables.
 */
#include "data/db/tables/restaurant/menu_option_tables.h"

namespace kelu {

KELU_DB_TABLE_DEFINITIONS(ProductOptionGroups, ProductOptionGroup)
KELU_DB_TABLE_DEFINITIONS(ProductOptionValues, ProductOptionValue)

}  // namespace kelu

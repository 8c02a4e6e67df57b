/*
 * Supplies the definitions for the QuickProducts table declared in the matching header.
 */
#include "data/db/tables/quick_products.h"

namespace kelu {

KELU_DB_TABLE_DEFINITIONS(QuickProducts, QuickProduct)

}  // namespace kelu

/*
 * Supplies the definitions for the ProductGroups table declared in the matching header.
 */
#include "data/db/tables/product_groups.h"

namespace kelu {

KELU_DB_TABLE_DEFINITIONS(ProductGroups, ProductGroup)

}  // namespace kelu

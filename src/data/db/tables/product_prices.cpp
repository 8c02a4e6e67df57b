/*
 * Supplies the definitions for the ProductPrices table declared in the matching header.
 */
#include "data/db/tables/product_prices.h"

namespace kelu {

KELU_DB_TABLE_DEFINITIONS(ProductPrices, ProductPrice)

}  // namespace kelu

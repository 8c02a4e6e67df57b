#include "data/db/tables/product_prices.h"

KELU_DB_TABLE_DEFINITIONS(ProductPrices, ProductPrice)

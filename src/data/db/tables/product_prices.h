// "product_prices": the price of one product in one price list.
#pragma once

#include "data/db/table_declaration.h"

// min_sale_price, discount and vat_type may be null, which keeps "no value given" distinct from 0,
// while sale_price must always hold a number.
#define KELU_PRODUCT_PRICES_COLUMNS(C)                                         \
    C(productId,    "product_id",     Text,    Required, nullptr, Plain)       \
    C(priceId,      "price_id",       Integer, Required, nullptr, Plain)       \
    C(salePrice,    "sale_price",     Real,    NotNull,  "0.0",   Plain)       \
    C(minSalePrice, "min_sale_price", Real,    Null,     nullptr, Plain)       \
    C(discount,     "discount",       Real,    Null,     nullptr, Plain)       \
    C(vatType,      "vat_type",       Text,    Null,     nullptr, Plain)

namespace kelu {

// The key is the pair: a product can have one row in each price list, but not two rows in the same
// list.
KELU_DB_TABLE(ProductPrices, ProductPrice, "product_prices", KELU_PRODUCT_PRICES_COLUMNS, "product_id",
              "price_id")

}  // namespace kelu

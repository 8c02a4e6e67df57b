// "quick_products": the ordered entries of the sale screen's quick-access board.
#pragma once

#include "data/db/table_declaration.h"

#define KELU_QUICK_PRODUCTS_COLUMNS(C)                                 \
    C(id,        "id",         Integer, NotNull,  nullptr, Plain)      \
    C(sortOrder, "sort_order", Integer, NotNull,  "0",     Plain)      \
    C(productId, "product_id", Text,    Required, nullptr, Plain)

namespace kelu {

KELU_DB_TABLE(QuickProducts, QuickProduct, "quick_products", KELU_QUICK_PRODUCTS_COLUMNS, "id")

}  // namespace kelu

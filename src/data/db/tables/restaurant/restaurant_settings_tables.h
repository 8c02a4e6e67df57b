// The restaurant's settings as key and JSON value rows ("rst_settings"), and the catalog
// products that are currently not for sale, with the moment each became so
// ("rst_unavailable_products"; a product is available exactly when it has no row).
#pragma once

#include "data/db/table_declaration.h"

#define KELU_RST_SETTINGS_COLUMNS(C)                                          \
    C(key,       "key",        Text, Required, nullptr,  Plain)               \
    C(valueJson, "value_json", Text, NotNull,  "'null'", Plain)

namespace kelu {

KELU_DB_TABLE(RstSettings, RstSetting, "rst_settings", KELU_RST_SETTINGS_COLUMNS, "key")

#define KELU_RST_UNAVAILABLE_PRODUCTS_COLUMNS(C)                              \
    C(productId, "product_id", Text,     Required, nullptr, Plain)            \
    C(since,     "since",      DateTime, Required, nullptr, Plain)

KELU_DB_TABLE(RstUnavailableProducts, RstUnavailableProduct, "rst_unavailable_products",
              KELU_RST_UNAVAILABLE_PRODUCTS_COLUMNS, "product_id")

}  // namespace kelu

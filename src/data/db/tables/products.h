// "products": the till's copy of the store's sellable items.
#pragma once

#include "data/db/table_declaration.h"

// Each C entry ties a C++ field name to its column name, type, null rule, SQL default and key
// attribute, so a column is added or changed in this one list. Defaults are SQL text: "'[]'" is
// the quoted string [], an empty JSON array, while "0.0" and "1" are bare numbers. units_json and
// pricesJson's column prices_json therefore hold parsable JSON by default, but alt_barcodes and
// sub_products may be null, and a reader has to handle that.
#define KELU_PRODUCTS_COLUMNS(C)                                              \
    C(id,           "id",             Text,     Required, nullptr, Plain)     \
    C(name,         "name",           Text,     NotNull,  "''",    Plain)     \
    C(nameEn,       "name_en",        Text,     Null,     nullptr, Plain)     \
    C(nameHe,       "name_he",        Text,     Null,     nullptr, Plain)     \
    C(barcode,      "barcode",        Text,     Null,     nullptr, Plain)     \
    C(altBarcodes,  "alt_barcodes",   Text,     Null,     nullptr, Plain)     \
    C(unit,         "unit",           Text,     Null,     nullptr, Plain)     \
    C(unitEn,       "unit_en",        Text,     Null,     nullptr, Plain)     \
    C(salePrice,    "sale_price",     Real,     NotNull,  "0.0",   Plain)     \
    C(minSalePrice, "min_sale_price", Real,     Null,     nullptr, Plain)     \
    C(quantity,     "quantity",       Real,     Null,     nullptr, Plain)     \
    C(thumbnail,    "thumbnail",      Text,     Null,     nullptr, Plain)     \
    C(groupId,      "group_id",       Integer,  Null,     nullptr, Plain)     \
    C(packing,      "packing",        Text,     Null,     nullptr, Plain)     \
    C(sortValue,    "sort_value",     Integer,  Null,     nullptr, Plain)     \
    C(isParent,     "is_parent",      Bool,     NotNull,  "0",     Plain)     \
    C(subProducts,  "sub_products",   Text,     Null,     nullptr, Plain)     \
    C(canBonas,     "can_bonas",      Bool,     NotNull,  "0",     Plain)     \
    C(parentId,     "parent_id",      Text,     Null,     nullptr, Plain)     \
    C(taxRate,      "tax_rate",       Real,     NotNull,  "0.0",   Plain)     \
    C(trackStock,   "track_stock",    Bool,     NotNull,  "1",     Plain)     \
    C(unitsJson,    "units_json",     Text,     NotNull,  "'[]'",  Plain)     \
    C(pricesJson,   "prices_json",    Text,     NotNull,  "'[]'",  Plain)     \
    C(syncedAt,     "synced_at",      DateTime, Null,     nullptr, Plain)

namespace kelu {

// The id is text, which is why the product_id columns of the price, promotion and quick-access
// tables are text too. group_id is an integer, like the id of a product group.
KELU_DB_TABLE(Products, Product, "products", KELU_PRODUCTS_COLUMNS, "id")

}  // namespace kelu

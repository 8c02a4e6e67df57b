// The choices offered with a product at the restaurant: its option groups
// ("product_option_groups") and each group's values with their extra price
// ("product_option_values"). The writer keeps a product's groups and values together.
#pragma once

#include "data/db/table_declaration.h"

// Each row gives the C++ member, SQL column, type, null rule, default and a flag, and the list
// expands through whatever macro is passed as C. Defaults are SQL text with their own quotes:
// "'single'" is a string, "0" a bare number, and nullptr means none is given. The backslashes join
// the list into one line, so a // comment inside it would swallow the columns after it. The index
// idx_option_groups_product names product_id, active and sort_order as plain text, so renaming one
// of these means changing that string too.
#define KELU_PRODUCT_OPTION_GROUPS_COLUMNS(C)                                         \
    C(id,            "id",             Integer, NotNull,  nullptr,    Plain)          \
    C(productId,     "product_id",     Text,    Required, nullptr,    Plain)          \
    C(name,          "name",           Text,    NotNull,  "''",       Plain)          \
    C(nameEn,        "name_en",        Text,    Null,     nullptr,    Plain)          \
    C(nameHe,        "name_he",        Text,    Null,     nullptr,    Plain)          \
    C(selectionType, "selection_type", Text,    NotNull,  "'single'", Plain)          \
    C(required,      "required",       Bool,    NotNull,  "0",        Plain)          \
    C(minSelect,     "min_select",     Integer, Null,     nullptr,    Plain)          \
    C(maxSelect,     "max_select",     Integer, Null,     nullptr,    Plain)          \
    C(sortOrder,     "sort_order",     Integer, NotNull,  "0",        Plain)          \
    C(active,        "active",         Bool,    NotNull,  "1",        Plain)

namespace kelu {

// The column macro is passed by name, so it must be defined before this line; "id" repeats the SQL
// name of the key column. The first argument plus "Table" gives the class ProductOptionGroupsTable
// that the accessors and the schema list use. Values point back here through option_group_id, an
// integer like this id, whereas product_id is text.
KELU_DB_TABLE(ProductOptionGroups, ProductOptionGroup, "product_option_groups", KELU_PRODUCT_OPTION_GROUPS_COLUMNS,
              "id")

#define KELU_PRODUCT_OPTION_VALUES_COLUMNS(C)                                         \
    C(id,            "id",              Integer, NotNull,  nullptr, Plain)            \
    C(optionGroupId, "option_group_id", Integer, Required, nullptr, Plain)            \
    C(label,         "label",           Text,    NotNull,  "''",    Plain)            \
    C(labelEn,       "label_en",        Text,    Null,     nullptr, Plain)            \
    C(labelHe,       "label_he",        Text,    Null,     nullptr, Plain)            \
    C(priceDelta,    "price_delta",     Real,    NotNull,  "0.0",   Plain)            \
    C(sortOrder,     "sort_order",      Integer, NotNull,  "0",     Plain)            \
    C(active,        "active",          Bool,    NotNull,  "1",     Plain)

KELU_DB_TABLE(ProductOptionValues, ProductOptionValue, "product_option_values", KELU_PRODUCT_OPTION_VALUES_COLUMNS,
              "id")

}  // namespace kelu

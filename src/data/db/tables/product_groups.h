// "product_groups": the catalog's product groups (the group tabs of the sale screens).
#pragma once

#include "data/db/table_declaration.h"

#define KELU_PRODUCT_GROUPS_COLUMNS(C)                                  \
    C(id,       "id",        Integer,  NotNull, nullptr, Plain)         \
    C(name,     "name",      Text,     NotNull, "''",    Plain)         \
    C(nameEn,   "name_en",   Text,     Null,    nullptr, Plain)         \
    C(nameHe,   "name_he",   Text,     Null,    nullptr, Plain)         \
    C(imageUrl, "image_url", Text,     Null,    nullptr, Plain)         \
    C(syncedAt, "synced_at", DateTime, Null,    nullptr, Plain)

namespace kelu {

KELU_DB_TABLE(ProductGroups, ProductGroup, "product_groups", KELU_PRODUCT_GROUPS_COLUMNS, "id")

}  // namespace kelu

// "price_types": named price types, filled only by the LAN configuration copy.
#pragma once

#include "data/db/table_declaration.h"

#define KELU_PRICE_TYPES_COLUMNS(C)                          \
    C(id,   "id",   Integer, NotNull, nullptr, Plain)        \
    C(name, "name", Text,    NotNull, "''",    Plain)

namespace kelu {

KELU_DB_TABLE(PriceTypes, PriceType, "price_types", KELU_PRICE_TYPES_COLUMNS, "id")

}  // namespace kelu

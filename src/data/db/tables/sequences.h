// "sequences": one counter per kind of local document ("sales", "returns", "receipts").
#pragma once

#include "data/db/table_declaration.h"

#define KELU_SEQUENCES_COLUMNS(C)                                      \
    C(type,       "type",        Text,    Required, nullptr, Plain)    \
    C(prefix,     "prefix",      Text,    NotNull,  "''",    Plain)    \
    C(nextNumber, "next_number", Integer, NotNull,  "1",     Plain)    \
    C(padding,    "padding",     Integer, NotNull,  "4",     Plain)

KELU_DB_TABLE(Sequences, Sequence, "sequences", KELU_SEQUENCES_COLUMNS, "type")

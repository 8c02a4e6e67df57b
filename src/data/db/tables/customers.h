// "customers": the store's customers as the till knows them, with price list and credit data.
#pragma once

#include "data/db/table_declaration.h"

// id has no default yet is not Required: a key of one INTEGER column is SQLite's row id, which the
// database assigns when an insert leaves it out. Column order fixes the presence bits, so id is
// bit 0 and syncedAt bit 9.
#define KELU_CUSTOMERS_COLUMNS(C)                                            \
    C(id,           "id",            Integer,  NotNull, nullptr,   Plain)    \
    C(code,         "code",          Text,     NotNull, "''",      Plain)    \
    C(name,         "name",          Text,     NotNull, "''",      Plain)    \
    C(mobile,       "mobile",        Text,     Null,    nullptr,   Plain)    \
    C(currency,     "currency",      Text,     Null,    nullptr,   Plain)    \
    C(priceListId,  "price_list_id", Integer,  Null,    nullptr,   Plain)    \
    C(creditLimit,  "credit_limit",  Text,     Null,    nullptr,   Plain)    \
    C(creditPolicy, "credit_policy", Text,     NotNull, "'allow'", Plain)    \
    C(balance,      "balance",       Text,     NotNull, "'0'",     Plain)    \
    C(syncedAt,     "synced_at",     DateTime, Null,    nullptr,   Plain)

namespace kelu {

// With no Required column, CustomersCompanion::insert takes just the change record.
KELU_DB_TABLE(Customers, Customer, "customers", KELU_CUSTOMERS_COLUMNS, "id")

}  // namespace kelu

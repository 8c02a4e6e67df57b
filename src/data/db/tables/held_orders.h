// "held_orders": carts parked at the sale and return screens.
#pragma once

#include "data/db/table_declaration.h"

// AUTOINCREMENT keeps SQLite from reusing the id of a deleted row. createdAt is the one Required
// column, so HeldOrdersCompanion::insert takes it as a plain argument before the change record.
#define KELU_HELD_ORDERS_COLUMNS(C)                                          \
    C(id,         "id",          Integer,  NotNull,  nullptr, AutoIncrement) \
    C(docType,    "doc_type",    Text,     NotNull,  "'sale'", Plain)        \
    C(linesJson,  "lines_json",  Text,     NotNull,  "'[]'",   Plain)        \
    C(customerId, "customer_id", Integer,  Null,     nullptr,  Plain)        \
    C(createdAt,  "created_at",  DateTime, Required, nullptr,  Plain)

namespace kelu {

KELU_DB_TABLE(HeldOrders, HeldOrder, "held_orders", KELU_HELD_ORDERS_COLUMNS, "id")

}  // namespace kelu

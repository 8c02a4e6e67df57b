// "promotions": the server's promotions for the store, one row each.
#pragma once

#include "data/db/table_declaration.h"

// The flags and prio are not nullable and carry defaults: a promotion is active, has priority 0
// and has its restricting flags off unless the row says otherwise. x, y, z, both dates and
// prom_count_per_inv may be null, so code that reads them must tell a missing value from 0 or from
// a real date. "last_udate" is spelled the same way in the field and in the column, and a rename
// would have to reach existing databases too.
#define KELU_PROMOTIONS_COLUMNS(C)                                                   \
    C(promId,          "prom_id",            Integer,  NotNull, nullptr, Plain)      \
    C(promName,        "prom_name",          Text,     NotNull, "''",    Plain)      \
    C(promType,        "prom_type",          Integer,  NotNull, "0",     Plain)      \
    C(isActive,        "is_active",          Bool,     NotNull, "1",     Plain)      \
    C(prio,            "prio",               Integer,  NotNull, "0",     Plain)      \
    C(x,               "x",                  Real,     Null,    nullptr, Plain)      \
    C(y,               "y",                  Real,     Null,    nullptr, Plain)      \
    C(z,               "z",                  Real,     Null,    nullptr, Plain)      \
    C(fromDate,        "from_date",          DateTime, Null,    nullptr, Plain)      \
    C(toDate,          "to_date",            DateTime, Null,    nullptr, Plain)      \
    C(lastUdate,       "last_udate",         DateTime, Null,    nullptr, Plain)      \
    C(set1AllItems,    "set1_all_items",     Bool,     NotNull, "0",     Plain)      \
    C(cardOnly,        "card_only",          Bool,     NotNull, "0",     Plain)      \
    C(excludeOther,    "exclude_other",      Bool,     NotNull, "0",     Plain)      \
    C(onlyOnePerInv,   "only_one_per_inv",   Bool,     NotNull, "0",     Plain)      \
    C(promCountPerInv, "prom_count_per_inv", Real,     Null,    nullptr, Plain)      \
    C(syncedAt,        "synced_at",          DateTime, Null,    nullptr, Plain)

namespace kelu {

// The rows of promotion_items carry this prom_id, so changing the id of a promotion would detach
// its items.
KELU_DB_TABLE(Promotions, Promotion, "promotions", KELU_PROMOTIONS_COLUMNS, "prom_id")

}  // namespace kelu

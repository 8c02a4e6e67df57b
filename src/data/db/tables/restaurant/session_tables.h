// Dining sessions ("rst_sessions"), the periods in which a session held a dining table
// ("rst_session_tables"; a row whose to_at is NULL is an open link, and the schema's partial
// unique index allows one per table) and groups of merged tables ("rst_table_groups").
#pragma once

#include "data/db/table_declaration.h"

// A session row holds no table number: its tables are found in rst_session_tables by session_uuid,
// so a session can hold several tables or change them without a new row here. A new session starts
// with status 'OPEN', one guest and version 1 unless the writer says otherwise, but opened_at has
// no default and must be given. The reservation, table group and merged_into_uuid columns may be
// NULL, so joins on them must allow for sessions without a match.
#define KELU_RST_SESSIONS_COLUMNS(C)                                                   \
    C(uuid,            "uuid",             Text,     Required, nullptr,  Plain)        \
    C(displayNo,       "display_no",       Integer,  NotNull,  "0",      Plain)        \
    C(status,          "status",           Text,     NotNull,  "'OPEN'", Plain)        \
    C(guestCount,      "guest_count",      Integer,  NotNull,  "1",      Plain)        \
    C(waiterId,        "waiter_id",        Integer,  Null,     nullptr,  Plain)        \
    C(openedBy,        "opened_by",        Integer,  Null,     nullptr,  Plain)        \
    C(openedDevice,    "opened_device",    Text,     Null,     nullptr,  Plain)        \
    C(reservationUuid, "reservation_uuid", Text,     Null,     nullptr,  Plain)        \
    C(tableGroupUuid,  "table_group_uuid", Text,     Null,     nullptr,  Plain)        \
    C(mergedIntoUuid,  "merged_into_uuid", Text,     Null,     nullptr,  Plain)        \
    C(openedAt,        "opened_at",        DateTime, Required, nullptr,  Plain)        \
    C(closedAt,        "closed_at",        DateTime, Null,     nullptr,  Plain)        \
    C(cancelReason,    "cancel_reason",    Text,     Null,     nullptr,  Plain)        \
    C(version,         "version",          Integer,  NotNull,  "1",      Plain)

namespace kelu {

// Order matters when table 5 passes from session A to session B: first set to_at on A's link, then
// insert B's. The other way round, two rows for table 5 would have a NULL to_at at once and the
// partial unique index would refuse the second. Whether a link is open is told by to_at alone; its
// reason column also defaults to 'OPEN', but that text says nothing about the link's present
// state.
KELU_DB_TABLE(RstSessions, RstSession, "rst_sessions", KELU_RST_SESSIONS_COLUMNS, "uuid")

#define KELU_RST_SESSION_TABLES_COLUMNS(C)                                             \
    C(uuid,           "uuid",             Text,     Required, nullptr,  Plain)         \
    C(sessionUuid,    "session_uuid",     Text,     Required, nullptr,  Plain)         \
    C(tableId,        "table_id",         Integer,  Required, nullptr,  Plain)         \
    C(tableGroupUuid, "table_group_uuid", Text,     Null,     nullptr,  Plain)         \
    C(fromAt,         "from_at",          DateTime, Required, nullptr,  Plain)         \
    C(toAt,           "to_at",            DateTime, Null,     nullptr,  Plain)         \
    C(reason,         "reason",           Text,     NotNull,  "'OPEN'", Plain)

KELU_DB_TABLE(RstSessionTables, RstSessionTable, "rst_session_tables", KELU_RST_SESSION_TABLES_COLUMNS, "uuid")

#define KELU_RST_TABLE_GROUPS_COLUMNS(C)                                               \
    C(uuid,        "uuid",         Text,     Required, nullptr, Plain)                 \
    C(label,       "label",        Text,     NotNull,  "''",    Plain)                 \
    C(createdBy,   "created_by",   Integer,  Null,     nullptr, Plain)                 \
    C(createdAt,   "created_at",   DateTime, Required, nullptr, Plain)                 \
    C(dissolvedAt, "dissolved_at", DateTime, Null,     nullptr, Plain)

KELU_DB_TABLE(RstTableGroups, RstTableGroup, "rst_table_groups", KELU_RST_TABLE_GROUPS_COLUMNS, "uuid")

}  // namespace kelu

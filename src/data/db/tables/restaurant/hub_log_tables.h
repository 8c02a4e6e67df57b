// The hub's bookkeeping: the ordered log of committed events ("rst_events", numbered by the
// database and never reused), the queue of messages for the cloud ("rst_outbox"), the record
// of every command run with an idempotency key and its result ("rst_command_log") and the
// named counters of the daily running numbers ("rst_counters").
#pragma once

#include "data/db/table_declaration.h"

// An event has two identities. seq is given by the database and sets the order, so a reader that
// has handled events up to 41 can go on with those above 41. event_id is given by the writer and
// is Unique, so inserting the same event a second time fails instead of giving it a second seq.
// The session, user and device may be null. The payload defaults to an empty JSON object and the
// audience to ALL, so an event meant for fewer receivers has to set its audience explicitly.
#define KELU_RST_EVENTS_COLUMNS(C)                                            \
    C(seq,         "seq",          Integer,  NotNull,  nullptr, AutoIncrement) \
    C(eventId,     "event_id",     Text,     Required, nullptr, Unique)       \
    C(eventType,   "event_type",   Text,     Required, nullptr, Plain)        \
    C(entityType,  "entity_type",  Text,     Required, nullptr, Plain)        \
    C(entityUuid,  "entity_uuid",  Text,     Required, nullptr, Plain)        \
    C(sessionUuid, "session_uuid", Text,     Null,     nullptr, Plain)        \
    C(userId,      "user_id",      Integer,  Null,     nullptr, Plain)        \
    C(deviceUuid,  "device_uuid",  Text,     Null,     nullptr, Plain)        \
    C(payloadJson, "payload_json", Text,     NotNull,  "'{}'",  Plain)        \
    C(audience,    "audience",     Text,     NotNull,  "'ALL'", Plain)        \
    C(createdAt,   "created_at",   DateTime, Required, nullptr, Plain)

namespace kelu {

// In the outbox below, idempotency_key is Unique, so one message cannot be queued twice under the
// same key. event_id is nullable and Plain there: a message need not stem from an event, and
// several messages may name the same one. An entry defaults to PENDING with 0 attempts, and
// next_attempt_at may be null, so a query for due entries must handle null as well as past times.
// In the command log the idempotency key is itself the primary key, which leaves room for one
// stored result per key. A counter is found by its text key and its next_value defaults to 1, not
// 0.
KELU_DB_TABLE(RstEvents, RstEvent, "rst_events", KELU_RST_EVENTS_COLUMNS, "seq")

#define KELU_RST_OUTBOX_COLUMNS(C)                                                    \
    C(id,             "id",              Integer,  NotNull,  nullptr,     AutoIncrement) \
    C(eventId,        "event_id",        Text,     Null,     nullptr,     Plain)      \
    C(kind,           "kind",            Text,     Required, nullptr,     Plain)      \
    C(entityType,     "entity_type",     Text,     Null,     nullptr,     Plain)      \
    C(entityUuid,     "entity_uuid",     Text,     Null,     nullptr,     Plain)      \
    C(entityVersion,  "entity_version",  Integer,  Null,     nullptr,     Plain)      \
    C(payloadJson,    "payload_json",    Text,     NotNull,  "'{}'",      Plain)      \
    C(idempotencyKey, "idempotency_key", Text,     Required, nullptr,     Unique)     \
    C(status,         "status",          Text,     NotNull,  "'PENDING'", Plain)      \
    C(attempts,       "attempts",        Integer,  NotNull,  "0",         Plain)      \
    C(nextAttemptAt,  "next_attempt_at", DateTime, Null,     nullptr,     Plain)      \
    C(lastError,      "last_error",      Text,     Null,     nullptr,     Plain)      \
    C(createdAt,      "created_at",      DateTime, Required, nullptr,     Plain)

KELU_DB_TABLE(RstOutbox, RstOutboxEntry, "rst_outbox", KELU_RST_OUTBOX_COLUMNS, "id")

#define KELU_RST_COMMAND_LOG_COLUMNS(C)                                       \
    C(idempotencyKey, "idempotency_key", Text,     Required, nullptr, Plain)  \
    C(commandType,    "command_type",    Text,     Required, nullptr, Plain)  \
    C(deviceUuid,     "device_uuid",     Text,     Null,     nullptr, Plain)  \
    C(resultJson,     "result_json",     Text,     NotNull,  "'{}'",  Plain)  \
    C(createdAt,      "created_at",      DateTime, Required, nullptr, Plain)

KELU_DB_TABLE(RstCommandLog, RstCommandLogEntry, "rst_command_log", KELU_RST_COMMAND_LOG_COLUMNS, "idempotency_key")

#define KELU_RST_COUNTERS_COLUMNS(C)                                          \
    C(key,       "key",        Text,    Required, nullptr, Plain)             \
    C(nextValue, "next_value", Integer, NotNull,  "1",     Plain)

KELU_DB_TABLE(RstCounters, RstCounter, "rst_counters", KELU_RST_COUNTERS_COLUMNS, "key")

}  // namespace kelu

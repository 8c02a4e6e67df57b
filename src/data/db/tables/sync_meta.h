// "sync_meta": a key-value store inside the database (catalog marks, server settings, a few
// restaurant values that must survive a restart).
#pragma once

#include "data/db/table_declaration.h"

#define KELU_SYNC_META_COLUMNS(C)                            \
    C(key,   "key",   Text, Required, nullptr, Plain)        \
    C(value, "value", Text, Null,     nullptr, Plain)

KELU_DB_TABLE(SyncMeta, SyncMetaData, "sync_meta", KELU_SYNC_META_COLUMNS, "key")

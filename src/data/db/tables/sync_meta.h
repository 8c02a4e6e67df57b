// "sync_meta": a key-value store inside the database (catalog marks, server settings, a few
// restaurant values that must survive a restart).
#pragma once

#include "data/db/table_declaration.h"
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

#define KELU_SYNC_META_COLUMNS(C)                            \
    C(key,   "key",   Text, Required, nullptr, Plain)        \
    C(value, "value", Text, Null,     nullptr, Plain)

namespace kelu {

KELU_DB_TABLE(SyncMeta, SyncMetaData, "sync_meta", KELU_SYNC_META_COLUMNS, "key")



// The key-value operations over "sync_meta" (synchronous, over the connection). A missing row
// and a NULL value read the same: no value.
namespace db {

std::optional<QString> syncMetaValue(DbConnection &c, const QString &key);
// One upsert: inserts the key or replaces its value (none writes NULL).
void writeSyncMeta(DbConnection &c, const QString &key, const std::optional<QString> &value);
// Deletes the rows of these keys; returns how many there were.
std::int64_t deleteSyncMeta(DbConnection &c, const QStringList &keys);
// The stored value, or (in one transaction) a new value from `make` stored under the key.
QString syncMetaValueOrCreate(DbConnection &c, const QString &key, const std::function<QString()> &make);
// The value read as a decimal integer; a missing or unreadable value gives 0.
std::int64_t syncMetaInteger(DbConnection &c, const QString &key);

} // namespace db

}  // namespace kelu

/*
 * Keeps text values under unique keys; the create and integer functions both read through
 * syncMetaValue, so they share its view of what counts as missing.
 */
#include "data/db/tables/sync_meta.h"

namespace kelu {

KELU_DB_TABLE_DEFINITIONS(SyncMeta, SyncMetaData)

namespace db {

std::optional<QString> syncMetaValue(DbConnection &c, const QString &key) {
    const auto &table = SyncMetaTable::instance();
    const auto row = table.selectOne(c, table.key.eq(key));
    if (!row) return std::nullopt;
    return row->value;
}

void writeSyncMeta(DbConnection &c, const QString &key, const std::optional<QString> &value) {
    SyncMetaCompanion change = SyncMetaCompanion::insert(key);
    change.value = value;
    SyncMetaTable::instance().upsert(c, change);
}

std::int64_t deleteSyncMeta(DbConnection &c, const QStringList &keys) {
    if (keys.isEmpty()) return 0;
    const auto &table = SyncMetaTable::instance();
    return table.deleteWhere(c, table.key.isIn(std::vector<QString>(keys.begin(), keys.end())));
}

// The read and the write share a transaction, so the returned value is the stored one. A NULL
// value counts as missing and is replaced, but an empty string counts as stored.
QString syncMetaValueOrCreate(DbConnection &c, const QString &key, const std::function<QString()> &make) {
    return c.transaction([&] {
        if (auto stored = syncMetaValue(c, key)) return *stored;
        const QString made = make();
        writeSyncMeta(c, key, made);
        return made;
    });
}

std::int64_t syncMetaInteger(DbConnection &c, const QString &key) {
    const auto stored = syncMetaValue(c, key);
    if (!stored) return 0;
    bool ok = false;
    // " 42 " reads as 42, while "12a" or a number too large for 64 bits gives 0, the same as a
    // missing key.
    const qlonglong value = stored->trimmed().toLongLong(&ok);
    return ok ? std::int64_t(value) : 0;
}

} // namespace db

}  // namespace kelu

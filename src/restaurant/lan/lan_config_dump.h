// LanConfigDump: the configuration copy that linked devices work from: the catalog and the
// restaurant configuration, fifteen tables carried raw, column by column. On the hub it pages
// the rows out (400 at a time) and keeps a digest of their whole content; on a device it puts
// the hub's rows in place of its own, inside the caller's transaction.
#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace kelu {

class AppDatabase;
class DbConnection;

class LanConfigDump {
public:
    using Json = nlohmann::ordered_json;

    static constexpr int kPageRows = 400;

    explicit LanConfigDump(AppDatabase &db) : _db(db) {}

    // The replicated tables, in digest and copy order.
    static const QStringList &tables();

    // {table, offset, rows, done}; a table outside the list gives {table, rows: [], done: true}.
    QCoro::Task<Json> page(QString table, std::int64_t offset);

    // 64 lower-case hex digits over every replicated row in rowid order; cached.
    QCoro::Task<QString> digest();
    void dropDigest() { _digest.reset(); }

    // The rows of a replicated table in rowid order, each a column-to-value object in column order.
    static Json rows(DbConnection &c, const QString &table, std::optional<std::int64_t> limit = {},
                     std::int64_t offset = 0);
    // The digest computed over the connection (no cache).
    static QString computeDigest(DbConnection &c);

    // Device side, inside the caller's transaction: every row of the table deleted, then each row
    // inserted with only the keys that are declared columns of the table here (a row left without
    // any is skipped), every value bound as a parameter. A table outside the list is left alone.
    static void replaceTable(DbConnection &c, const QString &table, const Json &rows);
    // After the caller's transaction: every watcher of the database reads again.
    void notifyReplaced();

private:
    AppDatabase &_db;
    std::optional<QString> _digest;
};

}  // namespace kelu

/*
 * Moves a fixed list of configuration tables between the database and JSON. rows() is the shared
 * reader: page() serves its result in slices and computeDigest() hashes it whole, while
 * replaceTable() goes the other way and refills a table from such rows. The list in tables() both
 * limits which tables can be touched and sets the order in which they enter the digest. The digest
 * is kept in _digest once computed.
 */
#include "restaurant/lan/lan_config_dump.h"

#include "data/db/app_database.h"
#include "data/db/column_info.h"
#include "data/db/db_connection.h"
#include "data/db/db_statement.h"
#include "restaurant/lan/lan_crypto.h"

#include <sqlite3.h>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// Null for a name outside tables(), even if the schema has such a table. rows() then returns an
// empty array and replaceTable() does nothing.
const db::TableInfo *tableInfo(const QString &name) {
    if (!LanConfigDump::tables().contains(name)) return nullptr;
    const QByteArray wanted = name.toUtf8();
    for (const db::TableInfo *table : AppDatabase::allTables())
        if (wanted == table->entityName) return table;
    return nullptr;
}

QString quoted(const char *identifier) { return QLatin1Char('"') + QString::fromUtf8(identifier) + QLatin1Char('"'); }

// Goes by the type of the stored value, not the column's declared type, so an integer 1 stays 1
// and does not become 1.0 or "1". Blobs take the default branch and are read as text.
Json cellJson(sqlite3_stmt *stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: return Json(std::int64_t(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT: return Json(sqlite3_column_double(stmt, column));
    case SQLITE_NULL: return Json();
    default: {
        // The text is fetched before its byte count, since the fetch may convert the value and
        // change its length. Passing the length keeps text with an embedded NUL whole.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        return Json(std::string(text ? text : "", size_t(sqlite3_column_bytes(stmt, column))));
    }
    }
}

db::SqlValue bound(const Json &value) {
    if (value.is_null()) return std::monostate{};
    // SQLite has no boolean type, so true is stored as 1 and false as 0.
    if (value.is_boolean()) return std::int64_t(value.get<bool>() ? 1 : 0);
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_unsigned()) return std::int64_t(value.get<std::uint64_t>());
    if (value.is_number_float()) return value.get<double>();
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    // Arrays and objects end up here and are stored as their JSON text, for example [1,2].
    return QString::fromStdString(value.dump());
}

} // namespace

const QStringList &LanConfigDump::tables() {
    // The order matters: computeDigest() joins the table hashes in it, so moving an entry changes
    // the digest even when the data is the same.
    static const QStringList list{
        QStringLiteral("product_groups"),        QStringLiteral("price_types"),
        QStringLiteral("products"),              QStringLiteral("product_prices"),
        QStringLiteral("quick_products"),        QStringLiteral("product_option_groups"),
        QStringLiteral("product_option_values"), QStringLiteral("rst_areas"),
        QStringLiteral("rst_tables"),            QStringLiteral("rst_table_seats"),
        QStringLiteral("rst_stations"),          QStringLiteral("rst_product_stations"),
        QStringLiteral("rst_group_stations"),    QStringLiteral("rst_settings"),
        QStringLiteral("rst_unavailable_products")};
    return list;
}

// Sorting by rowid gives a repeatable order. Without it, successive pages could repeat or miss
// rows, and equal data could give different digests.
Json LanConfigDump::rows(DbConnection &c, const QString &table, std::optional<std::int64_t> limit,
                         std::int64_t offset) {
    Json out = Json::array();
    const db::TableInfo *info = tableInfo(table);
    if (!info) return out;
    QStringList columns;
    // Naming the columns in declared order makes result column i match info->columns[i] when the
    // row object is filled below.
    for (const auto &column : info->columns) columns << quoted(column.sqlName);
    // The table name comes from the fixed list above, never from the caller's text.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT ? OFFSET ?")
                            .arg(columns.join(QLatin1Char(',')), quoted(info->entityName));
    // SQLite takes a negative LIMIT as no limit, so leaving the limit out reads the whole table. A
    // negative offset is raised to 0.
    std::vector<db::SqlValue> args{std::int64_t(limit.value_or(-1)), std::max<std::int64_t>(0, offset)};
    c.query(sql, args, [&](DbStatement &row) {
        Json object = Json::object();
        for (int i = 0; i < int(info->columns.size()); ++i)
            object[info->columns[std::size_t(i)].sqlName] = cellJson(row.handle(), i);
        out.push_back(std::move(object));
    });
    return out;
}

QCoro::Task<Json> LanConfigDump::page(QString table, std::int64_t offset) {
    // An unlisted name gets an empty page marked done rather than an error, so a reader that pages
    // until done stops at once.
    if (!tables().contains(table)) {
        Json empty = Json::object();
        empty["table"] = table.toStdString();
        empty["rows"] = Json::array();
        empty["done"] = true;
        co_return empty;
    }
    const auto read = [table, offset](DbConnection &c) { return rows(c, table, kPageRows, offset); };
    Json pageRows = co_await _db.run(read);
    Json out = Json::object();
    out["table"] = table.toStdString();
    out["offset"] = offset;
    // Taken before the rows are moved away on the next line. A short page is the last one; when
    // the row count is an exact multiple of kPageRows, the last full page still says false and an
    // empty page follows with true.
    out["done"] = pageRows.size() < std::size_t(kPageRows);
    out["rows"] = std::move(pageRows);
    // Keys in the documented order: table, offset, rows, done.
    Json ordered = Json::object();
    for (const char *key : {"table", "offset", "rows", "done"}) ordered[key] = std::move(out[key]);
    co_return ordered;
}

// Builds "name:hash;" for each table and hashes the joined text. An empty table still takes part,
// with the hash of "[]".
QString LanConfigDump::computeDigest(DbConnection &c) {
    QString text;
    for (const QString &table : tables()) {
        const std::string encoded = rows(c, table).dump();
        text += table + QLatin1Char(':') + LanCrypto::hex(LanCrypto::sha256(QByteArray::fromStdString(encoded))) +
                QLatin1Char(';');
    }
    return LanCrypto::sha256Hex(text);
}

// Reads the tables when _digest is empty and answers from it otherwise, so a change in the data
// does not show while a kept value is there.
QCoro::Task<QString> LanConfigDump::digest() {
    if (_digest) {
        // A copy: the task would move the kept digest out of a member named in co_return.
        QString kept = *_digest;
        co_return kept;
    }
    const auto compute = [](DbConnection &c) { return computeDigest(c); };
    QString value = co_await _db.run(compute);
    _digest = value;
    co_return value;
}

// Opens no transaction of its own: a caller that needs the delete and the inserts to succeed or
// fail together must provide one.
void LanConfigDump::replaceTable(DbConnection &c, const QString &table, const Json &rowList) {
    const db::TableInfo *info = tableInfo(table);
    if (!info) return;
    c.execute(QStringLiteral("DELETE FROM ") + quoted(info->entityName));
    c.markChanged(table);
    // The old rows are already deleted at this point, so a value that is not an array leaves the
    // table empty.
    if (!rowList.is_array()) return;
    for (const auto &row : rowList) {
        if (!row.is_object() || row.empty()) continue;
        QStringList names;
        QStringList marks;
        std::vector<db::SqlValue> values;
        // Only the table's own declared columns are named; the hub's keys only select among them.
        for (const auto &column : info->columns) {
            // A column the row lacks is left out of the INSERT and takes its schema default,
            // whereas an explicit null is bound as NULL.
            auto found = row.find(column.sqlName);
            if (found == row.end()) continue;
            names << quoted(column.sqlName);
            marks << QStringLiteral("?");
            values.push_back(bound(*found));
        }
        // A row with no known column is dropped, as an INSERT with an empty column list is not
        // valid SQL.
        if (names.isEmpty()) continue;
        // With OR REPLACE, a later row with the same unique key takes the place of the earlier one
        // instead of failing the refill.
        c.execute(QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
                      .arg(quoted(info->entityName), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                  values);
    }
}

// Kept apart from replaceTable(), which marks just its own table on the connection it was given.
void LanConfigDump::notifyReplaced() { _db.markAllTablesChanged(); }

}  // namespace kelu

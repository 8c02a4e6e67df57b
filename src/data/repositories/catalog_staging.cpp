#include "data/repositories/catalog_staging.h"

#include "data/db/db_connection.h"
#include "data/repositories/catalog_storage.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <vector>

namespace kelu {

QString CatalogStaging::pathFor(const QString &databasePath) {
    const bool onDisk = !databasePath.isEmpty() && !databasePath.startsWith(QLatin1Char(':')) &&
                        !databasePath.startsWith(QStringLiteral("file:"));
    if (onDisk) return databasePath + QStringLiteral("-catalog");
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("kelu-catalog-%1.sqlite").arg(QUuid::createUuid().toString(QUuid::Id128)));
}

void CatalogStaging::remove(const QString &path) {
    for (const char *suffix : {"", "-journal", "-wal", "-shm"}) QFile::remove(path + QLatin1String(suffix));
}

namespace {

struct SecondaryIndex {
    QString name;
    QString sql;  // as the schema keeps it
};

// The indexes of the product tables besides their keys (the keys' own have no SQL).
std::vector<SecondaryIndex> secondaryIndexes(DbConnection &c) {
    std::vector<SecondaryIndex> out;
    c.query(QStringLiteral("SELECT name, sql FROM main.sqlite_master WHERE type = 'index' "
                           "AND tbl_name IN ('products', 'product_prices') AND sql IS NOT NULL ORDER BY name"),
            {}, [&](DbStatement &row) { out.push_back({row.text(0), row.text(1)}); });
    return out;
}

QString quotedName(const QString &name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void dropIndexes(DbConnection &c, const std::vector<SecondaryIndex> &indexes) {
    for (const SecondaryIndex &index : indexes)
        c.executeScript(QStringLiteral("DROP INDEX main.") + quotedName(index.name));
}

// The planner's statistics of the indexes, when the database keeps any: dropping an index
// drops its rows, so they are put back once it is built again.
std::vector<std::vector<db::SqlValue>> statisticsOf(DbConnection &c, const std::vector<SecondaryIndex> &indexes) {
    std::vector<std::vector<db::SqlValue>> rows;
    const bool kept = std::get<std::int64_t>(c.queryValue(QStringLiteral(
                          "SELECT COUNT(*) FROM main.sqlite_master WHERE type = 'table' AND name = 'sqlite_stat1'"))) > 0;
    if (!kept) return rows;
    for (const SecondaryIndex &index : indexes) {
        c.query(QStringLiteral("SELECT tbl, idx, stat FROM main.sqlite_stat1 WHERE idx = ?"), {index.name},
                [&](DbStatement &row) { rows.push_back({row.value(0), row.value(1), row.value(2)}); });
    }
    return rows;
}

} // namespace

void CatalogStaging::prepare(DbConnection &staging) {
    staging.executeScript(QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF"));
    // The rows arrive in no order of these indexes: the till's database builds them at the end
    // in one sorted pass, far cheaper than keeping them up to date row by row here.
    dropIndexes(staging, secondaryIndexes(staging));
}

CatalogStaging::Attached::Attached(DbConnection &c, const QString &path) : _c(c) {
    QString quoted = path;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    // Not a kept statement: a prepared statement over the attached file would keep it attached.
    _c.executeScript(QStringLiteral("ATTACH DATABASE '%1' AS staging").arg(quoted));
}

CatalogStaging::Attached::~Attached() {
    try {
        _c.executeScript(QStringLiteral("DETACH DATABASE staging"));
    } catch (...) {
        // A file that stays attached until the connection closes harms nothing.
    }
}

void CatalogStaging::replaceProducts(DbConnection &c) {
    // The emptied tables take the staged ones whole, page by page (the engine copies a table
    // into an empty one of the same columns and key without reading its rows apart), and their
    // other indexes are built afterwards from the sorted rows.
    const std::vector<SecondaryIndex> indexes = secondaryIndexes(c);
    const auto statistics = statisticsOf(c, indexes);
    dropIndexes(c, indexes);
    CatalogStorage::clearForFullDownload(c, true, false);
    // Both files have the same schema: the columns line up.
    c.executeScript(QStringLiteral("INSERT INTO main.product_prices SELECT * FROM staging.product_prices;"
                                   "INSERT INTO main.products SELECT * FROM staging.products"));
    for (const SecondaryIndex &index : indexes) c.executeScript(index.sql);
    if (!statistics.empty()) {
        for (const auto &row : statistics)
            c.execute(QStringLiteral("INSERT INTO main.sqlite_stat1 (tbl, idx, stat) VALUES (?, ?, ?)"), row);
        c.executeScript(QStringLiteral("ANALYZE sqlite_schema"));  // the planner reads them again
    }
}

}  // namespace kelu

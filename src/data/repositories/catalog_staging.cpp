#include "data/repositories/catalog_staging.h"

#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/db/migrator.h"
#include "data/db/schema.h"
#include "data/db/tables/product_prices.h"
#include "data/db/tables/products.h"
#include "data/repositories/catalog_storage.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <memory>
#include <string_view>
#include <vector>

namespace kelu {

namespace {

// The staging file's page size: large pages take far fewer reads and writes of the file than the
// usual 4 kB, and the sorts that build its indexes keep runs of at least 250 pages in memory
// before they spill them, so larger ones would hold more than the cache.
constexpr int kPageSize = 16384;
// The staging connection's cache while the indexes are built, in kilobytes: a sort keeps runs of
// the larger of this and 250 pages.
constexpr int kIndexBuildCacheKb = 4000;

} // namespace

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

void CatalogStaging::create(const QString &path) {
    remove(path);
    const std::unique_ptr<DbConnection> file = DbConnection::open(path);
    // The size holds once the first page is written, which setting the header's version does;
    // the file is thrown away on any failure, so nothing of it waits for the disk.
    file->executeScript(QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA page_size = %1;"
                                       "PRAGMA user_version = 0").arg(kPageSize));
}

std::unique_ptr<AppDatabase> CatalogStaging::open(const QString &path) {
    return std::make_unique<AppDatabase>(DatabaseWorker::forFile(path), [](DbConnection &c) {
        Migrator migrator(c);
        c.transaction([&] {
            migrator.createTable(AppDatabase::productPrices().info());
            migrator.createTable(AppDatabase::products().info());
        });
    });
}

namespace {

// The schema's indexes of the product tables besides their keys'.
std::vector<const db::IndexDefinition *> productIndexes() {
    std::vector<const db::IndexDefinition *> out;
    for (const db::SchemaEntity &entity : db::allSchemaEntities()) {
        if (!entity.index) continue;
        const std::string_view table = entity.index->table;
        if (table == "products" || table == "product_prices") out.push_back(entity.index);
    }
    return out;
}

} // namespace

void CatalogStaging::prepare(DbConnection &staging) {
    // Room in the cache for the keys' indexes, whose rows arrive in no order of theirs: pages
    // pushed out are not written and read back again and again.
    // The sorts that build the indexes at the end take every staged row: held in memory they would
    // grow with the catalog, so they spill to a file (see finish).
    staging.executeScript(QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -16000;"
                                         "PRAGMA temp_store = FILE"));
    // The rows arrive in no order of these indexes: built at the end in one sorted pass each,
    // they cost far less than kept up to date row by row.
    for (const db::IndexDefinition *index : productIndexes())
        staging.executeScript(QStringLiteral("DROP INDEX IF EXISTS \"%1\"").arg(QLatin1String(index->name)));
}

void CatalogStaging::finish(DbConnection &staging) {
    // Each sort keeps runs of about the cache's size in memory before it spills them, and the
    // indexes are built in one pass over pages written once, which needs no room in the cache:
    // with a small cache the build's memory stays small whatever the size of the catalog.
    staging.executeScript(QStringLiteral("PRAGMA cache_size = -%1").arg(kIndexBuildCacheKb));
    for (const db::IndexDefinition *index : productIndexes()) staging.executeScript(db::createIndexSql(*index));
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

namespace {

// The engine as built here overwrites every page it frees with zeros. The old catalog's pages
// are taken again by the new one within the same transaction, and the catalog is the store's
// public price list: zeroing them first only doubles what the log writes. The setting comes
// back as it was, whatever happens.
class FreedPagesKept {
public:
    explicit FreedPagesKept(DbConnection &c) : _c(c) {
        const db::SqlValue was = c.queryValue(QStringLiteral("PRAGMA main.secure_delete"));
        if (const auto *value = std::get_if<std::int64_t>(&was)) _was = *value;
        _c.executeScript(QStringLiteral("PRAGMA main.secure_delete = 0"));
    }
    ~FreedPagesKept() {
        try {
            // Read back as 2, "fast" is set only by its name (a 2 would read as on).
            _c.executeScript(_was == 2 ? QStringLiteral("PRAGMA main.secure_delete = FAST")
                                       : QStringLiteral("PRAGMA main.secure_delete = %1").arg(_was));
        } catch (...) {
            // The setting lives on the connection only; the next one opened has it again.
        }
    }
    FreedPagesKept(const FreedPagesKept &) = delete;
    FreedPagesKept &operator=(const FreedPagesKept &) = delete;

private:
    DbConnection &_c;
    std::int64_t _was = 1;
};

} // namespace

void CatalogStaging::replaceProducts(DbConnection &c) {
    {
        const FreedPagesKept kept(c);
        CatalogStorage::clearForFullDownload(c, true, false);
    }
    // Both files have the same schema, indexes and all: the engine copies each emptied table and
    // its indexes from the staged ones whole, without taking the rows apart.
    // OR ROLLBACK: a statement that can fail half-way inside a transaction keeps, until it ends, a
    // copy of every page it overwrites so that it could undo itself alone; these two reuse the
    // pages the old catalog freed, and that copy (held in memory) would be as large as the old
    // catalog. A failure here ends the whole transaction anyway, so none is needed.
    c.executeScript(QStringLiteral("INSERT OR ROLLBACK INTO main.product_prices SELECT * FROM staging.product_prices;"
                                   "INSERT OR ROLLBACK INTO main.products SELECT * FROM staging.products"));
}

}  // namespace kelu

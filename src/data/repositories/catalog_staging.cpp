#include "data/repositories/catalog_staging.h"

#include "data/db/db_connection.h"
#include "data/repositories/catalog_storage.h"

#include <QDir>
#include <QFile>
#include <QUuid>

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

void CatalogStaging::prepare(DbConnection &staging) {
    staging.executeScript(QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF"));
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
    CatalogStorage::clearForFullDownload(c, true, false);
    // Both files have the same schema: the columns line up.
    c.executeScript(QStringLiteral("INSERT INTO main.product_prices SELECT * FROM staging.product_prices;"
                                   "INSERT INTO main.products SELECT * FROM staging.products"));
}

}  // namespace kelu

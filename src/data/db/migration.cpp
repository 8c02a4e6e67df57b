#include "data/db/migration.h"

#include "data/db/db_connection.h"
#include "data/db/db_error.h"
#include "data/db/migrator.h"
#include "data/db/schema.h"
#include "data/db/upgrade_steps.h"

#include <string>

namespace kelu {

void runCreateStep(DbConnection &connection) {
    Migrator migrator(connection);
    for (const auto &entity : db::allSchemaEntities()) {
        if (entity.table) migrator.createTable(*entity.table);
        else migrator.createIndex(*entity.index);
    }
    db::createRestaurantConstraints(connection);
}

void runMigration(DbConnection &connection) {
    const int stored = connection.userVersion();
    // kDroppedIndexesVersion passes even when it is above kSchemaVersion, because it has its own
    // branch below.
    if (stored > db::kSchemaVersion && stored != kDroppedIndexesVersion)
        throw DbError(DbError::Kind::NewerFile,
                      "the database " + connection.path().toStdString() + " has schema version " +
                          std::to_string(stored) + ", newer than this program's " +
                          std::to_string(db::kSchemaVersion) +
                          "; it was written by a newer version of the program and is left unchanged");
    if (stored != db::kSchemaVersion) {
        try {
            connection.transaction([&] {
                if (stored == 0) {
                    runCreateStep(connection);
                } else if (stored == kDroppedIndexesVersion) {
                    Migrator migrator(connection);
                    restoreDroppedIndexes(migrator);
                } else {
                    Migrator migrator(connection);
                    runUpgradeSteps(migrator, stored);
                }
                connection.setUserVersion(db::kSchemaVersion);
            });
        } catch (const DbError &error) {
            // Only DbError is rewrapped, keeping its engine code; other exceptions leave as they
            // are.
            throw DbError(DbError::Kind::Open,
                          "the database could not be brought from schema version " + std::to_string(stored) +
                              " to " + std::to_string(db::kSchemaVersion) + ": " + error.what(),
                          error.engineCode());
        }
    }
    // SQLite cannot switch into WAL mode inside a transaction, so this runs after the commit
    // above.
    connection.executeScript(QStringLiteral("PRAGMA journal_mode = WAL"));
    connection.executeScript(QStringLiteral("PRAGMA synchronous = NORMAL"));
    connection.executeScript(QStringLiteral("PRAGMA temp_store = MEMORY"));
    connection.executeScript(QStringLiteral("PRAGMA cache_size = -16000"));
    // The schema changed under the connection's own writes only; nobody watches yet.
    connection.takeCommittedChanges();
}

}  // namespace kelu

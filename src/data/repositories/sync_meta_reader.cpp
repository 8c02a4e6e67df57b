/*
 * Hands out a function that looks up one sync-metadata entry by key on the database worker; the
 * function shares ownership of the database it reads from.
 */
#include "data/repositories/sync_meta_reader.h"

#include "data/db/app_database.h"
#include "data/db/tables/sync_meta.h"

namespace kelu {

std::function<QCoro::Task<std::optional<QString>>(QString key)> syncMetaReader(std::shared_ptr<AppDatabase> database) {
    return [database](QString key) -> QCoro::Task<std::optional<QString>> {
        auto read = [key](DbConnection &connection) { return db::syncMetaValue(connection, key); };
        std::optional<QString> value = co_await database->run(std::move(read));
        co_return value;
    };
}

}  // namespace kelu

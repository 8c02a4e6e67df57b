#include "data/services/sequence_service.h"

#include "core/services/storage_service.h"
#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/db/tables/sequences.h"

namespace kelu {

SequenceService::SequenceService(std::shared_ptr<AppDatabase> db,
                                 std::shared_ptr<StorageService> storage)
    : _db(std::move(db)), _storage(std::move(storage)) {}

QString SequenceService::deviceMark(const QString &deviceUuid) {
    QString mark = deviceUuid;
    mark.remove(QLatin1Char('-'));
    return mark.left(4).toUpper();
}

QString SequenceService::defaultPrefix(const QString &type, const QString &deviceUuid) {
    return db::defaultSequencePrefix(type, deviceUuid);
}

QString SequenceService::nextManualNumber(DbConnection &connection, const QString &type,
                                          const QString &deviceUuid) {
    return db::nextSequenceNumber(connection, type, deviceUuid);
}

QCoro::Task<QString> SequenceService::nextManualNumber(QString type) {
    // The mark is read here, on the UI thread; the job gets only values.
    const QString deviceUuid = _storage->prefString(QStringLiteral("device_uuid")).value_or(QString());
    // The job is handed to run() outside the co_await: a closure made inside a co_await
    // expression is destroyed twice under g++ 12.
    auto job = [type, deviceUuid](DbConnection &connection) {
        return nextManualNumber(connection, type, deviceUuid);
    };
    QCoro::Task<QString> numbering = _db->run(std::move(job));
    const QString number = co_await std::move(numbering);
    co_return number;
}

}  // namespace kelu

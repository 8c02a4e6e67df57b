// SequenceService: the local numbers of documents made on the device (sale invoices, returns,
// payment receipts), from the "sequences" table: one counter per document type, each with its
// prefix and zero-padding. The default prefix carries a mark of the device ("S3F2A-"), so
// numbers made on two tills of one store differ. A number once handed out is never handed out
// again, across restarts too.
#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace kelu {

class AppDatabase;
class DbConnection;
class StorageService;

class SequenceService {
public:
    SequenceService(std::shared_ptr<AppDatabase> db, std::shared_ptr<StorageService> storage);

    // The type's next number ("sales", "returns", "receipts"; any other type counts as a sale
    // for its prefix), in one transaction; a database failure leaves the counter as it was.
    QCoro::Task<QString> nextManualNumber(QString type);

    // The same on the worker's connection, for a caller already inside a transaction (it joins
    // it as a savepoint, committing or rolling back with it).
    static QString nextManualNumber(DbConnection &connection, const QString &type,
                                    const QString &deviceUuid);

    // The first four characters of the UUID without dashes, in upper case.
    static QString deviceMark(const QString &deviceUuid);
    // The prefix a type's row is made with.
    static QString defaultPrefix(const QString &type, const QString &deviceUuid);

private:
    std::shared_ptr<AppDatabase> _db;
    std::shared_ptr<StorageService> _storage;
};

}  // namespace kelu

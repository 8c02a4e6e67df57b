// V2SyncService: brings the tenant's catalog down into the local database, so that selling goes
// on without a connection.
//
// One call of fullSync makes one download: it decides whether a delta since the stored catalog
// version is enough or a full download is needed (no full download in the last 24 hours, an
// empty products table, no stored version, or a changed primary price list, allowed groups or
// extra price lists), asks for the POS bootstrap document, and writes the store objects into
// the sync metadata and the catalog entities into their tables (CatalogStorage), then the
// catalog version and the times of the download.
//
// The reply is read in one pass: each product is mapped and written as soon as it is read
// (StreamedEnvelope, CatalogStorage::writeStreamedItems), without a tree of the whole reply. A
// full download is written while it arrives into a staging file on a connection and a worker of
// its own, the body held back in the network whenever the staging falls behind (BytePipe), and
// then applied to the till's database in one short transaction; so the till's own work waits
// at most for that. A whole download has a time limit (SyncCode::timedOut). A download that fails
// halfway (a database error, a reply that turns out unreadable or refused, the time limit) leaves
// the catalog, the version and the time stamps as they were, so a full download never leaves
// the till without a catalog. The comparison values of a delta are read from its reply before anything
// is written. A server failure (ApiException) and a reply that cannot be read
// (SyncCode::unreadable) are reported as a SyncResult that is not ok, with an error progress; any
// other failure (the database) propagates.
#pragma once

#include "base/json/json_utils.h"
#include "data/services/sync_progress.h"
#include "data/services/sync_result.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kelu {

class AppDatabase;
class StorageService;
class V2Api;

class V2SyncService {
public:
    using ProgressCallback = std::function<void(const SyncProgress &)>;
    // The current time; may be called on the database worker.
    using Clock = std::function<QDateTime()>;

    // Where the time of the last download went (for the benchmark and the logs).
    struct Timings {
        std::chrono::nanoseconds http{0};     // the bootstrap requests (a delta's first reading included)
        std::chrono::nanoseconds mapping{0};  // building the rows
        std::chrono::nanoseconds sqlite{0};   // the statements of the catalog tables
        std::chrono::nanoseconds total{0};
        std::int64_t items = 0;
        int requests = 0;
        bool full = false;
    };

    static inline const QString kBootstrapPath = QStringLiteral("/pos/bootstrap");

    // storage may be null (then the preference "last_sync_at" is not written).
    V2SyncService(std::shared_ptr<V2Api> api, std::shared_ptr<AppDatabase> db, std::shared_ptr<StorageService> storage,
                  Clock now = nullptr);

    QCoro::Task<SyncResult> fullSync(ProgressCallback onProgress = nullptr);
    // The value of a sync metadata row, none when there is no row.
    QCoro::Task<std::optional<QString>> getMeta(QString key);
    // "last_full_sync_at" (the last successful download, full or delta), none when absent or
    // unreadable.
    QCoro::Task<std::optional<QDateTime>> lastFullSyncAt();

    const Timings &lastTimings() const { return _timings; }

    // The longest a full download may take, from its request to its last byte (zero: no limit).
    static constexpr std::chrono::milliseconds kDefaultDownloadLimit = std::chrono::minutes(10);
    void setDownloadLimit(std::chrono::milliseconds limit) { _downloadLimit = limit; }

    // The comparison values of a reply: "price_list_id" of "settings"; the allowed group ids and
    // the ids of the price lists whose "is_primary" is not exactly true, each sorted as texts and
    // joined with ",".
    static QString primaryPriceListOf(const Json &reply);
    static QString allowedGroupsOf(const Json &reply);
    static QString extraPriceListsOf(const Json &reply);
    // ISO-8601 in UTC with milliseconds and "Z".
    static QString timeText(const QDateTime &time);

private:
    std::shared_ptr<V2Api> _api;
    std::shared_ptr<AppDatabase> _db;
    std::shared_ptr<StorageService> _storage;
    Clock _now;
    Timings _timings;
    std::chrono::milliseconds _downloadLimit = kDefaultDownloadLimit;
};

}  // namespace kelu

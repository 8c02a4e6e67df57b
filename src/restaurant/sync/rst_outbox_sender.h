// RstOutboxSender: pushes the hub's outbox ("rst_outbox") to the cloud. It is the only reader of
// the rows the engine writes and the only writer of their status after that.
//
// One pass (`flush`) runs its steps in a fixed order, each awaited and each reading the rows due
// at its start: product availability ("/rst/availability"), QR decisions ("/hub/qr/ack"), QR
// order statuses ("/hub/qr/status"), reservations (POST "/rst/reservations" for a first
// version, PUT "/rst/reservations/<uuid>" after), then every other row in "/hub/sync" batches
// of at most 200 entity rows and 500 event rows, and finally the purge of ACKED rows older than
// seven days. Rows are marked SENDING before their request. A payment row goes as its bill; a
// bill's result in the reply marks the local sale invoice synced ("posted") or in error
// ("rejected"), and an INVOICE row is acknowledged only for a posted bill.
//
// Failures per row: 401 puts the rows back to PENDING and ends the pass blocked; refusals that
// repeating will not change (403, 404, 409, 422 for single posts; 403, 422 for a batch; a
// rejected bill) put them in ERROR; anything else backs them off by 2 s doubling to 300 s,
// spread by 0.8 to 1.2. A REST failure (no connection, a status of 500 or more) ends the pass
// with retry; any other failure puts the rows in flight back (backed off) and reaches the caller.
#pragma once

#include "data/db/query_watch.h"
#include "data/db/tables/restaurant/hub_log_tables.h"
#include "data/services/sync_job.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace kelu {

class ApiClient;
class AppDatabase;
class AppLogger;
class SaleRepository;
class StorageService;
class RstSnapshots;
struct RstOutboxMark;

struct RstOutboxSenderOptions {
    std::function<QDateTime()> now;     // the current UTC time; none: the system clock
    std::function<double()> random;     // reals in [0, 1); none: a generator of its own
    AppLogger *logger = nullptr;        // none: the process-wide logger
};

class RstOutboxSender {
public:
    using Json = nlohmann::ordered_json;
    using Options = RstOutboxSenderOptions;

    static constexpr char kSyncJobName[] = "rst_outbox";
    static constexpr int kSimpleLimit = 100;
    static constexpr int kReservationLimit = 200;
    static constexpr int kEntityBatch = 200;
    static constexpr int kEventBatch = 500;
    static constexpr std::int64_t kAckedKeptSeconds = 604800;

    RstOutboxSender(ApiClient &api, AppDatabase &db, SaleRepository &sales, RstSnapshots &snapshots,
                    StorageService &storage, Options options = {});
    ~RstOutboxSender();

    // Called at most once per "/hub/sync" reply that posted a bill.
    std::function<void()> onBillPosted;

    // One pass. A call while one runs answers ok at once and sends nothing.
    QCoro::Task<SyncJobOutcome> flush();
    SyncJob syncJob();
    bool isBusy() const { return _busy; }

    // The wait after a row's n-th failure (n failures before this one), before the spread.
    static std::chrono::milliseconds baseDelay(std::int64_t attemptsBefore);
    // The spread wait for a random real r in [0, 1).
    static std::chrono::milliseconds delay(std::int64_t attemptsBefore, double r);

    QCoro::Task<void> retry(std::int64_t id);
    QCoro::Task<void> retryAll();
    QCoro::Task<void> resetBackoff();

    std::unique_ptr<QueryWatch<std::vector<RstOutboxEntry>>> watchProblems(QObject *parent = nullptr);
    std::unique_ptr<QueryWatch<std::int64_t>> watchPendingCount(QObject *parent = nullptr);
    std::unique_ptr<QueryWatch<std::int64_t>> watchErrorCount(QObject *parent = nullptr);

private:
    // How a step ended: on to the next step (having backed off a row or not), or the pass ends.
    struct Step {
        bool backedOff = false;
        std::optional<SyncJobOutcome> stop;
        QString stopError;
        bool endStep = false;  // the batch loop goes no further
    };
    struct Batch;

    // The steps of a pass, in their order: availability, QR decisions, QR statuses,
    // reservations, the sync batches.
    static constexpr int kStepCount = 5;
    QCoro::Task<SyncJobOutcome> runPass(QString base);
    QCoro::Task<Step> runStep(int step, QString base);
    QCoro::Task<Step> sendSimple(QString base, QString kind, QString path);
    QCoro::Task<Step> sendReservations(QString base);
    QCoro::Task<Step> sendSyncBatches(QString base);
    // One row's own request (POST with its key, or PUT), its reply applied to the row.
    QCoro::Task<Step> postOne(QString base, RstOutboxEntry row, QString path, Json body, bool put);
    QCoro::Task<Step> exchangeOne(QString base, RstOutboxEntry row, QString path, Json body, bool put);
    // The batch's request and its reply applied (its rows are SENDING already).
    QCoro::Task<Step> exchangeBatch(QString base, const Batch &batch);
    QCoro::Task<bool> applyBillResults(const Json &reply, std::map<QString, Json> &bills);
    QCoro::Task<std::vector<RstOutboxEntry>> due(QStringList kinds, int limit);
    QCoro::Task<void> apply(std::vector<RstOutboxMark> marks);
    QCoro::Task<void> applyOne(RstOutboxMark mark);
    RstOutboxMark backoff(const RstOutboxEntry &row, const QString &error);
    // After a failure that is not a REST failure: the rows in flight back off with its text
    // (a failure of that write is dropped; the first failure is what reaches the caller).
    QCoro::Task<void> releaseInFlight(std::vector<RstOutboxEntry> rows, QString error);
    QDateTime now() const;

    ApiClient &_api;
    AppDatabase &_db;
    SaleRepository &_sales;
    RstSnapshots &_snapshots;
    StorageService &_storage;
    Options _options;
    AppLogger *_logger;
    bool _busy = false;
};

}  // namespace kelu

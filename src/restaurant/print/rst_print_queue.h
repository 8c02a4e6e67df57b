// RstPrintQueue: prints the kitchen tickets the hub's engine queues in "rst_print_jobs".
//
// `kick` starts a drain (or asks the running one for another pass); a drain prints every
// "PENDING" job in order of creation, one after another: the job's own printer (the station's
// printer as it is now when the job's copy names none), then the printer of its station's
// fallback station, each copy awaited, the buzzer only with the first copy of a printer. Each
// attempt is counted and its outcome recorded in the row. After a drain, failed jobs with fewer
// than five attempts go back to "PENDING" once the retry delay has passed.
//
// A ticket carries the reprint mark when the engine queued it as a reprint, or when the job has
// been attempted before (an earlier attempt may have printed it, in whole or in part); a job
// retried by staff starts again at no attempts.
#pragma once

#include "data/db/query_watch.h"
#include "data/db/tables/restaurant/kitchen_tables.h"
#include "restaurant/print/rst_print_send.h"

#include <QObject>
#include <nlohmann/json.hpp>
#include <QTimer>

#include <chrono>
#include <memory>

namespace kelu {

class AppDatabase;
class AppLogger;
class RstConfigRepository;

struct RstTicketRenderRequest {
    std::string stationName;
    std::optional<std::string> waiterName;
    std::string lang;
    bool reprint = false;
};

class RstPrintQueue : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    // The ticket map of a kitchen ticket (the engine's read of it); throws when there is none.
    using TicketSource = std::function<QCoro::Task<Json>(QString ticketUuid)>;
    using TicketRenderer =
        std::function<QCoro::Task<kelu::EscPosBytes>(RstPrinterTarget, Json ticket, RstTicketRenderRequest)>;

    static constexpr int kAutoAttemptLimit = 5;
    static constexpr std::chrono::milliseconds kRetryDelay{15000};

    struct Options {
        std::chrono::milliseconds retryDelay = kRetryDelay;
        AppLogger *logger = nullptr;  // none: the process-wide logger
    };

    RstPrintQueue(RstConfigRepository &config, AppDatabase &db, TicketSource tickets, TicketRenderer renderer,
                  RstPrintTransport transport, Options options);
    RstPrintQueue(RstConfigRepository &config, AppDatabase &db, TicketSource tickets, TicketRenderer renderer,
                  RstPrintTransport transport);
    ~RstPrintQueue() override;

    void kick();
    // The running drain (after asking it for another pass), or a new one.
    QCoro::Task<void> drain();

    // The "FAILED" rows, oldest first, now and after every change of the print jobs.
    std::unique_ptr<QueryWatch<std::vector<RstPrintJob>>> watchFailed(QObject *parent = nullptr);
    // "FAILED" back to "PENDING" with attempts 0: the named job, or every failed job; then kick.
    QCoro::Task<void> retryFailed(std::optional<QString> jobUuid = std::nullopt);
    // "FAILED" to "CANCELLED": the named job or every failed job; then the retry is planned again.
    QCoro::Task<void> cancelFailed(std::optional<QString> jobUuid = std::nullopt);

    bool isDraining() const { return _draining; }
    bool retryPlanned() const { return _retryTimer.isActive(); }

signals:
    // A drain ended (after its retry was planned), or ended on an error.
    void drainFinished();
    // The retry timer fired and its rows are pending again.
    void retryFired();

private:
    struct Outcome {
        bool ok = false;
        // A printer took the whole ticket without confirming it: it is not sent again by itself.
        bool mayHavePrinted = false;
        std::string error;
    };
    QCoro::Task<void> runDrain();
    QCoro::Task<void> print(RstPrintJob job);
    QCoro::Task<Outcome> attempt(const RstPrintJob &job);
    QCoro::Task<void> scheduleAutoRetry();
    void onRetryTimer();

    RstConfigRepository &_config;
    AppDatabase &_db;
    TicketSource _tickets;
    TicketRenderer _renderer;
    RstPrintTransport _transport;
    Options _options;
    AppLogger *_logger;
    bool _draining = false;
    bool _rerun = false;
    QTimer _retryTimer;
    std::optional<QCoro::Task<void>> _running;
};

}  // namespace kelu

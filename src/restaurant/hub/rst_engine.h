// RstEngine: the authority on table service on the hub. Every change is a named command run
// one at a time on the serial chain, each as one transaction job on the database worker:
//   1. the actor's permission key is tested (before the idempotency key is looked at);
//   2. a logged idempotency key answers with the logged data (replayed, no seq), writing
//      nothing; otherwise the body runs and the command log row, event rows, outbox rows and
//      counter steps it makes commit with it or not at all;
//   3. after the commit the events are published in emission order (delivered from the event
//      loop, after the command's caller has its result), then onCommitted runs and, when print
//      jobs were queued, onPrintJobsQueued. A replay publishes nothing and runs no hook.
// Failures reach the caller as RstException: a refused state change as INVALID_TRANSITION,
// anything unexpected logged and given as INTERNAL_ERROR.
#pragma once

#include "restaurant/hub/rst_command_context.h"
#include "restaurant/hub/rst_serial_queue.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
#include <vector>

class AppDatabase;
class AppLogger;
class RstConfigRepository;

struct RstResult {
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    bool replayed = false;
    std::optional<std::int64_t> seq; // the last event's seq; none for a replay or no event
};

class RstEngine : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    using Clock = std::function<QDateTime()>;

    RstEngine(AppDatabase &db, RstConfigRepository &config, Clock now = {}, AppLogger *logger = nullptr);

    AppDatabase &database() const { return _db; }
    RstConfigRepository &config() const { return _config; }
    QDateTime now() const { return _now(); }

    // Run (not awaited) after every committed command that was not a replay.
    std::function<void()> onCommitted;
    // Run after a committed command that queued print jobs.
    std::function<void()> onPrintJobsQueued;

    // The restaurant settings as stored now.
    QCoro::Task<RstSettingsModel> settings();

    // Queues a command and gives its result once it ran. `key` may be empty (no log, no replay);
    // `permission` empty means the body tests rights itself (or none are needed).
    QCoro::Task<RstResult> command(QString type, RstActor actor, std::optional<QString> key, RstCommandBody body,
                                   std::optional<std::string> permission);

    // NOT_AUTHORIZED with the key as message when the actor lacks it.
    static void require(const RstActor &actor, const std::string &permission);

    // The serial chain itself, for operations that queue work of their own.
    RstSerialQueue &serial() { return _serial; }

    // The session commands.
    QCoro::Task<RstResult> openSession(RstActor actor, std::optional<QString> key, std::int64_t tableId,
                                       std::int64_t guestCount = 1, std::optional<std::int64_t> waiterId = {},
                                       std::optional<QString> reservationUuid = {},
                                       std::optional<QString> sessionUuid = {});
    QCoro::Task<RstResult> updateSession(RstActor actor, std::optional<QString> key, QString sessionUuid,
                                         std::optional<std::int64_t> guestCount, std::optional<std::int64_t> waiterId,
                                         std::optional<std::int64_t> expectedVersion);
    QCoro::Task<RstResult> cancelSession(RstActor actor, std::optional<QString> key, QString sessionUuid, QString reason);

    // The table commands.
    QCoro::Task<RstResult> transferTable(RstActor actor, std::optional<QString> key, QString sessionUuid,
                                         std::int64_t toTableId, std::optional<std::int64_t> fromTableId);
    QCoro::Task<RstResult> mergeTables(RstActor actor, std::optional<QString> key, QString sessionUuid,
                                       std::vector<std::int64_t> tableIds, std::optional<QString> otherSessionUuid);
    QCoro::Task<RstResult> splitTableGroup(RstActor actor, std::optional<QString> key, QString sessionUuid,
                                           std::vector<std::int64_t> releaseTableIds);
    QCoro::Task<RstResult> markTableClean(RstActor actor, std::optional<QString> key, std::int64_t tableId);

    // The order commands.
    struct OrderInput {
        std::optional<QString> orderUuid;
        std::optional<QString> sessionUuid;
        QString orderType = QStringLiteral("DINE_IN");
        Json items = Json::array();
        bool send = true;
        std::optional<QString> customerName;
        std::optional<QString> customerMobile;
        std::optional<QString> note;
        QString source = QStringLiteral("POS");
        std::optional<QString> qrRequestUuid;
    };
    QCoro::Task<RstResult> createOrder(RstActor actor, std::optional<QString> key, OrderInput input);
    QCoro::Task<RstResult> updatePendingItem(RstActor actor, std::optional<std::int64_t> expectedVersion,
                                             std::optional<QString> key, QString itemUuid, std::optional<QString> note,
                                             std::optional<double> qty, std::optional<std::int64_t> seatNo);
    QCoro::Task<RstResult> cancelItem(RstActor actor, std::optional<std::int64_t> expectedVersion,
                                      std::optional<QString> key, QString itemUuid, std::optional<QString> reason);

    // The kitchen commands.
    QCoro::Task<RstResult> sendOrderToKitchen(RstActor actor, std::optional<QString> key, QString orderUuid);
    QCoro::Task<RstResult> setItemKitchenStatus(RstActor actor, std::optional<QString> key, QString itemUuid,
                                                QString status);
    QCoro::Task<RstResult> reprintTicket(RstActor actor, std::optional<QString> key, QString ticketUuid);
    QCoro::Task<RstResult> setProductAvailability(RstActor actor, bool available, std::optional<QString> key,
                                                  QString productId);

    // Restore after a hub failure. Whether the hub already serves open work: an active session,
    // or an order without a session that is neither completed nor cancelled.
    QCoro::Task<bool> hasActiveWork();
    // Writes the cloud's open-state snapshot ("sessions", "orders", "bills", "payments") in one
    // transaction on the serial chain; no log, events or outbox rows. Needs "manage_devices".
    // Gives the number of entries of each list.
    QCoro::Task<Json> restoreOpenState(RstActor actor, Json snapshot);

signals:
    // Each event of a committed command, in emission order.
    void events(const RstEmittedEvent &event);

private:
    void publish(std::vector<RstEmittedEvent> events);

    AppDatabase &_db;
    RstConfigRepository &_config;
    Clock _now;
    AppLogger *_logger;
    RstSerialQueue _serial;
    bool _printJobsQueued = false;
};

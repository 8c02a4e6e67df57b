// RstEngine: the authority on table service on the hub. Every change is a named command run
// one at a time on the serial chain, each as one transaction job on the database worker:
//   1. the actor's permission key is tested (before the idempotency key is looked at);
//   2. a logged idempotency key answers with the logged data (replayed, no seq), writing
//      nothing; otherwise the body runs and the command log row, event rows, outbox rows and
//      counter steps it makes commit with it or not at all;
//   3. after the commit the events are published in emission order (delivered from the event
//      loop, after the command's caller has its result; each as `events`, then as the screens'
//      change notice `changes`), then onCommitted runs and, when print
//      jobs were queued, onPrintJobsQueued. A replay publishes nothing and runs no hook.
// Failures reach the caller as RstException: a refused state change as INVALID_TRANSITION,
// anything unexpected logged and given as INTERNAL_ERROR.
#pragma once

#include "restaurant/hub/rst_change.h"
#include "restaurant/hub/rst_command_context.h"
#include "restaurant/hub/rst_serial_queue.h"
#include "domain/printing/print_result.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
#include <vector>

namespace kelu {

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

    // The pricing inputs, asked again for every command (a refreshed value counts from the next).
    std::function<RstPricing()> pricing;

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

    // The bill commands.
    QCoro::Task<RstResult> startCheckout(RstActor actor, std::optional<QString> key, QString billUuid);
    QCoro::Task<RstResult> cancelCheckout(RstActor actor, std::optional<QString> key, QString billUuid);
    QCoro::Task<RstResult> requestBill(RstActor actor, std::optional<QString> key, QString sessionUuid);
    QCoro::Task<RstResult> applyBillDiscount(RstActor actor, std::optional<QString> key, QString billUuid, QString type,
                                             double value, std::optional<std::int64_t> expectedVersion);
    QCoro::Task<RstResult> applyItemDiscount(RstActor actor, std::optional<QString> key, QString itemUuid, QString type,
                                             double value);
    QCoro::Task<RstResult> setServiceCharge(RstActor actor, std::optional<QString> key, QString billUuid, bool removed);
    QCoro::Task<RstResult> setBillCustomer(RstActor actor, std::optional<QString> key, QString billUuid,
                                           std::optional<QString> customerName, std::optional<std::int64_t> partyId);
    QCoro::Task<RstResult> printPrelimBill(RstActor actor, std::optional<QString> key, QString billUuid);
    QCoro::Task<RstResult> printReceipt(RstActor actor, std::optional<QString> key, QString billUuid,
                                        std::optional<QString> paymentUuid);
    QCoro::Task<RstResult> completeOrder(RstActor actor, std::optional<QString> key, QString orderUuid);

    // Payments.
    struct PaymentInput {
        QString billUuid;
        QString method = QStringLiteral("cash");
        double amount = 0;
        std::optional<QString> referenceNo;
        Json allocations = Json::array();
        std::optional<QString> partUuid;
        std::optional<QString> paymentUuid;
        std::optional<double> receivedAmount;
        double tipAmount = 0;
    };
    QCoro::Task<RstResult> recordPayment(RstActor actor, std::optional<QString> key, PaymentInput input);
    QCoro::Task<RstResult> voidPayment(RstActor actor, std::optional<QString> key, QString paymentUuid, QString reason);

    // Closes a paid bill into a local sale invoice with one receipt per payment.
    QCoro::Task<RstResult> completeCheckout(RstActor actor, std::optional<QString> key, QString billUuid,
                                            std::optional<QString> customerMobile, std::optional<QString> customerName,
                                            bool onCredit);
    // The hub's first step at start: bills left POSTING become POSTED (their sale exists) or
    // UNPOSTED again, print jobs left PRINTING and outbox rows left SENDING are PENDING again.
    QCoro::Task<void> recoverOnStartup();

    // Print hooks, called after a PRINT_PRELIM_BILL / PRINT_RECEIPT command committed (never for a
    // replay) and awaited before its caller has the result. They never fail: what became of the
    // print goes into the command's result as "print" (rstPrintOutcomeJson), and the command
    // stands whether or not paper came out.
    std::function<QCoro::Task<PrintResult>(QString billUuid)> prelimBillPrinter;
    std::function<QCoro::Task<PrintResult>(QString billUuid, std::optional<QString> paymentUuid, RstActor actor)>
        receiptPrinter;

    // Reservations.
    struct ReservationInput {
        std::optional<QString> customerName;
        std::optional<QString> phone;
        std::optional<QDateTime> reservedAt;
        std::optional<std::int64_t> guestCount;
        std::optional<std::int64_t> tableId;
        std::optional<std::int64_t> areaId;
        std::optional<QString> note;
    };
    QCoro::Task<RstResult> createReservation(RstActor actor, std::optional<QString> key, ReservationInput input,
                                             std::optional<QString> reservationUuid);
    // `action` is one of CONFIRM, SEAT, CANCEL, NO_SHOW, COMPLETE (none: the status stays).
    QCoro::Task<RstResult> updateReservation(RstActor actor, std::optional<QString> key, QString reservationUuid,
                                             std::optional<QString> action, ReservationInput input,
                                             std::optional<std::int64_t> expectedVersion);
    // Opens the table's session for the reservation ("rsv-ses:" key) and links the two.
    QCoro::Task<RstResult> seatReservation(RstActor actor, std::optional<QString> key, QString reservationUuid,
                                           std::optional<std::int64_t> tableId);
    // The cloud's list: each row written only when its version is newer than the stored one, as
    // one write on the serial chain. No log, no events, no outbox rows.
    QCoro::Task<void> applyCloudReservations(Json list);
    // Every reservation from local midnight of the day to 24 hours later, both ends included.
    QCoro::Task<Json> reservationsOn(QDateTime day);

    // Delivery orders.
    struct DeliveryInput {
        std::optional<QString> address;
        std::optional<std::int64_t> customerId;
        std::optional<std::int64_t> zoneId;
        std::optional<double> deliveryFee;
        std::optional<QDateTime> expectedAt;
        std::optional<QString> note;
    };
    QCoro::Task<RstResult> setDeliveryDetails(RstActor actor, std::optional<QString> key, QString orderUuid,
                                              DeliveryInput input);
    QCoro::Task<RstResult> updateDeliveryStatus(RstActor actor, std::optional<QString> key, QString orderUuid,
                                                QString status);
    QCoro::Task<RstResult> assignDriver(RstActor actor, std::optional<QString> key, QString orderUuid,
                                        std::int64_t driverId);
    QCoro::Task<Json> openDeliveries();

    // QR requests from guests' phones. Each pulled request is stored once (QR_RECEIVE, key
    // "qr-in:<uuid>"); gives the uuids newly stored, in input order.
    QCoro::Task<std::vector<QString>> storeIncomingQr(Json requests, std::optional<QString> deviceUuid);
    // Whether an order request may be accepted without staff.
    QCoro::Task<bool> shouldAutoAcceptQr(QString requestUuid);
    // Opens (or finds) the table's session, creates the order sent to the kitchen and records the
    // decision: three commands with keys made from the request uuid.
    QCoro::Task<RstResult> acceptQrRequest(RstActor actor, QString requestUuid, Json edits = Json::object());
    QCoro::Task<RstResult> rejectQrRequest(RstActor actor, QString requestUuid, std::optional<QString> reason);
    // A waiter call or bill request acknowledged; needs "qr_accept".
    QCoro::Task<RstResult> ackWaiterCall(RstActor actor, QString requestUuid);
    // Books a guest's phone payment on the table's bill, or refuses it (BILL_CLOSED,
    // EXCEEDS_REMAINING).
    QCoro::Task<RstResult> applyQrPayment(QString requestUuid, std::optional<QString> deviceUuid);
    // The requests still waiting for staff (phone payments never), oldest first.
    QCoro::Task<Json> pendingQrRequests();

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
    // The same event as the screens' change notice, given right after `events` had it: the
    // notice takes the event's payload over, so the gateways hand it on without a copy.
    void changes(const RstChange &change);

private:
    struct QrDecision {
        std::optional<QString> orderUuid;
        std::optional<QString> sessionUuid;
        std::optional<std::int64_t> displayNumber;
        std::optional<QString> reason;
    };
    QCoro::Task<RstResult> resolveQr(RstActor actor, QString requestUuid, QString decision, QrDecision details);
    void publish(std::vector<RstEmittedEvent> events);
    // The command's time in microseconds, later than the previous command's.
    std::int64_t commandMicros(const QDateTime &moment);

    AppDatabase &_db;
    RstConfigRepository &_config;
    bool _systemClock;
    Clock _now;
    std::int64_t _lastMicros = 0;
    AppLogger *_logger;
    RstSerialQueue _serial;
    bool _printJobsQueued = false;
};

}  // namespace kelu

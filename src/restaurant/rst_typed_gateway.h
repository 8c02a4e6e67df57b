// RstTypedGateway: the gateway as screens call it, one typed call per command or read they use,
// over any RstGateway (the hub's own or the LAN client). A call gives its typed result or the
// failure with its code (RstReply); a failure that is no restaurant error comes back as
// INTERNAL_ERROR with its text as the message. The calls add nothing to the gateway: what a
// command needs (rights, versions, idempotency keys) is the hub's to check.
//
// Each call takes its arguments by value; a coroutine that awaits a call passes named locals,
// never a braced request built inside the co_await.
#pragma once

#include "restaurant/rst_call_results.h"
#include "restaurant/rst_reply.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace kelu {

class RstGateway;

// A new order (CREATE_ORDER): a session's order, or a counter, takeaway or delivery order
// without one.
struct RstOrderDraft {
    std::optional<QString> orderUuid;
    std::optional<QString> sessionUuid;
    QString orderType = QStringLiteral("DINE_IN");
    // The item maps as the hub reads them ("product_id", "qty", "options", "note", ...).
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    // Sent to the kitchen at once.
    bool send = true;
    std::optional<QString> customerName;
    std::optional<QString> customerMobile;
    std::optional<QString> note;
};

// A payment on a bill (RECORD_PAYMENT).
struct RstPaymentDraft {
    QString billUuid;
    QString method = QStringLiteral("cash"); // "cash", "card", "wallet" or "other"
    double amount = 0;
    double tipAmount = 0;
    // The cash handed over, for the change.
    std::optional<double> receivedAmount;
    std::optional<QString> referenceNo;
    std::optional<QString> paymentUuid;
    // The items the payment covers ({"item_uuid", "amount"}); empty for the bill as a whole.
    nlohmann::ordered_json allocations = nlohmann::ordered_json::array();
};

class RstTypedGateway {
public:
    using Key = std::optional<QString>; // the command's idempotency key

    explicit RstTypedGateway(RstGateway &gateway) : _gateway(gateway) {}

    // Sessions and tables.
    QCoro::Task<RstReply<RstSessionSummary>> openSession(std::int64_t tableId, std::int64_t guestCount,
                                                         std::optional<std::int64_t> waiterId = {},
                                                         std::optional<QString> reservationUuid = {}, Key key = {});
    QCoro::Task<RstReply<RstSessionStatus>> cancelSession(QString sessionUuid, QString reason, Key key = {});
    QCoro::Task<RstReply<RstSessionTables>> transferTable(QString sessionUuid, std::int64_t toTableId, Key key = {});
    // The table's id once it is clean.
    QCoro::Task<RstReply<std::int64_t>> markTableClean(std::int64_t tableId, Key key = {});
    // The guests of a reservation arrived: the session opened for them at the table (the same
    // session again for a reservation already seated).
    QCoro::Task<RstReply<RstSeatedReservation>> seatReservation(QString reservationUuid, std::int64_t tableId,
                                                                Key key = {});

    // Orders.
    QCoro::Task<RstReply<RstCreatedOrder>> createOrder(RstOrderDraft order, Key key = {});
    QCoro::Task<RstReply<RstOrderStatus>> sendOrderToKitchen(QString orderUuid, Key key = {});
    // `version` is the item's version the screen shows: a stale one is VERSION_CONFLICT.
    QCoro::Task<RstReply<RstCancelledItem>> cancelOrderItem(QString itemUuid, std::optional<std::int64_t> version,
                                                            std::optional<QString> reason, Key key = {});
    // The hub's result map of each of these.
    QCoro::Task<RstReply<nlohmann::ordered_json>> setItemKitchenStatus(QString itemUuid, QString status, Key key = {});
    // "PERCENT" or "FIXED"; a value of 0 or less removes the item's discount.
    QCoro::Task<RstReply<nlohmann::ordered_json>> applyItemDiscount(QString itemUuid, QString discountType,
                                                                    double value, Key key = {});
    // A counter order handed over to its customer.
    QCoro::Task<RstReply<nlohmann::ordered_json>> completeOrder(QString orderUuid, Key key = {});

    // Bills and checkout.
    QCoro::Task<RstReply<RstSessionStatus>> requestBill(QString sessionUuid, Key key = {});
    // What became of the print travels in the result as "print".
    QCoro::Task<RstReply<nlohmann::ordered_json>> printPrelimBill(QString billUuid, Key key = {});
    QCoro::Task<RstReply<RstBillSummary>> startCheckout(QString billUuid, Key key = {});
    QCoro::Task<RstReply<RstSessionStatus>> cancelCheckout(QString billUuid, Key key = {});
    // The hub refuses a payment and a checkout's completion without an idempotency key.
    QCoro::Task<RstReply<RstRecordedPayment>> recordPayment(RstPaymentDraft payment, Key key);
    QCoro::Task<RstReply<RstPostedBill>> completeCheckout(QString billUuid, std::optional<QString> customerMobile,
                                                          std::optional<QString> customerName, bool onCredit, Key key);

    // Reads.
    QCoro::Task<RstReply<RstFloor>> floor();
    // None when no session has the uuid.
    QCoro::Task<RstReply<std::optional<RstSessionDetail>>> sessionDetail(QString sessionUuid);
    // A counter order as its own detail (no session block); none when no order has the uuid.
    QCoro::Task<RstReply<std::optional<RstSessionDetail>>> orderDetail(QString orderUuid);
    QCoro::Task<RstReply<std::vector<RstCounterOrder>>> openCounterOrders();
    // How many QR orders and waiter calls wait for staff.
    QCoro::Task<RstReply<int>> pendingQrCount();
    QCoro::Task<RstReply<QString>> pinChallenge();

private:
    using Json = nlohmann::ordered_json;

    template <typename T>
    QCoro::Task<RstReply<T>> command(QString name, Json payload, std::optional<std::int64_t> version, Key key,
                                     T (*read)(const Json &));

    RstGateway &_gateway;
};

}  // namespace kelu

/*
 * Turns typed calls into named JSON messages for an RstGateway and turns the JSON answers back
 * into typed results. A command packs its arguments into a payload and goes through command(),
 * which starts the send and passes the pending answer to replyOf(); a read asks the gateway's own
 * method and passes its answer to the same replyOf(). There the answer is awaited, converted by
 * the reader function the call chose, and wrapped in a RstReply. The object holds nothing but a
 * reference to the gateway, which must outlive it.
 */
#include "restaurant/rst_typed_gateway.h"

#include "base/json/json_utils.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/rst_gateway.h"

#include <exception>
#include <string>

namespace kelu {

using Json = nlohmann::ordered_json;

namespace {

// An absent text becomes an explicit JSON null, so the key stays in the payload: a cancelled item
// without a reason sends "reason": null. Calls that leave an absent key out test the optional
// themselves, as createOrder does.
Json optText(const std::optional<QString> &value) { return value ? Json(value->toStdString()) : Json(); }
// Guarantees an object to callers whose result is the raw map: an answer that is null, a list or a
// plain value becomes {} instead of a failure.
Json resultMap(const Json &data) { return data.is_object() ? data : Json::object(); }

// The answer of one gateway call, read into its result, or the failure it ended with.
template <typename T, typename Answer, typename Read>
QCoro::Task<RstReply<T>> replyOf(QCoro::Task<Answer> call, Read read) {
    // Carries the failure out of the handlers to the co_return at the end. The try block returns
    // on success and both handlers fill this, so it is set whenever that last line is reached.
    std::optional<RstException> failure;
    // The reader runs inside the try together with the await, so an exception it throws on an
    // answer of the wrong shape ends as a failed reply, just as a failed call does.
    try {
        // The task came in by value, so this coroutine's frame owns it until the answer is there,
        // even though the function that started it has long returned.
        const Answer answer = co_await std::move(call);
        co_return RstReply<T>::of(read(answer));
    } catch (const RstException &e) {
        // This handler stands first so that a restaurant error is copied whole, with its code; the
        // one below would keep just its what() text.
        failure = e;
    } catch (const std::exception &e) {
        // An exception not derived from std::exception is caught by neither handler and leaves
        // through the task.
        failure = RstException(RstError::internalError, std::string(e.what()));
    }
    co_return RstReply<T>::failed(std::move(*failure));
}

} // namespace

// The path shared by the calls that send a command. It is no coroutine: it starts the send and
// returns replyOf's task, which owns the pending answer. T is deduced from the type of `read`, so
// a caller picks the result type just by the reader it passes. The template's body is in this
// source file, so the methods that use it have to be defined here too.
template <typename T>
QCoro::Task<RstReply<T>> RstTypedGateway::command(QString name, Json payload, std::optional<std::int64_t> version,
                                                  Key key, T (*read)(const Json &)) {
    QCoro::Task<Json> sending = _gateway.send(std::move(name), std::move(payload), version, std::move(key));
    return replyOf<T>(std::move(sending), read);
}

QCoro::Task<RstReply<RstSessionSummary>> RstTypedGateway::openSession(std::int64_t tableId, std::int64_t guestCount,
                                                                      std::optional<std::int64_t> waiterId,
                                                                      std::optional<QString> reservationUuid, Key key) {
    // Optional ids are added only when present, so an absent one is missing from the payload, not
    // null. Table 4 with 2 guests and nothing else sends {"table_id": 4, "guest_count": 2}.
    Json payload{{"table_id", tableId}, {"guest_count", guestCount}};
    if (waiterId) payload["waiter_id"] = *waiterId;
    if (reservationUuid) payload["reservation_uuid"] = reservationUuid->toStdString();
    return command(QStringLiteral("OPEN_SESSION"), std::move(payload), std::nullopt, std::move(key),
                   &RstSessionSummary::fromJson);
}

QCoro::Task<RstReply<RstSessionStatus>> RstTypedGateway::cancelSession(QString sessionUuid, QString reason, Key key) {
    Json payload{{"session_uuid", sessionUuid.toStdString()}, {"reason", reason.toStdString()}};
    return command(QStringLiteral("CANCEL_SESSION"), std::move(payload), std::nullopt, std::move(key),
                   &RstSessionStatus::fromJson);
}

QCoro::Task<RstReply<RstSessionTables>> RstTypedGateway::transferTable(QString sessionUuid, std::int64_t toTableId,
                                                                       Key key) {
    Json payload{{"session_uuid", sessionUuid.toStdString()}, {"to_table_id", toTableId}};
    return command(QStringLiteral("TRANSFER_TABLE"), std::move(payload), std::nullopt, std::move(key),
                   &RstSessionTables::fromJson);
}

QCoro::Task<RstReply<std::int64_t>> RstTypedGateway::markTableClean(std::int64_t tableId, Key key) {
    Json payload{{"table_id", tableId}};
    // A lambda without captures converts to the plain function pointer command() takes. The
    // pointer type is spelled out because T cannot be deduced from a bare lambda.
    std::int64_t (*read)(const Json &) = [](const Json &data) { return asInt(jsonField(data, "table_id")); };
    return command(QStringLiteral("MARK_TABLE_CLEAN"), std::move(payload), std::nullopt, std::move(key), read);
}

QCoro::Task<RstReply<RstSeatedReservation>> RstTypedGateway::seatReservation(QString reservationUuid,
                                                                             std::int64_t tableId, Key key) {
    Json payload{{"reservation_uuid", reservationUuid.toStdString()}, {"table_id", tableId}};
    return command(QStringLiteral("SEAT_RESERVATION"), std::move(payload), std::nullopt, std::move(key),
                   &RstSeatedReservation::fromJson);
}

// The draft is this call's own copy, so its items can be moved into the payload. The type, items
// and send flag always go along; the five optional texts go only when set. A default draft with
// session "s1" sends {"order_type": "DINE_IN", "items": [], "send": true, "session_uuid": "s1"}.
QCoro::Task<RstReply<RstCreatedOrder>> RstTypedGateway::createOrder(RstOrderDraft order, Key key) {
    Json payload{{"order_type", order.orderType.toStdString()}, {"items", std::move(order.items)}, {"send", order.send}};
    if (order.orderUuid) payload["order_uuid"] = order.orderUuid->toStdString();
    if (order.sessionUuid) payload["session_uuid"] = order.sessionUuid->toStdString();
    if (order.customerName) payload["customer_name"] = order.customerName->toStdString();
    if (order.customerMobile) payload["customer_mobile"] = order.customerMobile->toStdString();
    if (order.note) payload["note"] = order.note->toStdString();
    return command(QStringLiteral("CREATE_ORDER"), std::move(payload), std::nullopt, std::move(key),
                   &RstCreatedOrder::fromJson);
}

QCoro::Task<RstReply<RstOrderStatus>> RstTypedGateway::sendOrderToKitchen(QString orderUuid, Key key) {
    Json payload{{"order_uuid", orderUuid.toStdString()}};
    return command(QStringLiteral("SEND_ORDER_TO_KITCHEN"), std::move(payload), std::nullopt, std::move(key),
                   &RstOrderStatus::fromJson);
}

// The one command that hands a version to the gateway; the others pass none. It travels as an
// argument of send(), beside the payload and not in it.
QCoro::Task<RstReply<RstCancelledItem>> RstTypedGateway::cancelOrderItem(QString itemUuid,
                                                                         std::optional<std::int64_t> version,
                                                                         std::optional<QString> reason, Key key) {
    Json payload{{"item_uuid", itemUuid.toStdString()}, {"reason", optText(reason)}};
    return command(QStringLiteral("CANCEL_ORDER_ITEM"), std::move(payload), version, std::move(key),
                   &RstCancelledItem::fromJson);
}

QCoro::Task<RstReply<Json>> RstTypedGateway::setItemKitchenStatus(QString itemUuid, QString status, Key key) {
    Json payload{{"item_uuid", itemUuid.toStdString()}, {"status", status.toStdString()}};
    return command(QStringLiteral("SET_ITEM_KITCHEN_STATUS"), std::move(payload), std::nullopt, std::move(key),
                   &resultMap);
}

// Type and value go out as given. The removal of a discount is not decided here: a value of 0 is
// sent as "discount_value" 0.0 like any other.
QCoro::Task<RstReply<Json>> RstTypedGateway::applyItemDiscount(QString itemUuid, QString discountType, double value,
                                                               Key key) {
    Json payload{{"item_uuid", itemUuid.toStdString()},
                 {"discount_type", discountType.toStdString()},
                 {"discount_value", value}};
    return command(QStringLiteral("APPLY_ITEM_DISCOUNT"), std::move(payload), std::nullopt, std::move(key),
                   &resultMap);
}

QCoro::Task<RstReply<Json>> RstTypedGateway::completeOrder(QString orderUuid, Key key) {
    Json payload{{"order_uuid", orderUuid.toStdString()}};
    return command(QStringLiteral("COMPLETE_ORDER"), std::move(payload), std::nullopt, std::move(key), &resultMap);
}

QCoro::Task<RstReply<Json>> RstTypedGateway::printPrelimBill(QString billUuid, Key key) {
    Json payload{{"bill_uuid", billUuid.toStdString()}};
    return command(QStringLiteral("PRINT_PRELIM_BILL"), std::move(payload), std::nullopt, std::move(key), &resultMap);
}

QCoro::Task<RstReply<RstSessionStatus>> RstTypedGateway::requestBill(QString sessionUuid, Key key) {
    Json payload{{"session_uuid", sessionUuid.toStdString()}};
    return command(QStringLiteral("REQUEST_BILL"), std::move(payload), std::nullopt, std::move(key),
                   &RstSessionStatus::fromJson);
}

QCoro::Task<RstReply<RstBillSummary>> RstTypedGateway::startCheckout(QString billUuid, Key key) {
    Json payload{{"bill_uuid", billUuid.toStdString()}};
    return command(QStringLiteral("START_CHECKOUT"), std::move(payload), std::nullopt, std::move(key),
                   &RstBillSummary::fromJson);
}

// Takes a bill but answers with a session's status, through the same reader as cancelSession and
// requestBill.
QCoro::Task<RstReply<RstSessionStatus>> RstTypedGateway::cancelCheckout(QString billUuid, Key key) {
    Json payload{{"bill_uuid", billUuid.toStdString()}};
    return command(QStringLiteral("CANCEL_CHECKOUT"), std::move(payload), std::nullopt, std::move(key),
                   &RstSessionStatus::fromJson);
}

// The tip and the allocations are sent even when the draft leaves them at 0 and []; the received
// amount, reference and payment uuid are left out when unset. No change is worked out here: 50
// received on an amount of 42.5 sends both numbers as they are.
QCoro::Task<RstReply<RstRecordedPayment>> RstTypedGateway::recordPayment(RstPaymentDraft payment, Key key) {
    Json payload{{"bill_uuid", payment.billUuid.toStdString()},
                 {"method", payment.method.toStdString()},
                 {"amount", payment.amount},
                 {"tip_amount", payment.tipAmount},
                 {"allocations", std::move(payment.allocations)}};
    if (payment.receivedAmount) payload["received_amount"] = *payment.receivedAmount;
    if (payment.referenceNo) payload["reference_no"] = payment.referenceNo->toStdString();
    if (payment.paymentUuid) payload["payment_uuid"] = payment.paymentUuid->toStdString();
    return command(QStringLiteral("RECORD_PAYMENT"), std::move(payload), std::nullopt, std::move(key),
                   &RstRecordedPayment::fromJson);
}

// Both customer keys are always in the payload, null when unknown, where createOrder drops them.
// The idempotency key has no default, so a caller has to decide on it.
QCoro::Task<RstReply<RstPostedBill>> RstTypedGateway::completeCheckout(QString billUuid,
                                                                       std::optional<QString> customerMobile,
                                                                       std::optional<QString> customerName,
                                                                       bool onCredit, Key key) {
    Json payload{{"bill_uuid", billUuid.toStdString()},
                 {"customer_mobile", optText(customerMobile)},
                 {"customer_name", optText(customerName)},
                 {"on_credit", onCredit}};
    return command(QStringLiteral("COMPLETE_CHECKOUT"), std::move(payload), std::nullopt, std::move(key),
                   &RstPostedBill::fromJson);
}

QCoro::Task<RstReply<RstFloor>> RstTypedGateway::floor() {
    QCoro::Task<Json> reading = _gateway.floor();
    return replyOf<RstFloor>(std::move(reading), &RstFloor::fromJson);
}

// The result has two layers: a session that does not exist is a successful reply holding an empty
// optional, while a read that went wrong is a failed reply. Test the reply first, then the detail.
QCoro::Task<RstReply<std::optional<RstSessionDetail>>> RstTypedGateway::sessionDetail(QString sessionUuid) {
    QCoro::Task<std::optional<Json>> reading = _gateway.sessionDetail(std::move(sessionUuid));
    return replyOf<std::optional<RstSessionDetail>>(std::move(reading), [](const std::optional<Json> &detail) {
        // The explicit optional type gives both arms of the conditional a common type; a bare
        // detail beside nullopt would not compile.
        return detail ? std::optional<RstSessionDetail>(RstSessionDetail::fromJson(*detail)) : std::nullopt;
    });
}

// Keeps the same two layers as sessionDetail and reads into the same type.
QCoro::Task<RstReply<std::optional<RstSessionDetail>>> RstTypedGateway::orderDetail(QString orderUuid) {
    QCoro::Task<std::optional<Json>> reading = _gateway.orderDetail(std::move(orderUuid));
    return replyOf<std::optional<RstSessionDetail>>(std::move(reading), [](const std::optional<Json> &detail) {
        return detail ? std::optional<RstSessionDetail>(RstSessionDetail::fromJson(*detail)) : std::nullopt;
    });
}

QCoro::Task<RstReply<std::vector<RstCounterOrder>>> RstTypedGateway::openCounterOrders() {
    QCoro::Task<Json> reading = _gateway.openCounterOrders();
    return replyOf<std::vector<RstCounterOrder>>(std::move(reading), [](const Json &orders) {
        std::vector<RstCounterOrder> out;
        // An order whose fromJson throws fails the whole reply; the caller does not get a
        // shortened list.
        for (const Json &order : J::mapList(orders)) out.push_back(RstCounterOrder::fromJson(order));
        return out;
    });
}

QCoro::Task<RstReply<int>> RstTypedGateway::pendingQrCount() {
    QCoro::Task<Json> reading = _gateway.pendingQrRequests();
    return replyOf<int>(std::move(reading), [](const Json &requests) {
        // Counts the entries of the fetched list, so three requests give 3. An answer that is no
        // list counts as 0, while a read that throws still ends as a failed reply, so 0 and
        // failure stay distinct.
        return requests.is_array() ? static_cast<int>(requests.size()) : 0;
    });
}

QCoro::Task<RstReply<QString>> RstTypedGateway::pinChallenge() {
    QCoro::Task<QString> asking = _gateway.pinChallenge();
    // The answer is already the text wanted; the reader passes it through unchanged so that this
    // read gets the same failure handling as the others.
    return replyOf<QString>(std::move(asking), [](const QString &challenge) { return challenge; });
}

}  // namespace kelu

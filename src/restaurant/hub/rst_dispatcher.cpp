/*
 * Maps a command name to a small handler that reads the JSON payload and calls the matching engine
 * method. dispatch looks the name up, packs the actor, payload, expected version and idempotency
 * key into a Call, and awaits the task the handler returns. The handlers are plain functions, not
 * coroutines: they read the fields and pass the engine's task straight back. Required fields are
 * read ahead of the engine call, so a missing one throws before the engine is reached. Whether the
 * values make sense for the stored state is left to the engine.
 */
#include "restaurant/hub/rst_dispatcher.h"

#include "base/json/json_utils.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/domain/rst_exception.h"

#include <map>
#include <utility>

namespace kelu {

using Json = nlohmann::ordered_json;

namespace {

// The input of one command while its handler runs. The payload is a reference to dispatch's own
// parameter, so a Call must not outlive that coroutine frame. Handlers move the actor and mostly
// the key out of it, so anything derived from these has to be read beforehand.
struct Call {
    RstEngine &engine;
    RstActor actor;
    const Json &payload;
    std::optional<std::int64_t> expectedVersion;
    std::optional<QString> key;

    // Gives nullopt when no text can be read, so the engine can tell a field that was left out
    // from one that was sent; plainText cannot make that difference.
    std::optional<QString> text(const char *name) const {
        auto value = J::stringOrNull(jsonField(payload, name));
        return value ? std::optional<QString>(QString::fromStdString(*value)) : std::nullopt;
    }
    // Tests whether a value was read, not what it holds: whether a uuid names an existing row is
    // for the engine to find out.
    QString requiredText(const char *name) const {
        auto value = text(name);
        if (!value) missing(name);
        return *value;
    }
    std::optional<std::int64_t> integer(const char *name) const { return J::intOrNull(jsonField(payload, name)); }
    // A 0 that was read counts as present, because the test is on the optional and not on the
    // number.
    std::int64_t requiredInteger(const char *name) const {
        auto value = integer(name);
        if (!value) missing(name);
        return *value;
    }
    // The text, "" when absent.
    QString plainText(const char *name) const { return QString::fromStdString(J::string(jsonField(payload, name))); }
    // Each element of a list read as an integer, unreadable ones dropped.
    std::vector<std::int64_t> integers(const char *name) const {
        // Order and duplicates are kept: [4, null, 7, 4] gives 4, 7, 4. Anything but an array
        // gives an empty vector and is not reported as a missing field.
        std::vector<std::int64_t> out;
        const Json &list = jsonField(payload, name);
        if (list.is_array())
            for (const Json &v : list)
                if (auto i = J::intOrNull(v)) out.push_back(*i);
        return out;
    }
    // Marked noreturn because requiredText and requiredInteger dereference their optional right
    // after the test. It is static and takes just a name, so it also serves for values outside the
    // payload, such as the idempotency key.
    [[noreturn]] static void missing(const char *name) {
        throw RstException(RstError::validationFailed, std::string("missing ") + name);
    }
};

// A handler reads the call once and hands its actor and key on to the engine.
using Handler = QCoro::Task<RstResult> (*)(Call &);

QCoro::Task<RstResult> openSession(Call &call) {
    const std::int64_t tableId = call.requiredInteger("table_id");
    // guest_count falls back to 1 here, while the waiter and the two uuids stay empty when not
    // sent, so the engine sees that they were left out.
    return call.engine.openSession(std::move(call.actor), std::move(call.key), tableId, J::integer(jsonField(call.payload, "guest_count"), 1),
                                   call.integer("waiter_id"), call.text("reservation_uuid"), call.text("session_uuid"));
}

QCoro::Task<RstResult> updateSession(Call &call) {
    const QString session = call.requiredText("session_uuid");
    // Both fields stay optional: an update that names a waiter alone reaches the engine with no
    // guest count, not with the 1 that openSession falls back to.
    return call.engine.updateSession(std::move(call.actor), std::move(call.key), session, call.integer("guest_count"),
                                     call.integer("waiter_id"), call.expectedVersion);
}

QCoro::Task<RstResult> cancelSession(Call &call) {
    const QString session = call.requiredText("session_uuid");
    // A reason left out arrives as an empty text, unlike in cancelOrderItem, where it arrives as
    // nullopt. The expected version is not handed on.
    return call.engine.cancelSession(std::move(call.actor), std::move(call.key), session, call.plainText("reason"));
}

QCoro::Task<RstResult> createOrder(Call &call) {
    RstEngine::OrderInput in;
    in.orderUuid = call.text("order_uuid");
    in.sessionUuid = call.text("session_uuid");
    in.orderType = QString::fromStdString(J::string(jsonField(call.payload, "order_type"), "DINE_IN"));
    in.items = J::mapList(jsonField(call.payload, "items"));
    // A missing send counts as true, so a caller that wants the order held back from the kitchen
    // has to send false.
    in.send = J::boolean(jsonField(call.payload, "send"), true);
    in.customerName = call.text("customer_name");
    in.customerMobile = call.text("customer_mobile");
    in.note = call.text("note");
    // The source follows from the actor's device role, and a "source" field in the payload has no
    // effect. This has to stay above the engine call: once the actor is moved from, its role can
    // no longer be relied on.
    in.source = call.actor.deviceRole == "waiter" ? QStringLiteral("WAITER") : QStringLiteral("POS");
    return call.engine.createOrder(std::move(call.actor), std::move(call.key), std::move(in));
}

QCoro::Task<RstResult> updateOrderItem(Call &call) {
    const QString item = call.requiredText("item_uuid");
    // The expected version stands before the key in this engine method and in cancelItem, while
    // updateSession takes it last. A qty left out stays empty and so differs from a qty of 0.
    return call.engine.updatePendingItem(std::move(call.actor), call.expectedVersion, std::move(call.key), item, call.text("note"),
                                         J::doubleOrNull(jsonField(call.payload, "qty")), call.integer("seat_no"));
}

QCoro::Task<RstResult> cancelOrderItem(Call &call) {
    const QString item = call.requiredText("item_uuid");
    return call.engine.cancelItem(std::move(call.actor), call.expectedVersion, std::move(call.key), item, call.text("reason"));
}

QCoro::Task<RstResult> sendOrderToKitchen(Call &call) {
    const QString orderUuid = call.requiredText("order_uuid");
    return call.engine.sendOrderToKitchen(std::move(call.actor), std::move(call.key), orderUuid);
}

QCoro::Task<RstResult> markTableClean(Call &call) {
    const std::int64_t tableId = call.requiredInteger("table_id");
    return call.engine.markTableClean(std::move(call.actor), std::move(call.key), tableId);
}

QCoro::Task<RstResult> transferTable(Call &call) {
    const QString session = call.requiredText("session_uuid");
    const std::int64_t to = call.requiredInteger("to_table_id");
    // The target table is demanded, the source table is not: without from_table_id the engine gets
    // nullopt.
    return call.engine.transferTable(std::move(call.actor), std::move(call.key), session, to, call.integer("from_table_id"));
}

QCoro::Task<RstResult> mergeTables(Call &call) {
    const QString session = call.requiredText("session_uuid");
    // Neither table_ids nor other_session_uuid is demanded here. With both left out the engine
    // gets an empty list and nullopt, and has to decide what that means.
    return call.engine.mergeTables(std::move(call.actor), std::move(call.key), session, call.integers("table_ids"),
                                   call.text("other_session_uuid"));
}

QCoro::Task<RstResult> splitTableGroup(Call &call) {
    const QString session = call.requiredText("session_uuid");
    // A missing release_table_ids is not refused at this point; it reaches the engine as an empty
    // list.
    return call.engine.splitTableGroup(std::move(call.actor), std::move(call.key), session, call.integers("release_table_ids"));
}

QCoro::Task<RstResult> setItemKitchenStatus(Call &call) {
    const QString item = call.requiredText("item_uuid");
    // The status goes on as it was sent, without a check against known values;
    // updateDeliveryStatus does the same.
    const QString status = call.requiredText("status");
    return call.engine.setItemKitchenStatus(std::move(call.actor), std::move(call.key), item, status);
}

QCoro::Task<RstResult> reprintTicket(Call &call) {
    const QString ticket = call.requiredText("ticket_uuid");
    return call.engine.reprintTicket(std::move(call.actor), std::move(call.key), ticket);
}

QCoro::Task<RstResult> setProductAvailability(Call &call) {
    // available counts as true when left out, so making a product unavailable needs an explicit
    // false. The flag stands before the key in this engine method.
    const QString product = call.requiredText("product_id");
    return call.engine.setProductAvailability(std::move(call.actor), J::boolean(jsonField(call.payload, "available"), true),
                                              call.key, product);
}

QCoro::Task<RstResult> startCheckout(Call &call) {
    const QString bill = call.requiredText("bill_uuid");
    return call.engine.startCheckout(std::move(call.actor), std::move(call.key), bill);
}

QCoro::Task<RstResult> cancelCheckout(Call &call) {
    const QString bill = call.requiredText("bill_uuid");
    return call.engine.cancelCheckout(std::move(call.actor), std::move(call.key), bill);
}

QCoro::Task<RstResult> requestBill(Call &call) {
    const QString session = call.requiredText("session_uuid");
    return call.engine.requestBill(std::move(call.actor), std::move(call.key), session);
}

QCoro::Task<RstResult> applyBillDiscount(Call &call) {
    const QString bill = call.requiredText("bill_uuid");
    // With neither discount field sent, the engine gets the type NONE and the value 0. The
    // expected version goes along, so the engine can compare it with the bill's.
    return call.engine.applyBillDiscount(std::move(call.actor), std::move(call.key), bill,
                                         QString::fromStdString(J::string(jsonField(call.payload, "discount_type"), "NONE")),
                                         J::number(jsonField(call.payload, "discount_value"), 0.0), call.expectedVersion);
}

QCoro::Task<RstResult> applyItemDiscount(Call &call) {
    const QString item = call.requiredText("item_uuid");
    // Has the same fallbacks as the bill discount, but the engine method takes no expected
    // version, so one that came with the command is dropped here.
    return call.engine.applyItemDiscount(std::move(call.actor), std::move(call.key), item,
                                         QString::fromStdString(J::string(jsonField(call.payload, "discount_type"), "NONE")),
                                         J::number(jsonField(call.payload, "discount_value"), 0.0));
}

QCoro::Task<RstResult> setServiceCharge(Call &call) {
    const QString bill = call.requiredText("bill_uuid");
    // A missing removed counts as false, so a payload with nothing but the bill asks for the
    // charge to apply.
    return call.engine.setServiceCharge(std::move(call.actor), std::move(call.key), bill, J::boolean(jsonField(call.payload, "removed"), false));
}

QCoro::Task<RstResult> setBillCustomer(Call &call) {
    const QString bill = call.requiredText("bill_uuid");
    return call.engine.setBillCustomer(std::move(call.actor), std::move(call.key), bill, call.text("customer_name"), call.integer("party_id"));
}

QCoro::Task<RstResult> printPrelimBill(Call &call) {
    const QString bill = call.requiredText("bill_uuid");
    return call.engine.printPrelimBill(std::move(call.actor), std::move(call.key), bill);
}

QCoro::Task<RstResult> printReceipt(Call &call) {
    const QString bill = call.requiredText("bill_uuid");
    // Without payment_uuid the engine gets nullopt and not an empty text, so it can tell a receipt
    // for the bill from one for a single payment.
    return call.engine.printReceipt(std::move(call.actor), std::move(call.key), bill, call.text("payment_uuid"));
}

QCoro::Task<RstResult> completeOrder(Call &call) {
    const QString order = call.requiredText("order_uuid");
    return call.engine.completeOrder(std::move(call.actor), std::move(call.key), order);
}

QCoro::Task<RstResult> recordPayment(Call &call) {
    RstEngine::PaymentInput in;
    in.billUuid = call.requiredText("bill_uuid");
    // The engine method accepts an empty key, but a payment has to bring one. Commands without a
    // key are not logged, so a caller repeating the command after a lost answer could book the
    // money twice; with the key, the repeat gets the logged result.
    if (!call.key) Call::missing("idempotency_key");
    in.paymentUuid = call.text("payment_uuid");
    in.partUuid = call.text("part_uuid");
    in.method = QString::fromStdString(J::string(jsonField(call.payload, "method"), "cash"));
    // A missing amount becomes 0 and raises no error here. received_amount below stays empty
    // instead, so "not stated" remains different from 0.
    in.amount = J::number(jsonField(call.payload, "amount"), 0.0);
    in.tipAmount = J::number(jsonField(call.payload, "tip_amount"), 0.0);
    in.receivedAmount = J::doubleOrNull(jsonField(call.payload, "received_amount"));
    in.referenceNo = call.text("reference_no");
    in.allocations = J::mapList(jsonField(call.payload, "allocations"));
    return call.engine.recordPayment(std::move(call.actor), std::move(call.key), std::move(in));
}

QCoro::Task<RstResult> voidPayment(Call &call) {
    const QString payment = call.requiredText("payment_uuid");
    return call.engine.voidPayment(std::move(call.actor), std::move(call.key), payment, call.plainText("reason"));
}

QCoro::Task<RstResult> completeCheckout(Call &call) {
    const QString bill = call.requiredText("bill_uuid");
    // Demanded for the same reason as in recordPayment: a repeated call is to get the logged
    // result, not to try closing the bill again.
    if (!call.key) Call::missing("idempotency_key");
    return call.engine.completeCheckout(std::move(call.actor), std::move(call.key), bill, call.text("customer_mobile"),
                                        call.text("customer_name"), J::boolean(jsonField(call.payload, "on_credit"), false));
}

// Shared by createReservation and updateReservation. Fields not sent stay empty and nothing is
// refused, because an update may bring a single field; createReservation makes its own demands on
// the result.
RstEngine::ReservationInput reservationFields(const Call &call) {
    RstEngine::ReservationInput in;
    in.customerName = call.text("customer_name");
    in.phone = call.text("phone");
    in.reservedAt = J::dateOrNull(jsonField(call.payload, "reserved_at"));
    in.guestCount = call.integer("guest_count");
    in.tableId = call.integer("table_id");
    in.areaId = call.integer("area_id");
    in.note = call.text("note");
    return in;
}

QCoro::Task<RstResult> createReservation(Call &call) {
    RstEngine::ReservationInput in = reservationFields(call);
    if (!in.customerName) Call::missing("customer_name");
    // A date that dateOrNull could not read ends up here too and is reported as missing.
    if (!in.reservedAt) Call::missing("reserved_at");
    // Filled in for new reservations alone. Inside reservationFields, the 2 would also go out with
    // updates that do not mention the guest count.
    if (!in.guestCount) in.guestCount = 2;
    return call.engine.createReservation(std::move(call.actor), std::move(call.key), std::move(in), call.text("reservation_uuid"));
}

QCoro::Task<RstResult> updateReservation(Call &call) {
    const QString uuid = call.requiredText("reservation_uuid");
    RstEngine::ReservationInput in = reservationFields(call);
    // The engine gets no area with an update: reservationFields reads area_id for both commands,
    // and it is dropped again here.
    in.areaId.reset();
    return call.engine.updateReservation(std::move(call.actor), std::move(call.key), uuid, call.text("action"), std::move(in),
                                         call.expectedVersion);
}

QCoro::Task<RstResult> seatReservation(Call &call) {
    const QString uuid = call.requiredText("reservation_uuid");
    // table_id may be left out here, whereas openSession demands it; the engine then gets nullopt.
    return call.engine.seatReservation(std::move(call.actor), std::move(call.key), uuid, call.integer("table_id"));
}

QCoro::Task<RstResult> setDeliveryDetails(Call &call) {
    const QString order = call.requiredText("order_uuid");
    RstEngine::DeliveryInput in;
    in.address = call.text("address");
    in.customerId = call.integer("customer_id");
    in.zoneId = call.integer("zone_id");
    // Stays empty when not sent, so a fee of 0 can be told from no fee given.
    in.deliveryFee = J::doubleOrNull(jsonField(call.payload, "delivery_fee"));
    in.expectedAt = J::dateOrNull(jsonField(call.payload, "expected_at"));
    in.note = call.text("note");
    return call.engine.setDeliveryDetails(std::move(call.actor), std::move(call.key), order, std::move(in));
}

QCoro::Task<RstResult> updateDeliveryStatus(Call &call) {
    const QString order = call.requiredText("order_uuid");
    const QString status = call.requiredText("status");
    return call.engine.updateDeliveryStatus(std::move(call.actor), std::move(call.key), order, status);
}

QCoro::Task<RstResult> assignDriver(Call &call) {
    const QString order = call.requiredText("order_uuid");
    // Demanded, so leaving driver_id out cannot serve as a way to take a driver off the order.
    const std::int64_t driver = call.requiredInteger("driver_id");
    return call.engine.assignDriver(std::move(call.actor), std::move(call.key), order, driver);
}

// The QR decisions take no caller key: their commands are keyed by the request.
QCoro::Task<RstResult> acceptQrRequest(Call &call) {
    const QString uuid = call.requiredText("qr_request_uuid");
    // Besides the caller's key, the expected version is dropped as well: the engine method has no
    // parameter for either.
    return call.engine.acceptQrRequest(std::move(call.actor), uuid, J::map(jsonField(call.payload, "edits")));
}

QCoro::Task<RstResult> rejectQrRequest(Call &call) {
    const QString uuid = call.requiredText("qr_request_uuid");
    return call.engine.rejectQrRequest(std::move(call.actor), uuid, call.text("reason"));
}

QCoro::Task<RstResult> ackWaiterCall(Call &call) {
    const QString uuid = call.requiredText("call_uuid");
    // The actor and the uuid are all that goes on. The payload calls it call_uuid, while the
    // engine's parameter is a request uuid like that of the two handlers above.
    return call.engine.ackWaiterCall(std::move(call.actor), uuid);
}

// The commands this hub runs, by their wire names.
const std::map<QString, Handler> &handlers() {
    // Built on the first call and constant afterwards, so lookups need no lock. knows and dispatch
    // both read this table, so a new command needs a handler above and an entry here; without the
    // entry its name is refused as unknown.
    static const std::map<QString, Handler> table = {
        {QStringLiteral("OPEN_SESSION"), &openSession},
        {QStringLiteral("UPDATE_SESSION"), &updateSession},
        {QStringLiteral("CANCEL_SESSION"), &cancelSession},
        {QStringLiteral("CREATE_ORDER"), &createOrder},
        {QStringLiteral("UPDATE_ORDER_ITEM"), &updateOrderItem},
        {QStringLiteral("CANCEL_ORDER_ITEM"), &cancelOrderItem},
        {QStringLiteral("SEND_ORDER_TO_KITCHEN"), &sendOrderToKitchen},
        {QStringLiteral("MARK_TABLE_CLEAN"), &markTableClean},
        {QStringLiteral("TRANSFER_TABLE"), &transferTable},
        {QStringLiteral("MERGE_TABLES"), &mergeTables},
        {QStringLiteral("SPLIT_TABLE_GROUP"), &splitTableGroup},
        {QStringLiteral("SET_ITEM_KITCHEN_STATUS"), &setItemKitchenStatus},
        {QStringLiteral("REPRINT_TICKET"), &reprintTicket},
        {QStringLiteral("SET_PRODUCT_AVAILABILITY"), &setProductAvailability},
        {QStringLiteral("START_CHECKOUT"), &startCheckout},
        {QStringLiteral("CANCEL_CHECKOUT"), &cancelCheckout},
        {QStringLiteral("REQUEST_BILL"), &requestBill},
        {QStringLiteral("APPLY_BILL_DISCOUNT"), &applyBillDiscount},
        {QStringLiteral("APPLY_ITEM_DISCOUNT"), &applyItemDiscount},
        {QStringLiteral("SET_SERVICE_CHARGE"), &setServiceCharge},
        {QStringLiteral("SET_BILL_CUSTOMER"), &setBillCustomer},
        {QStringLiteral("PRINT_PRELIM_BILL"), &printPrelimBill},
        {QStringLiteral("PRINT_RECEIPT"), &printReceipt},
        {QStringLiteral("COMPLETE_ORDER"), &completeOrder},
        {QStringLiteral("RECORD_PAYMENT"), &recordPayment},
        {QStringLiteral("VOID_PAYMENT"), &voidPayment},
        {QStringLiteral("COMPLETE_CHECKOUT"), &completeCheckout},
        {QStringLiteral("CREATE_RESERVATION"), &createReservation},
        {QStringLiteral("UPDATE_RESERVATION"), &updateReservation},
        {QStringLiteral("SEAT_RESERVATION"), &seatReservation},
        {QStringLiteral("SET_DELIVERY_DETAILS"), &setDeliveryDetails},
        {QStringLiteral("UPDATE_DELIVERY_STATUS"), &updateDeliveryStatus},
        {QStringLiteral("ASSIGN_DRIVER"), &assignDriver},
        {QStringLiteral("ACCEPT_QR_REQUEST"), &acceptQrRequest},
        {QStringLiteral("REJECT_QR_REQUEST"), &rejectQrRequest},
        {QStringLiteral("ACK_WAITER_CALL"), &ackWaiterCall},
    };
    return table;
}

} // namespace

// Reads the table that dispatch uses, so a name accepted here is not refused there as unknown. It
// says nothing about the payload or the actor's rights.
bool RstDispatcher::knows(const QString &command) { return handlers().count(command) != 0; }

// A coroutine that takes its arguments by value, so they live in its frame until the command has
// finished. What a handler throws while reading fields is thrown inside this coroutine and reaches
// the caller on awaiting the task, just like a failure from the engine.
QCoro::Task<RstResult> RstDispatcher::dispatch(RstActor actor, QString command, Json payload,
                                               std::optional<std::int64_t> expectedVersion,
                                               std::optional<QString> idempotencyKey) {
    auto it = handlers().find(command);
    if (it == handlers().end()) throw RstException(RstError::validationFailed, "unknown command " + command.toStdString());
    // The handler gets this by reference and payload is held by reference too, so both stay in
    // this frame while the engine's task is awaited.
    Call call{_engine, std::move(actor), payload, expectedVersion, std::move(idempotencyKey)};
    RstResult result = co_await it->second(call);
    co_return result;
}

}  // namespace kelu

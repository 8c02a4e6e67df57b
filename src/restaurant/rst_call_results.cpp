/*
 * Turns the JSON answers of the hub and the cloud into plain typed structs, and their wire texts
 * into enums. A list answer goes through listOf to mapsAs, which calls the struct's own fromJson
 * for each map; that reads single fields through the small helpers below and hands nested maps to
 * other fromJson methods. Enum texts are looked up in constant tables of (wire, value) rows by
 * byWire, and a text without a row becomes `other` rather than an error. Several structs keep the
 * raw text beside the enum, so an unknown state can still be shown. The functions share nothing
 * but those constant tables, so they can be called in any order.
 */
#include "restaurant/rst_call_results.h"

#include "base/json/json_utils.h"
#include "restaurant/data/rst_json.h"

#include <cstddef>
#include <iterator>
#include <utility>

namespace kelu {

using Json = nlohmann::ordered_json;

namespace {

QString text(const Json &map, const char *key) { return QString::fromStdString(J::string(jsonField(map, key))); }
// Keeps absence visible: when stringOrNull yields nothing the result is nullopt, whereas text()
// returns a plain QString that carries no such mark. Use it for fields where "none" means
// something, such as a bill's session.
std::optional<QString> optText(const Json &map, const char *key) {
    const auto value = J::stringOrNull(jsonField(map, key));
    return value ? std::optional<QString>(QString::fromStdString(*value)) : std::nullopt;
}
// The text of a key; `fallback` when the map holds no text there.
QString textOr(const Json &map, const char *key, const char *fallback) {
    return QString::fromStdString(J::string(jsonField(map, key), fallback));
}
std::int64_t integer(const Json &map, const char *key) { return J::integer(jsonField(map, key)); }
double number(const Json &map, const char *key) { return J::number(jsonField(map, key)); }
bool flag(const Json &map, const char *key) { return J::boolean(jsonField(map, key)); }
// Entries for which intOrNull yields nothing are skipped, so the result can be shorter than the
// list and its positions need not match the JSON's. A value that is not an array gives an empty
// vector.
std::vector<std::int64_t> integers(const Json &map, const char *key) {
    std::vector<std::int64_t> out;
    const Json &list = jsonField(map, key);
    if (list.is_array())
        for (const Json &value : list)
            if (auto id = J::intOrNull(value)) out.push_back(*id);
    return out;
}
// The maps of a list answer read as T, in its order.
template <typename T>
std::vector<T> mapsAs(const Json &answer) {
    std::vector<T> out;
    // T needs a static fromJson that takes one map. Calls nest through here: reading a session's
    // orders runs RstSessionOrder::fromJson, which comes back with RstOrderLine for the items.
    for (const Json &map : J::mapList(answer)) out.push_back(T::fromJson(map));
    return out;
}
// The value of a wire text in a table of (wire, value) rows; `other` for a text not in it.
template <typename E, std::size_t N>
E byWire(const std::pair<const char *, E> (&rows)[N], const QString &text, E other) {
    // The rows are tried from the top and the comparison is exact, case included: "KDS" is found
    // in the station outputs but "kds" is not, while the device roles hold "kds" and would miss
    // "KDS".
    for (const auto &[wire, value] : rows)
        if (text == QLatin1String(wire)) return value;
    return other;
}
// The wire text of a value in such a table; "" for a value not in it.
template <typename E, std::size_t N>
QString wireOf(const std::pair<const char *, E> (&rows)[N], E value) {
    // The first row with the value wins, so if two wire texts ever shared a value only the upper
    // one would be written back. `other` has no row in the tables used here, so an unknown text
    // does not survive the round trip: it reads as `other` and comes back as "".
    for (const auto &[wire, known] : rows)
        if (known == value) return QString::fromLatin1(wire);
    return {};
}

} // namespace

RstPairingWay rstPairingWayOf(const QString &text) {
    // The table is a function-local static, built on the first call and reused after it. This
    // pattern serves the enums that are only read; those also written back have their table at
    // namespace scope.
    static const std::pair<const char *, RstPairingWay> kWays[] = {{"CODE", RstPairingWay::code},
                                                                   {"CLOUD", RstPairingWay::cloud}};
    return byWire(kWays, text, RstPairingWay::other);
}

RstDeviceRole rstDeviceRoleOf(const QString &text) {
    // These wire texts are lower case, unlike those of most enums here, and must stay so because
    // byWire does not fold case.
    static const std::pair<const char *, RstDeviceRole> kRoles[] = {{"pos", RstDeviceRole::pos},
                                                                    {"waiter", RstDeviceRole::waiter},
                                                                    {"kds", RstDeviceRole::kds},
                                                                    {"queue_display", RstDeviceRole::queueDisplay}};
    return byWire(kRoles, text, RstDeviceRole::other);
}

RstStationOutput rstStationOutputOf(const QString &text) {
    static const std::pair<const char *, RstStationOutput> kOutputs[] = {
        {"KDS", RstStationOutput::kds}, {"PRINTER", RstStationOutput::printer}, {"BOTH", RstStationOutput::both}};
    return byWire(kOutputs, text, RstStationOutput::other);
}

RstEventType rstEventTypeOf(const QString &text) {
    static const std::pair<const char *, RstEventType> kTypes[] = {
        {"HUB_CONNECTED", RstEventType::hubConnected},
        {"QR_REQUEST_RECEIVED", RstEventType::qrRequestReceived},
        {"QR_REQUEST_RESOLVED", RstEventType::qrRequestResolved},
        {"QR_PAYMENT_RECEIVED", RstEventType::qrPaymentReceived},
        {"WAITER_CALLED", RstEventType::waiterCalled},
        {"RESERVATION_CREATED", RstEventType::reservationCreated},
        {"RESERVATION_UPDATED", RstEventType::reservationUpdated},
        {"KITCHEN_ITEM_PREPARING", RstEventType::kitchenItemPreparing},
        {"KITCHEN_ITEM_READY", RstEventType::kitchenItemReady},
        {"KITCHEN_ITEM_REOPENED", RstEventType::kitchenItemReopened}};
    return byWire(kTypes, text, RstEventType::other);
}

bool rstEventFromGuests(RstEventType type) {
    // The list is closed: reservation, kitchen and hub connection notices give false, and so does
    // `other`. A new guest event type has to be added here as well as to the table above, or it
    // will not count as coming from guests.
    return type == RstEventType::qrRequestReceived || type == RstEventType::qrRequestResolved ||
           type == RstEventType::qrPaymentReceived || type == RstEventType::waiterCalled;
}

RstAdjustmentKind rstAdjustmentKindOf(const QString &text) {
    static const std::pair<const char *, RstAdjustmentKind> kKinds[] = {
        {"NONE", RstAdjustmentKind::none}, {"PERCENT", RstAdjustmentKind::percent}, {"FIXED", RstAdjustmentKind::fixed}};
    // The empty text is settled before the lookup, since the table has no row for it and byWire
    // would answer `other`. So "" gives none, "PERCENT" gives percent and "percent" gives `other`.
    return text.isEmpty() ? RstAdjustmentKind::none : byWire(kKinds, text, RstAdjustmentKind::other);
}

RstPaymentStatus rstPaymentStatusOf(const QString &text) {
    static const std::pair<const char *, RstPaymentStatus> kStatuses[] = {{"CONFIRMED", RstPaymentStatus::confirmed},
                                                                          {"VOIDED", RstPaymentStatus::voided}};
    return byWire(kStatuses, text, RstPaymentStatus::other);
}

namespace {

// Kept outside the functions because both directions read it: a row added here is at once
// understood by rstPaymentMethodOf and written by rstPaymentMethodText.
constexpr std::pair<const char *, RstPaymentMethod> kPaymentMethods[] = {{"cash", RstPaymentMethod::cash},
                                                                         {"card", RstPaymentMethod::card}};

}  // namespace

RstPaymentMethod rstPaymentMethodOf(const QString &text) { return byWire(kPaymentMethods, text, RstPaymentMethod::other); }

QString rstPaymentMethodText(RstPaymentMethod method) { return wireOf(kPaymentMethods, method); }

RstStaffRole rstStaffRoleOf(const QString &text) {
    static const std::pair<const char *, RstStaffRole> kRoles[] = {
        {"MANAGER", RstStaffRole::manager}, {"CASHIER", RstStaffRole::cashier},
        {"WAITER", RstStaffRole::waiter},   {"KITCHEN", RstStaffRole::kitchen}};
    return byWire(kRoles, text, RstStaffRole::other);
}

RstOrderType rstOrderTypeOf(const QString &text) {
    static const std::pair<const char *, RstOrderType> kTypes[] = {
        {"DINE_IN", RstOrderType::dineIn}, {"COUNTER", RstOrderType::counter},
        {"TAKEAWAY", RstOrderType::takeaway}, {"DELIVERY", RstOrderType::delivery}};
    return byWire(kTypes, text, RstOrderType::other);
}

RstBillState rstBillStateOf(const QString &text) {
    static const std::pair<const char *, RstBillState> kStates[] = {
        {"DRAFT", RstBillState::draft},   {"UNPOSTED", RstBillState::unposted}, {"POSTING", RstBillState::posting},
        {"POSTED", RstBillState::posted}, {"VOIDED", RstBillState::voided},     {"CANCELLED", RstBillState::cancelled}};
    return byWire(kStates, text, RstBillState::other);
}

RstSessionState rstSessionStateOf(const QString &text) {
    static const std::pair<const char *, RstSessionState> kStates[] = {
        {"OPEN", RstSessionState::open},         {"ORDERING", RstSessionState::ordering},
        {"WAITING_PAYMENT", RstSessionState::waitingPayment}, {"CHECKOUT", RstSessionState::checkout},
        {"CLOSED", RstSessionState::closed},     {"CANCELLED", RstSessionState::cancelled},
        {"MERGED", RstSessionState::merged}};
    return byWire(kStates, text, RstSessionState::other);
}

RstOrderState rstOrderStateOf(const QString &text) {
    static const std::pair<const char *, RstOrderState> kStates[] = {
        {"CONFIRMED", RstOrderState::confirmed}, {"SENT_TO_KITCHEN", RstOrderState::sentToKitchen},
        {"PREPARING", RstOrderState::preparing}, {"PARTIALLY_READY", RstOrderState::partiallyReady},
        {"READY", RstOrderState::ready},         {"COMPLETED", RstOrderState::completed},
        {"CANCELLED", RstOrderState::cancelled}};
    return byWire(kStates, text, RstOrderState::other);
}

// Also used for the bill nested in a recorded payment, a posted bill and a session detail, so a
// field added here reaches all of them.
RstBillSummary RstBillSummary::fromJson(const Json &map) {
    RstBillSummary out;
    out.uuid = text(map, "uuid");
    out.sessionUuid = optText(map, "session_uuid");
    out.orderUuid = optText(map, "order_uuid");
    out.status = text(map, "status");
    out.subtotal = number(map, "subtotal");
    out.discountTotal = number(map, "discount_total");
    out.serviceChargeAmount = number(map, "service_charge_amount");
    out.taxAmount = number(map, "tax_amount");
    out.grandTotal = number(map, "grand_total");
    out.paidTotal = number(map, "paid_total");
    out.tipTotal = number(map, "tip_total");
    // Taken from the map like the other totals, not worked out from grandTotal and paidTotal;
    // nothing here checks that the amounts agree.
    out.remaining = number(map, "remaining");
    out.version = integer(map, "version");
    // The raw kind is stored and is classified only when discountKind() is called. The "NONE"
    // fallback agrees with rstAdjustmentKindOf, which reads both "NONE" and an empty text as none.
    out.discountType = textOr(map, "discount_type", "NONE");
    out.discountValue = number(map, "discount_value");
    out.serviceChargeMode = textOr(map, "service_charge_mode", "NONE");
    out.serviceChargeRemoved = flag(map, "service_charge_removed");
    // Stays optional so that a bill with no chosen customer differs from one charged to a
    // customer, whatever the id.
    out.partyId = J::intOrNull(jsonField(map, "party_id"));
    out.customerName = text(map, "customer_name");
    return out;
}

RstSessionSummary RstSessionSummary::fromJson(const Json &map) {
    RstSessionSummary out;
    out.uuid = text(map, "uuid");
    out.displayNo = integer(map, "display_no");
    out.status = text(map, "status");
    out.guestCount = integer(map, "guest_count");
    out.tableIds = integers(map, "table_ids");
    out.version = integer(map, "version");
    out.alreadyOpen = flag(map, "already_open");
    return out;
}

RstSessionStatus RstSessionStatus::fromJson(const Json &map) {
    // Filled by position, so the order must follow the struct's fields. Both are QString, and a
    // swap would compile without a warning.
    return RstSessionStatus{text(map, "session_uuid"), text(map, "status")};
}

RstSessionTables RstSessionTables::fromJson(const Json &map) {
    return RstSessionTables{text(map, "session_uuid"), integers(map, "table_ids")};
}

RstCreatedOrder RstCreatedOrder::fromJson(const Json &map) {
    RstCreatedOrder out;
    out.orderUuid = text(map, "order_uuid");
    out.displayNumber = integer(map, "display_number");
    out.status = text(map, "status");
    out.version = integer(map, "version");
    out.billUuid = text(map, "bill_uuid");
    return out;
}

RstOrderStatus RstOrderStatus::fromJson(const Json &map) {
    // Also by position: uuid, status, version. Exchanging the first two would go unnoticed by the
    // compiler.
    return RstOrderStatus{text(map, "order_uuid"), text(map, "status"), integer(map, "version")};
}

RstCancelledItem RstCancelledItem::fromJson(const Json &map) {
    RstCancelledItem out;
    out.itemUuid = text(map, "item_uuid");
    out.kitchenStatus = text(map, "kitchen_status");
    // None when no cancellation slip was made, which callers can test without comparing texts.
    out.ticketUuid = optText(map, "ticket_uuid");
    return out;
}

RstRecordedPayment RstRecordedPayment::fromJson(const Json &map) {
    RstRecordedPayment out;
    out.paymentUuid = text(map, "payment_uuid");
    out.change = number(map, "change");
    // `bill` is a plain field here, so a caller cannot tell from it whether the answer really held
    // a bill. RstSessionDetail uses an optional where that difference matters.
    out.bill = RstBillSummary::fromJson(J::map(jsonField(map, "bill")));
    return out;
}

RstPostedBill RstPostedBill::fromJson(const Json &map) {
    RstPostedBill out;
    out.bill = RstBillSummary::fromJson(J::map(jsonField(map, "bill")));
    // Both invoice fields are optional and read independently, so one can be present without the
    // other.
    out.invoiceClientUuid = optText(map, "invoice_client_uuid");
    out.invoiceNumber = optText(map, "invoice_number");
    out.alreadyPosted = flag(map, "already_posted");
    return out;
}

namespace {

// Shared by the reader and the writer below. RstFloorTable::statusKey also depends on it, through
// rstTableStatusText, for the key of each known state.
constexpr std::pair<const char *, RstTableStatus> kTableStatuses[] = {
    {"AVAILABLE", RstTableStatus::available},
    {"RESERVED", RstTableStatus::reserved},
    {"OCCUPIED", RstTableStatus::occupied},
    {"ORDERING", RstTableStatus::ordering},
    {"WAITING_PAYMENT", RstTableStatus::waitingPayment},
    {"CHECKOUT", RstTableStatus::checkout},
    {"CLEANING", RstTableStatus::cleaning},
    {"OUT_OF_SERVICE", RstTableStatus::outOfService}};

}  // namespace

// An empty text gives `other` here; the rule that a table without a status is available belongs to
// RstFloor::fromJson.
RstTableStatus rstTableStatusOf(const QString &text) { return byWire(kTableStatuses, text, RstTableStatus::other); }

QString rstTableStatusText(RstTableStatus status) { return wireOf(kTableStatuses, status); }

RstTableShape rstTableShapeOf(const QString &text) {
    const std::string wire = text.toStdString();
    // Passing a string_view picks the overload from the domain header, which does the matching,
    // and not this QString one. `wire` owns the characters the view points to, so it has to live
    // until that call returns.
    return rstTableShapeOf(std::string_view(wire));
}

RstFloor RstFloor::fromJson(const Json &map) {
    RstFloor out;
    // The area is filled by position: id, name, English name, Hebrew name, kind, layout. Several
    // neighbours have the same type, so a reordering of the struct's fields must be repeated here
    // by hand.
    for (const Json &a : J::mapList(jsonField(map, "areas")))
        out.areas.push_back(RstFloorArea{integer(a, "id"), text(a, "name"), optText(a, "name_en"), optText(a, "name_he"),
                                         text(a, "kind"), text(a, "layout_json")});
    for (const Json &t : J::mapList(jsonField(map, "tables"))) {
        RstFloorTable table;
        table.id = integer(t, "id");
        table.areaId = integer(t, "area_id");
        table.number = text(t, "number");
        table.capacity = integer(t, "capacity");
        table.statusText = text(t, "status");
        // Only an empty text becomes available. An unknown text such as "BLOCKED" becomes `other`,
        // and statusKey() then falls back to the "BLOCKED" kept in statusText.
        table.status = table.statusText.isEmpty() ? RstTableStatus::available : rstTableStatusOf(table.statusText);
        const Json session = J::map(jsonField(t, "session"));
        // Without a session the fields keep their defaults: no uuid, zero guests, zero total, both
        // flags false. A session map that lacks a uuid still fills the other fields, so
        // sessionUuid and guestCount are not bound to each other.
        if (!session.empty()) {
            table.sessionUuid = optText(session, "uuid");
            table.guestCount = integer(session, "guest_count");
            table.total = number(session, "total");
            table.hasReady = flag(session, "has_ready");
            table.inKitchen = flag(session, "in_kitchen");
        }
        const Json reservation = J::map(jsonField(t, "reservation"));
        // Read apart from the session, so one table can carry both a session and a reservation.
        if (!reservation.empty()) {
            table.reservationUuid = optText(reservation, "uuid");
            table.reservationName = text(reservation, "customer_name");
            // The time stays text here, while RstBookedReservation turns the same key into a
            // QDateTime.
            table.reservedAt = text(reservation, "reserved_at");
            table.reservationGuests = integer(reservation, "guest_count");
        }
        table.shape = rstTableShapeOf(text(t, "shape"));
        table.x = number(t, "x");
        table.y = number(t, "y");
        // Width and height are optional, so a table without a drawn size is not mistaken for one
        // of size zero; x, y and rotation are plain numbers.
        table.w = J::doubleOrNull(jsonField(t, "w"));
        table.h = J::doubleOrNull(jsonField(t, "h"));
        table.rotation = number(t, "rotation");
        // The table is moved into the list and must not be read after this, so new fields have to
        // be set above.
        out.tables.push_back(std::move(table));
    }
    return out;
}

RstOrderLine RstOrderLine::fromJson(const Json &map) {
    RstOrderLine out;
    out.uuid = text(map, "uuid");
    out.name = RstLocalText::fromJson(map, "name");
    // Passes 1.0 as its own fallback, so a line without a quantity counts as one portion.
    // RstQrOrderItem reads its quantity without such a fallback.
    out.qty = J::number(jsonField(map, "qty"), 1.0);
    out.unitPrice = number(map, "unit_price");
    out.optionsTotal = number(map, "options_total");
    for (const Json &option : J::mapList(jsonField(map, "options")))
        out.options.push_back(RstItemOption{RstLocalText::fromJson(option, "value_label"), number(option, "price_delta")});
    out.note = text(map, "note");
    out.seat = J::intOrNull(jsonField(map, "seat_no"));
    out.takeaway = flag(map, "takeaway");
    out.kitchenText = text(map, "kitchen_status");
    // The enum comes from the text stored just before it. cancelled() tests the enum, while
    // kitchenText still holds a state that has no row in the table.
    out.kitchen = rstKitchenStatusOf(out.kitchenText);
    out.cancelReason = text(map, "cancel_reason");
    out.paidAmount = number(map, "paid_amount");
    // Optional, unlike a bill's or a session's version, so a caller can see that the line came
    // without one.
    out.version = J::intOrNull(jsonField(map, "version"));
    return out;
}

RstSessionOrder RstSessionOrder::fromJson(const Json &map) {
    RstSessionOrder out;
    out.uuid = text(map, "uuid");
    out.displayNumber = J::intOrNull(jsonField(map, "display_number"));
    out.orderType = text(map, "order_type");
    out.status = text(map, "status");
    // Only the presence of the time matters, and the time itself is dropped. Any value but null
    // counts as sent, even an empty text.
    out.sent = !jsonField(map, "sent_at").is_null();
    out.items = mapsAs<RstOrderLine>(jsonField(map, "items"));
    return out;
}

RstBillPayment RstBillPayment::fromJson(const Json &map) {
    RstBillPayment out;
    out.uuid = text(map, "uuid");
    out.method = text(map, "method");
    out.amount = number(map, "amount");
    out.tip = number(map, "tip_amount");
    out.reference = text(map, "reference_no");
    // The raw status text is not kept: an unknown one becomes `other`, and confirmed() is then
    // false, so such a payment is not taken for a confirmed one.
    out.status = rstPaymentStatusOf(text(map, "status"));
    return out;
}

RstSessionDetail RstSessionDetail::fromJson(const Json &map) {
    RstSessionDetail out;
    const Json session = J::map(jsonField(map, "session"));
    // An empty session map counts as no session, which is the case for a counter order's detail.
    out.hasSession = !session.empty();
    // Runs even without a session, leaving a summary with nothing in it, so callers should look at
    // hasSession before they use `session`.
    out.session = RstSessionSummary::fromJson(session);
    out.orders = mapsAs<RstSessionOrder>(jsonField(map, "orders"));
    const Json &bill = jsonField(map, "bill");
    // The test is for the type, not for content: an empty map {} still gives a bill, whereas an
    // empty session map above counts as none. Any other value leaves `bill` unset.
    if (bill.is_object()) out.bill = RstBillSummary::fromJson(bill);
    out.payments = mapsAs<RstBillPayment>(jsonField(map, "payments"));
    return out;
}

RstCounterOrder RstCounterOrder::fromJson(const Json &map) {
    RstCounterOrder out;
    out.uuid = text(map, "uuid");
    out.displayNumber = integer(map, "display_number");
    out.orderType = text(map, "order_type");
    out.status = text(map, "status");
    out.paid = flag(map, "paid");
    out.total = number(map, "total");
    return out;
}

RstSeatedReservation RstSeatedReservation::fromJson(const Json &map) {
    // By position, reservation first and session second; both are QString, so the compiler would
    // not catch a swap.
    return RstSeatedReservation{text(map, "reservation_uuid"), text(map, "session_uuid")};
}

RstReservationStatus rstReservationStatusOf(const QString &text) {
    static const std::pair<const char *, RstReservationStatus> kStatuses[] = {
        {"PENDING", RstReservationStatus::pending},     {"CONFIRMED", RstReservationStatus::confirmed},
        {"SEATED", RstReservationStatus::seated},       {"COMPLETED", RstReservationStatus::completed},
        {"CANCELLED", RstReservationStatus::cancelled}, {"NO_SHOW", RstReservationStatus::noShow}};
    return byWire(kStatuses, text, RstReservationStatus::other);
}

RstOutboxStatus rstOutboxStatusOf(const QString &text) {
    static const std::pair<const char *, RstOutboxStatus> kStatuses[] = {
        {"PENDING", RstOutboxStatus::pending}, {"SENDING", RstOutboxStatus::sending},
        {"ACKED", RstOutboxStatus::acked},     {"ERROR", RstOutboxStatus::error}};
    return byWire(kStatuses, text, RstOutboxStatus::other);
}

RstOutboxKind rstOutboxKindOf(const QString &text) {
    static const std::pair<const char *, RstOutboxKind> kKinds[] = {
        {"INVOICE", RstOutboxKind::invoice}, {"EVENT", RstOutboxKind::event},
        {"RECEIPT", RstOutboxKind::receipt}, {"QR_ACK", RstOutboxKind::qrAck},
        {"AVAILABILITY", RstOutboxKind::availability}};
    return byWire(kKinds, text, RstOutboxKind::other);
}

RstBookedReservation RstBookedReservation::fromJson(const Json &map) {
    RstBookedReservation out;
    out.uuid = text(map, "uuid");
    out.version = J::intOrNull(jsonField(map, "version"));
    out.customerName = text(map, "customer_name");
    out.phone = text(map, "phone");
    // None when the value cannot be read as a date, so callers have to test it before sorting or
    // formatting by time.
    out.reservedAt = J::dateOrNull(jsonField(map, "reserved_at"));
    out.guestCount = integer(map, "guest_count");
    out.tableId = J::intOrNull(jsonField(map, "table_id"));
    out.note = text(map, "note");
    out.statusText = text(map, "status");
    // open() rests on this value: a status without a row becomes `other` and the reservation does
    // not count as open, though statusText still shows what the hub wrote.
    out.status = rstReservationStatusOf(out.statusText);
    return out;
}

std::vector<RstBookedReservation> RstBookedReservation::listOf(const Json &answer) {
    return mapsAs<RstBookedReservation>(answer);
}

namespace {

// The order of the rows is part of the logic, because rstNextDeliveryStage takes the row below as
// the next stage. A new stage must be inserted at its place in the sequence, not appended. The
// wire text "NEW" reads as `received`.
constexpr std::pair<const char *, RstDeliveryStage> kDeliveryStages[] = {
    {"NEW", RstDeliveryStage::received},
    {"CONFIRMED", RstDeliveryStage::confirmed},
    {"PREPARING", RstDeliveryStage::preparing},
    {"READY_FOR_DELIVERY", RstDeliveryStage::readyForDelivery},
    {"ASSIGNED", RstDeliveryStage::assigned},
    {"OUT_FOR_DELIVERY", RstDeliveryStage::outForDelivery},
    {"DELIVERED", RstDeliveryStage::delivered}};

}  // namespace

RstDeliveryStage rstDeliveryStageOf(const QString &text) { return byWire(kDeliveryStages, text, RstDeliveryStage::other); }

QString rstDeliveryStageText(RstDeliveryStage stage) { return wireOf(kDeliveryStages, stage); }

std::optional<RstDeliveryStage> rstNextDeliveryStage(RstDeliveryStage stage) {
    const std::size_t count = std::size(kDeliveryStages);
    // Stops one row early so that i + 1 stays inside the table. With seven rows i runs from 0 to
    // 5: `assigned` matches at 4 and gives row 5, `outForDelivery`. `delivered` sits in row 6 and
    // is not compared, so it ends in nullopt, as does `other`, which has no row.
    for (std::size_t i = 0; i + 1 < count; ++i)
        if (kDeliveryStages[i].second == stage) return kDeliveryStages[i + 1].second;
    return std::nullopt;
}

RstOpenDelivery RstOpenDelivery::fromJson(const Json &map) {
    RstOpenDelivery out;
    out.orderUuid = text(map, "order_uuid");
    out.displayNumber = text(map, "display_number");
    out.customerName = text(map, "customer_name");
    out.customerMobile = text(map, "customer_mobile");
    out.address = text(map, "address");
    // Only whether a driver is named is kept; the id itself is dropped.
    out.hasDriver = !text(map, "driver_id").isEmpty();
    out.stageText = text(map, "delivery_status");
    out.stage = rstDeliveryStageOf(out.stageText);
    return out;
}

std::vector<RstOpenDelivery> RstOpenDelivery::listOf(const Json &answer) { return mapsAs<RstOpenDelivery>(answer); }

QString RstLocalText::in(const QString &language) const {
    // Any language but "en" and "he" leaves `own` empty and so gives the Arabic. Trimming comes
    // before the test, so a form of blanks alone also falls back. With en " Tea " the answer for
    // "en" is "Tea", while the Arabic is returned with its blanks as written.
    const QString own = language == QLatin1String("en") ? en.trimmed() : language == QLatin1String("he") ? he.trimmed() : QString();
    return own.isEmpty() ? ar : own;
}

RstLocalText RstLocalText::fromJson(const Json &map, const char *key) {
    const std::string base(key);
    // For the key "name" this reads "name", "name_en" and "name_he", in the field order ar, en,
    // he. Each joined key is a temporary that lives until the whole expression ends, so its
    // c_str() stays valid during the call to text().
    return RstLocalText{text(map, key), text(map, (base + "_en").c_str()), text(map, (base + "_he").c_str())};
}

RstQrRequestKind rstQrRequestKindOf(const QString &text) {
    static const std::pair<const char *, RstQrRequestKind> kKinds[] = {{"ORDER", RstQrRequestKind::order},
                                                                       {"CALL_WAITER", RstQrRequestKind::callWaiter},
                                                                       {"REQUEST_BILL", RstQrRequestKind::requestBill}};
    // The empty text has no row and would otherwise become `other`. This rule also reaches
    // RstLiveQrRequest, where isOrder() has to test the text as well.
    return text.isEmpty() ? RstQrRequestKind::order : byWire(kKinds, text, RstQrRequestKind::other);
}

RstQrRequestStatus rstQrRequestStatusOf(const QString &text) {
    static const std::pair<const char *, RstQrRequestStatus> kStatuses[] = {
        {"SUBMITTED", RstQrRequestStatus::submitted}, {"DELIVERED_TO_POS", RstQrRequestStatus::deliveredToPos},
        {"ACCEPTED", RstQrRequestStatus::accepted},   {"REJECTED", RstQrRequestStatus::rejected},
        {"EXPIRED", RstQrRequestStatus::expired}};
    return byWire(kStatuses, text, RstQrRequestStatus::other);
}

RstQrOrderItem RstQrOrderItem::fromJson(const Json &map) {
    RstQrOrderItem out;
    out.id = integer(map, "id");
    out.name = RstLocalText::fromJson(map, "name");
    out.qty = number(map, "qty");
    for (const Json &option : J::mapList(jsonField(map, "options"))) out.options.push_back(RstLocalText::fromJson(option, "value_label"));
    out.note = text(map, "note");
    return out;
}

RstPendingQrRequest RstPendingQrRequest::fromJson(const Json &map) {
    RstPendingQrRequest out;
    out.uuid = text(map, "uuid");
    out.kindText = text(map, "kind");
    // Filled in before the kind is derived, so that kindText and kind agree and a request naming
    // no kind carries "ORDER" as its key.
    if (out.kindText.isEmpty()) out.kindText = QStringLiteral("ORDER");
    out.kind = rstQrRequestKindOf(out.kindText);
    out.table = text(map, "table_number");
    // Falls back to the table's id, so the text may be an id rather than the number guests see,
    // and nothing in the result marks which of the two it is.
    if (out.table.isEmpty()) out.table = text(map, "table_id");
    out.note = text(map, "note");
    out.receivedAt = J::dateOrNull(jsonField(map, "received_at"));
    out.items = mapsAs<RstQrOrderItem>(jsonField(map, "items"));
    return out;
}

std::vector<RstPendingQrRequest> RstPendingQrRequest::listOf(const Json &answer) { return mapsAs<RstPendingQrRequest>(answer); }

namespace {

// "NONE" is a known state with its own value and is not the same as `other`, which stands for a
// text missing from this table. "NEW" reads as `received`, and `received` is written back as
// "NEW".
constexpr std::pair<const char *, RstKitchenStatus> kKitchenStatuses[] = {
    {"PENDING", RstKitchenStatus::pending},     {"NONE", RstKitchenStatus::none},
    {"NEW", RstKitchenStatus::received},        {"SENT", RstKitchenStatus::sent},
    {"PREPARING", RstKitchenStatus::preparing}, {"READY", RstKitchenStatus::ready},
    {"SERVED", RstKitchenStatus::served},       {"CANCELLED", RstKitchenStatus::cancelled}};

// A number of a list as text: a text as it is, an integer in digits; none for anything else.
std::optional<QString> numberText(const Json &value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    // Fractions and booleans fall through to nullopt: 12 gives "12", while 12.5 and true give
    // none.
    if (value.is_number_integer()) return QString::number(value.get<std::int64_t>());
    return std::nullopt;
}

}  // namespace

RstKitchenStatus rstKitchenStatusOf(const QString &text) { return byWire(kKitchenStatuses, text, RstKitchenStatus::other); }

QString rstKitchenStatusText(RstKitchenStatus status) { return wireOf(kKitchenStatuses, status); }

RstTicketItem RstTicketItem::fromJson(const Json &map) {
    RstTicketItem out;
    out.uuid = text(map, "uuid");
    out.name = RstLocalText::fromJson(map, "name");
    // An absent key leaves the struct's default of 1. A key that is present, even with null, goes
    // through number() instead and replaces that 1.
    if (map.contains("qty")) out.qty = number(map, "qty");
    out.takeaway = flag(map, "takeaway");
    for (const Json &option : J::mapList(jsonField(map, "options"))) out.options.push_back(RstLocalText::fromJson(option, "value_label"));
    out.note = text(map, "note");
    out.seat = text(map, "seat_no");
    out.statusText = text(map, "kitchen_status");
    out.status = rstKitchenStatusOf(out.statusText);
    return out;
}

RstOpenTicket RstOpenTicket::fromJson(const Json &map) {
    // A ticket's "NEW" means a new order, unrelated to the "NEW" of the kitchen states. The raw
    // kind is not stored, so an unknown one can only be seen as `other`.
    static const std::pair<const char *, RstTicketKind> kKinds[] = {{"NEW", RstTicketKind::order},
                                                                    {"ADDITION", RstTicketKind::addition}};
    RstOpenTicket out;
    out.uuid = text(map, "uuid");
    out.kind = byWire(kKinds, text(map, "kind"), RstTicketKind::other);
    const Json &tables = jsonField(map, "table_numbers");
    if (tables.is_array())
        for (const Json &number : tables)
            if (const std::optional<QString> shown = numberText(number)) out.tableNumbers << *shown;
    out.displayNumber = text(map, "display_number");
    out.createdAt = J::dateOrNull(jsonField(map, "created_at"));
    out.orderNote = text(map, "order_note");
    out.items = mapsAs<RstTicketItem>(jsonField(map, "items"));
    return out;
}

RstPrintTicket RstPrintTicket::fromJson(const Json &map) {
    RstPrintTicket out;
    // Returns before any key is looked up, so anything but a map gives no numbers, no tables, no
    // item count and no cancellation.
    if (!map.is_object()) return out;
    // Separates a null value, which gives none, from any other value, which asString turns into
    // text. It holds `map` by reference and is used only inside this call.
    const auto shown = [&map](const char *key) -> std::optional<QString> {
        const Json &value = jsonField(map, key);
        if (value.is_null()) return std::nullopt;
        return QString::fromStdString(asString(value, ""));
    };
    out.ticketNo = shown("ticket_no");
    out.displayNumber = shown("display_number");
    out.cancellation = text(map, "kind") == QLatin1String("CANCEL");
    const Json &tables = jsonField(map, "table_numbers");
    if (tables.is_array())
        for (const Json &number : tables) out.tableNumbers << QString::fromStdString(asString(number, ""));
    const Json &items = jsonField(map, "items");
    // Counts the entries of the array whatever their type. An empty array gives 0, while a missing
    // list leaves the count unset.
    if (items.is_array()) out.itemCount = items.size();
    return out;
}

std::vector<RstOpenTicket> RstOpenTicket::listOf(const Json &answer) { return mapsAs<RstOpenTicket>(answer); }

std::optional<QString> rstCloudTimeOf(const Json &value) {
    if (value.is_null()) return std::nullopt;
    // A text is taken as it is because dump() would put quotes around it; other values get their
    // JSON form, so the number 1700000000 becomes "1700000000". Nothing is parsed, and the result
    // need not be a valid time.
    return QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump());
}

QString RstLiveBill::label() const {
    // Trimming serves only the test for blank; the label is returned with its blanks as written.
    if (!tableLabel.trimmed().isEmpty()) return tableLabel;
    if (!displayNumber.isEmpty()) return QLatin1Char('#') + displayNumber;
    // The last resort: a uuid "a1b2-c3d4" gives "a1b2", one without a "-" is returned whole, and
    // an empty one gives an empty label.
    return uuid.section(QLatin1Char('-'), 0, 0);
}

RstLiveBill RstLiveBill::fromJson(const Json &map) {
    RstLiveBill out;
    out.uuid = text(map, "uuid");
    out.tableLabel = text(map, "table_label");
    out.displayNumber = text(map, "display_number");
    if (out.displayNumber.isEmpty()) out.displayNumber = text(map, "display_no");
    out.orderType = text(map, "order_type");
    out.status = text(map, "status");
    out.guestCount = text(map, "guest_count");
    out.grandTotal = number(map, "grand_total");
    out.paidTotal = number(map, "paid_total");
    const Json &opened = jsonField(map, "opened_at");
    // The fallback depends on null alone: an "opened_at" that holds an empty text is kept and
    // "updated_at" is not used. With both null the time is none.
    out.openedAt = rstCloudTimeOf(opened.is_null() ? jsonField(map, "updated_at") : opened);
    out.postFailedAt = rstCloudTimeOf(jsonField(map, "post_failed_at"));
    out.postError = text(map, "post_error");
    out.postErrorCode = text(map, "post_error_code");
    return out;
}

std::vector<RstLiveBill> RstLiveBill::listOf(const Json &answer) { return mapsAs<RstLiveBill>(answer); }

RstLiveQrRequest RstLiveQrRequest::fromJson(const Json &map) {
    RstLiveQrRequest out;
    out.tableNumber = text(map, "table_number");
    out.kindText = text(map, "kind");
    // A request that names no kind becomes `order` here while kindText stays empty. isOrder()
    // therefore tests both; testing the enum alone would count such a row as an order.
    out.kind = rstQrRequestKindOf(out.kindText);
    out.statusText = text(map, "status");
    // pending() is derived from this, so a status without a row does not count as waiting for the
    // till.
    out.status = rstQrRequestStatusOf(out.statusText);
    out.itemsCount = text(map, "items_count");
    out.estTotal = number(map, "est_total");
    out.submittedAt = rstCloudTimeOf(jsonField(map, "submitted_at"));
    out.rejectReason = text(map, "reject_reason");
    return out;
}

std::vector<RstLiveQrRequest> RstLiveQrRequest::listOf(const Json &answer) { return mapsAs<RstLiveQrRequest>(answer); }

RstPairedDevice RstPairedDevice::fromJson(const Json &map) {
    RstPairedDevice out;
    out.uuid = text(map, "device_uuid");
    out.name = text(map, "name");
    out.platform = text(map, "platform");
    const QString role = text(map, "device_role");
    // An empty role must not overwrite the struct's "pos". This has to come before the next line,
    // which derives the enum from roleText: no role gives "pos" and RstDeviceRole::pos, while an
    // unknown "printer" gives `other` and keeps "printer".
    if (!role.isEmpty()) out.roleText = role;
    out.role = rstDeviceRoleOf(out.roleText);
    // Any value but null marks the device as revoked, and the time itself is not kept.
    out.revoked = !jsonField(map, "revoked_at").is_null();
    out.pairedVia = rstPairingWayOf(text(map, "paired_via"));
    out.lastSeenAt = text(map, "last_seen_at");
    return out;
}

std::vector<RstPairedDevice> RstPairedDevice::listOf(const Json &answer) { return mapsAs<RstPairedDevice>(answer); }

RstQrLinks RstQrLinks::fromJson(const Json &map) {
    RstQrLinks out;
    out.hubOnline = flag(map, "hub_online");
    // The link is filled by position: table id, number, area id, paused, url. The two ids share a
    // type, as do the two texts, so a mix-up would still compile.
    for (const Json &table : J::mapList(jsonField(map, "tables")))
        out.tables.push_back(RstQrLink{integer(table, "table_id"), text(table, "number"), integer(table, "area_id"),
                                       flag(table, "is_paused"), text(table, "url")});
    return out;
}

RstPriceList RstPriceList::fromJson(const Json &map) {
    RstPriceList out;
    // A list without an id gets 0, so 0 has to be read as "no id". RstSetupArea keeps an optional
    // for the same case.
    out.id = J::intOrNull(jsonField(map, "id")).value_or(0);
    out.name = text(map, "name");
    // Any other type, or none at all, leaves `sales` false.
    out.sales = text(map, "type") == QLatin1String("sales");
    out.active = flag(map, "is_active");
    return out;
}

std::vector<RstPriceList> RstPriceList::listOf(const Json &answer) { return mapsAs<RstPriceList>(answer); }

RstSetupArea RstSetupArea::fromJson(const Json &map) {
    RstSetupArea out;
    out.id = J::intOrNull(jsonField(map, "id"));
    out.name = RstLocalText::fromJson(map, "name");
    out.sort = integer(map, "sort");
    // Passes true as the fallback, so an area is in use unless its row says otherwise;
    // RstPriceList reads the same key without that fallback.
    out.active = J::boolean(jsonField(map, "is_active"), true);
    // No filter is applied here: only activeTables below leaves out the tables not in use, so a
    // reader of `row` must not expect its tables to be filtered.
    out.row = J::map(map);
    for (const Json &table : J::mapList(jsonField(map, "tables")))
        if (J::boolean(jsonField(table, "is_active"), true)) out.activeTables.push_back(table);
    return out;
}

std::vector<RstSetupArea> RstSetupArea::listOf(const Json &answer) { return mapsAs<RstSetupArea>(answer); }

RstItemGroup RstItemGroup::fromJson(const Json &map) { return RstItemGroup{integer(map, "id"), RstLocalText::fromJson(map, "name")}; }

std::vector<RstItemGroup> RstItemGroup::listOf(const Json &answer) { return mapsAs<RstItemGroup>(answer); }

}  // namespace kelu

// The typed results of the gateway's commands and reads that screens use, each read leniently
// from the result map the hub answers (a missing value takes its default).
#pragma once

#include "restaurant/domain/rst_table_shape.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace kelu {

// A text the hub keeps in Arabic with its English and Hebrew forms (empty when it has none).
struct RstLocalText {
    QString ar;
    QString en;
    QString he;

    bool operator==(const RstLocalText &) const = default;
    // The language's own form ("en", "he"), trimmed, when it has one; else the Arabic as written.
    QString in(const QString &language) const;
    // The text of `key` in a map, with its forms under `key` + "_en" and "_he".
    static RstLocalText fromJson(const nlohmann::ordered_json &map, const char *key);
};

// A dish's state in the kitchen as the hub keeps it; `other` for a text this program does not know.
enum class RstKitchenStatus { pending, none, received, sent, preparing, ready, served, cancelled, other };
// The state of its wire text ("PREPARING"), `other` for any other text; and a state's wire text
// ("" for `other`).
RstKitchenStatus rstKitchenStatusOf(const QString &text);
QString rstKitchenStatusText(RstKitchenStatus status);

// A bill's state as the hub keeps it; `other` for a text this program does not know.
enum class RstBillState { draft, unposted, posting, posted, voided, cancelled, other };
// The state of its wire text ("UNPOSTED"), exactly; `other` for any other text.
RstBillState rstBillStateOf(const QString &text);

// A table session's state as the hub keeps it; `other` for a text this program does not know.
enum class RstSessionState { open, ordering, waitingPayment, checkout, closed, cancelled, merged, other };
// The state of its wire text ("WAITING_PAYMENT"), exactly; `other` for any other text.
RstSessionState rstSessionStateOf(const QString &text);

// An order's state as the hub derives it from its items; `other` for a text this program does not
// know.
enum class RstOrderState { confirmed, sentToKitchen, preparing, partiallyReady, ready, completed, cancelled, other };
// The state of its wire text ("PARTIALLY_READY"), exactly; `other` for any other text.
RstOrderState rstOrderStateOf(const QString &text);

// What an order is: served at a table, sold at the counter, taken away or delivered; `other` for a
// text this program does not know.
enum class RstOrderType { dineIn, counter, takeaway, delivery, other };
// The type of its wire text ("DINE_IN"), exactly; `other` for any other text.
RstOrderType rstOrderTypeOf(const QString &text);

// A staff member's role at the restaurant ("pos_role"); `other` for a text this program does not
// know.
enum class RstStaffRole { manager, cashier, waiter, kitchen, other };
// The role of its wire text ("MANAGER"), exactly; `other` for any other text.
RstStaffRole rstStaffRoleOf(const QString &text);

// How a LAN device was paired ("paired_via"): by a code at the hub or through the cloud's
// enrolment; `other` for a text this program does not know.
enum class RstPairingWay { code, cloud, other };
// The way of its wire text ("CODE"), exactly; `other` for any other text.
RstPairingWay rstPairingWayOf(const QString &text);

// What a LAN device does at the restaurant ("device_role"): a second till, a waiter's station, a
// kitchen display or the queue's screen; `other` for a text this program does not know.
enum class RstDeviceRole { pos, waiter, kds, queueDisplay, other };
// The role of its wire text ("queue_display"), exactly; `other` for any other text.
RstDeviceRole rstDeviceRoleOf(const QString &text);

// Where a kitchen station's tickets go ("output"): to a kitchen display, to its printer or to
// both; `other` for a text this program does not know.
enum class RstStationOutput { kds, printer, both, other };
// The output of its wire text ("KDS"), exactly; `other` for any other text.
RstStationOutput rstStationOutputOf(const QString &text);

// What a change notice of the hub tells (its "type"); `other` for a type no screen follows.
enum class RstEventType {
    hubConnected,
    qrRequestReceived,
    qrRequestResolved,
    qrPaymentReceived,
    waiterCalled,
    reservationCreated,
    reservationUpdated,
    kitchenItemPreparing,
    kitchenItemReady,
    kitchenItemReopened,
    other
};
// The type of its wire text ("WAITER_CALLED"), exactly; `other` for any other text.
RstEventType rstEventTypeOf(const QString &text);
// Whether the notice concerns what guests sent from their tables (a QR request, its payment or
// a call for the waiter).
bool rstEventFromGuests(RstEventType type);

// How a bill's discount or service charge is reckoned: none, a percentage or a fixed amount;
// `other` for a text this program does not know.
enum class RstAdjustmentKind { none, percent, fixed, other };
// The kind of its wire text ("PERCENT"), exactly; an empty text is none, any other unknown one
// `other`.
RstAdjustmentKind rstAdjustmentKindOf(const QString &text);

// A bill's state and totals.
struct RstBillSummary {
    QString uuid;
    std::optional<QString> sessionUuid;
    std::optional<QString> orderUuid;
    QString status; // "UNPOSTED", "POSTING", "POSTED"
    // The bill's own discount and its service charge as the hub wrote their kinds ("NONE" when
    // the hub gave none).
    QString discountType = QStringLiteral("NONE");
    double discountValue = 0;
    QString serviceChargeMode = QStringLiteral("NONE");
    bool serviceChargeRemoved = false;
    // The customer the bill is charged to, when one was chosen.
    std::optional<std::int64_t> partyId;
    QString customerName;
    double subtotal = 0;
    double discountTotal = 0;
    double serviceChargeAmount = 0;
    double taxAmount = 0;
    double grandTotal = 0;
    double paidTotal = 0;
    double tipTotal = 0;
    double remaining = 0;
    std::int64_t version = 0;

    RstBillState state() const { return rstBillStateOf(status); }
    RstAdjustmentKind discountKind() const { return rstAdjustmentKindOf(discountType); }
    RstAdjustmentKind serviceChargeKind() const { return rstAdjustmentKindOf(serviceChargeMode); }
    static RstBillSummary fromJson(const nlohmann::ordered_json &map);
};

// A table session as OPEN_SESSION and the session detail give it.
struct RstSessionSummary {
    QString uuid;
    std::int64_t displayNo = 0;
    QString status;
    std::int64_t guestCount = 0;
    std::vector<std::int64_t> tableIds;
    std::int64_t version = 0;
    // OPEN_SESSION only: the table already had this session open.
    bool alreadyOpen = false;

    RstSessionState state() const { return rstSessionStateOf(status); }
    static RstSessionSummary fromJson(const nlohmann::ordered_json &map);
};

// The new state of a session (CANCEL_SESSION, REQUEST_BILL, CANCEL_CHECKOUT).
struct RstSessionStatus {
    QString sessionUuid;
    QString status;

    static RstSessionStatus fromJson(const nlohmann::ordered_json &map);
};

// The tables of a session after TRANSFER_TABLE.
struct RstSessionTables {
    QString sessionUuid;
    std::vector<std::int64_t> tableIds;

    static RstSessionTables fromJson(const nlohmann::ordered_json &map);
};

// CREATE_ORDER's new order.
struct RstCreatedOrder {
    QString orderUuid;
    std::int64_t displayNumber = 0;
    QString status;
    std::int64_t version = 0;
    QString billUuid;

    static RstCreatedOrder fromJson(const nlohmann::ordered_json &map);
};

// The new state of an order (SEND_ORDER_TO_KITCHEN).
struct RstOrderStatus {
    QString orderUuid;
    QString status;
    std::int64_t version = 0;

    static RstOrderStatus fromJson(const nlohmann::ordered_json &map);
};

// CANCEL_ORDER_ITEM's item: its kitchen state and the cancellation slip, when one was made.
struct RstCancelledItem {
    QString itemUuid;
    QString kitchenStatus;
    std::optional<QString> ticketUuid;

    static RstCancelledItem fromJson(const nlohmann::ordered_json &map);
};

// RECORD_PAYMENT's payment, the change to give back and the bill after it.
struct RstRecordedPayment {
    QString paymentUuid;
    double change = 0;
    RstBillSummary bill;

    static RstRecordedPayment fromJson(const nlohmann::ordered_json &map);
};

// COMPLETE_CHECKOUT's posted bill and its invoice.
struct RstPostedBill {
    RstBillSummary bill;
    std::optional<QString> invoiceClientUuid;
    std::optional<QString> invoiceNumber;
    bool alreadyPosted = false;

    static RstPostedBill fromJson(const nlohmann::ordered_json &map);
};

// A table's state on the floor as the hub derives it; `other` for a text this program does not
// know.
enum class RstTableStatus { available, reserved, occupied, ordering, waitingPayment, checkout, cleaning, outOfService, other };
// The state of its wire text ("WAITING_PAYMENT"), exactly (`other` for any other text, an empty
// one too); and a state's wire text ("" for `other`).
RstTableStatus rstTableStatusOf(const QString &text);
QString rstTableStatusText(RstTableStatus status);

// The shape of a table's wire text (restaurant/domain/rst_table_shape.h).
RstTableShape rstTableShapeOf(const QString &text);

// The floor: its areas and the live state of every table.
struct RstFloorArea {
    std::int64_t id = 0;
    QString name;
    std::optional<QString> nameEn;
    std::optional<QString> nameHe;
    QString kind;
    // The area's drawn layout as JSON text ("{}" when it has none).
    QString layoutJson;
};
struct RstFloorTable {
    std::int64_t id = 0;
    std::int64_t areaId = 0;
    QString number;
    std::int64_t capacity = 0;
    // The derived table status (a table the hub gives none is available), and its text as the hub
    // wrote it.
    RstTableStatus status = RstTableStatus::available;
    QString statusText;
    // The open session on the table, when there is one.
    std::optional<QString> sessionUuid;
    std::int64_t guestCount = 0;
    double total = 0;
    bool hasReady = false;
    bool inKitchen = false;
    // The reservation due on the table, when there is one.
    std::optional<QString> reservationUuid;
    QString reservationName;
    QString reservedAt; // ISO-8601 text as the hub gave it
    std::int64_t reservationGuests = 0;
    // Where the table stands on its area's layout; a missing size is none.
    RstTableShape shape = RstTableShape::rect;
    double x = 0;
    double y = 0;
    std::optional<double> w;
    std::optional<double> h;
    double rotation = 0;

    // Whether guests sit at the table and are being served (seated or ordering).
    bool busy() const { return status == RstTableStatus::occupied || status == RstTableStatus::ordering; }
    // The key of the status's words: a known state's wire text, else the text as the hub wrote it.
    QString statusKey() const { return status == RstTableStatus::other ? statusText : rstTableStatusText(status); }
};
struct RstFloor {
    std::vector<RstFloorArea> areas;
    std::vector<RstFloorTable> tables;

    static RstFloor fromJson(const nlohmann::ordered_json &map);
};

// One option chosen on an order's item: its label and what it adds to the item's price.
struct RstItemOption {
    RstLocalText label;
    double priceDelta = 0;
};

// One item of an order as the session detail gives it.
struct RstOrderLine {
    QString uuid;
    RstLocalText name;
    // A missing quantity is one.
    double qty = 1;
    double unitPrice = 0;
    double optionsTotal = 0;
    std::vector<RstItemOption> options;
    QString note;
    std::optional<std::int64_t> seat;
    bool takeaway = false;
    RstKitchenStatus kitchen = RstKitchenStatus::other;
    // The kitchen state as the hub wrote it (the key of its words).
    QString kitchenText;
    QString cancelReason;
    double paidAmount = 0;
    std::optional<std::int64_t> version;

    bool cancelled() const { return kitchen == RstKitchenStatus::cancelled; }
    static RstOrderLine fromJson(const nlohmann::ordered_json &map);
};

// One order of a session, or a counter order, with its items in the hub's order.
struct RstSessionOrder {
    QString uuid;
    std::optional<std::int64_t> displayNumber;
    QString orderType;
    QString status;
    // The order went to the kitchen (the hub gave it a "sent_at").
    bool sent = false;
    std::vector<RstOrderLine> items;

    RstOrderState state() const { return rstOrderStateOf(status); }
    RstOrderType type() const { return rstOrderTypeOf(orderType); }
    static RstSessionOrder fromJson(const nlohmann::ordered_json &map);
};

// A payment's state as the hub keeps it; `other` for a text this program does not know.
enum class RstPaymentStatus { confirmed, voided, other };
// The state of its wire text ("VOIDED"), exactly; `other` for any other text.
RstPaymentStatus rstPaymentStatusOf(const QString &text);

// How a payment is made ("method"): in cash or by card; `other` for a text this program does not
// know.
enum class RstPaymentMethod { cash, card, other };
// The method of its wire text ("card"), exactly; `other` for any other text; and a method's wire
// text ("" for `other`).
RstPaymentMethod rstPaymentMethodOf(const QString &text);
QString rstPaymentMethodText(RstPaymentMethod method);

// One payment of a bill.
struct RstBillPayment {
    QString uuid;
    // The method as the hub wrote it ("cash", "card"; the key of its words).
    QString method;
    double amount = 0;
    double tip = 0;
    QString reference;
    RstPaymentStatus status = RstPaymentStatus::other;

    bool confirmed() const { return status == RstPaymentStatus::confirmed; }
    static RstBillPayment fromJson(const nlohmann::ordered_json &map);
};

// One table session with its orders, its bill and payments.
struct RstSessionDetail {
    RstSessionSummary session;
    std::vector<RstSessionOrder> orders;
    std::optional<RstBillSummary> bill;
    std::vector<RstBillPayment> payments;
    // False for a counter order's detail, which has no session block.
    bool hasSession = false;

    static RstSessionDetail fromJson(const nlohmann::ordered_json &map);
};

// One open order without a table (counter, takeaway or delivery).
struct RstCounterOrder {
    QString uuid;
    std::int64_t displayNumber = 0;
    QString orderType;
    QString status;
    // No bill of the order is left open.
    bool paid = false;
    // The open bill's grand total.
    double total = 0;

    RstOrderState state() const { return rstOrderStateOf(status); }
    RstOrderType type() const { return rstOrderTypeOf(orderType); }
    static RstCounterOrder fromJson(const nlohmann::ordered_json &map);
};

// SEAT_RESERVATION's session.
struct RstSeatedReservation {
    QString reservationUuid;
    QString sessionUuid;

    static RstSeatedReservation fromJson(const nlohmann::ordered_json &map);
};

// A reservation's status as the hub keeps it; `other` for a text this program does not know.
enum class RstReservationStatus { pending, confirmed, seated, completed, cancelled, noShow, other };
// The status of its wire text ("NO_SHOW"), `other` for any other text.
RstReservationStatus rstReservationStatusOf(const QString &text);

// One reservation of a day's list (the gateway's reservationsOn).
struct RstBookedReservation {
    QString uuid;
    std::optional<std::int64_t> version;
    QString customerName;
    QString phone;
    std::optional<QDateTime> reservedAt;
    std::int64_t guestCount = 0;
    std::optional<std::int64_t> tableId;
    QString note;
    RstReservationStatus status = RstReservationStatus::other;
    // The status as the hub wrote it (the key of its words).
    QString statusText;

    // Still to come: the guests may be seated and the reservation changed.
    bool open() const { return status == RstReservationStatus::pending || status == RstReservationStatus::confirmed; }

    static RstBookedReservation fromJson(const nlohmann::ordered_json &map);
    // The maps of a list answer, in its order (what is no map is left out).
    static std::vector<RstBookedReservation> listOf(const nlohmann::ordered_json &answer);
};

// A delivery order's stage, in the order it passes them; `other` for a text this program does not
// know.
enum class RstDeliveryStage { received, confirmed, preparing, readyForDelivery, assigned, outForDelivery, delivered, other };
// The stage of its wire text ("OUT_FOR_DELIVERY"), `other` for any other text; and a stage's wire
// text ("" for `other`).
RstDeliveryStage rstDeliveryStageOf(const QString &text);
QString rstDeliveryStageText(RstDeliveryStage stage);
// The stage after this one; none after the last and for `other`.
std::optional<RstDeliveryStage> rstNextDeliveryStage(RstDeliveryStage stage);

// One open delivery order (the gateway's openDeliveries).
struct RstOpenDelivery {
    QString orderUuid;
    // The order's number as the hub wrote it.
    QString displayNumber;
    QString customerName;
    QString customerMobile;
    QString address;
    bool hasDriver = false;
    RstDeliveryStage stage = RstDeliveryStage::other;
    // The stage as the hub wrote it (the key of its words).
    QString stageText;

    static RstOpenDelivery fromJson(const nlohmann::ordered_json &map);
    // The maps of a list answer, in its order (what is no map is left out).
    static std::vector<RstOpenDelivery> listOf(const nlohmann::ordered_json &answer);
};

// What a guest sent from a table's QR page: an order, or a call for the waiter or for the bill;
// `other` for a kind this program does not know.
enum class RstQrRequestKind { order, callWaiter, requestBill, other };
// The kind of its wire text ("CALL_WAITER"); a request that names none is an order.
RstQrRequestKind rstQrRequestKindOf(const QString &text);

// A guest's QR request's state as the cloud keeps it: waiting for the till, handed to it, then
// accepted, rejected or expired; `other` for a text this program does not know.
enum class RstQrRequestStatus { submitted, deliveredToPos, accepted, rejected, expired, other };
// The state of its wire text ("DELIVERED_TO_POS"), exactly; `other` for any other text.
RstQrRequestStatus rstQrRequestStatusOf(const QString &text);

// One dish of a guest's QR order.
struct RstQrOrderItem {
    std::int64_t id = 0;
    RstLocalText name;
    double qty = 0;
    // The labels of the options chosen, in order.
    std::vector<RstLocalText> options;
    QString note;

    static RstQrOrderItem fromJson(const nlohmann::ordered_json &map);
};

// One request waiting for staff (the gateway's pendingQrRequests).
struct RstPendingQrRequest {
    QString uuid;
    RstQrRequestKind kind = RstQrRequestKind::order;
    // The kind as the hub wrote it (the key of a call's words); "ORDER" when it named none.
    QString kindText;
    // The table's number, else its id, as text.
    QString table;
    QString note;
    std::optional<QDateTime> receivedAt;
    // An order's dishes (none for a call).
    std::vector<RstQrOrderItem> items;

    bool isOrder() const { return kind == RstQrRequestKind::order; }

    static RstPendingQrRequest fromJson(const nlohmann::ordered_json &map);
    // The maps of a list answer, in its order (what is no map is left out).
    static std::vector<RstPendingQrRequest> listOf(const nlohmann::ordered_json &answer);
};

// A cloud outbox row's state as the hub stores it ("rst_outbox.status"); `other` for a text this
// program does not know.
enum class RstOutboxStatus { pending, sending, acked, error, other };
// The state of its stored text ("ERROR"), exactly; `other` for any other text.
RstOutboxStatus rstOutboxStatusOf(const QString &text);

// What a cloud outbox row sends ("rst_outbox.kind"): a posted bill's invoice, a change notice, a
// payment's receipt, the answer to a guest's QR request or a dish's availability; `other` for a
// kind this program does not know.
enum class RstOutboxKind { invoice, event, receipt, qrAck, availability, other };
// The kind of its stored text ("QR_ACK"), exactly; `other` for any other text.
RstOutboxKind rstOutboxKindOf(const QString &text);

// A kitchen ticket as the words of its print job name it (the print queue's ticket source).
struct RstPrintTicket {
    // The ticket's number and its order's, as text; none when the ticket names none.
    std::optional<QString> ticketNo;
    std::optional<QString> displayNumber;
    // The slip that takes dishes back from the kitchen ("kind" CANCEL).
    bool cancellation = false;
    QStringList tableNumbers;
    // How many dishes it lists; none when it has no list.
    std::optional<std::size_t> itemCount;

    // Anything but a map reads as a ticket that names nothing.
    static RstPrintTicket fromJson(const nlohmann::ordered_json &map);
};

// What a kitchen ticket brings: a new order, or what was added to a table already served;
// `other` for a kind this program does not know.
enum class RstTicketKind { order, addition, other };

// One dish of an open kitchen ticket.
struct RstTicketItem {
    QString uuid;
    RstLocalText name;
    double qty = 1;
    bool takeaway = false;
    // The labels of the options chosen, in order.
    std::vector<RstLocalText> options;
    QString note;
    // The seat's number as text; empty without one.
    QString seat;
    RstKitchenStatus status = RstKitchenStatus::other;
    // The state as the hub wrote it.
    QString statusText;

    bool operator==(const RstTicketItem &) const = default;
    static RstTicketItem fromJson(const nlohmann::ordered_json &map);
};

// One open kitchen ticket (the gateway's openTickets).
struct RstOpenTicket {
    QString uuid;
    RstTicketKind kind = RstTicketKind::other;
    // The numbers of the order's tables; none for an order without a table.
    QStringList tableNumbers;
    // The order's number as the hub wrote it.
    QString displayNumber;
    std::optional<QDateTime> createdAt;
    QString orderNote;
    std::vector<RstTicketItem> items;

    bool operator==(const RstOpenTicket &) const = default;
    static RstOpenTicket fromJson(const nlohmann::ordered_json &map);
    // The maps of a list answer, in its order (what is no map is left out).
    static std::vector<RstOpenTicket> listOf(const nlohmann::ordered_json &answer);
};

// A time the cloud wrote, as it wrote it: none when it gave none, else its text (a value that is
// no text in its JSON form).
std::optional<QString> rstCloudTimeOf(const nlohmann::ordered_json &value);

// One bill of the live monitor's lists (the cloud's open bills, and the paid ones it refused to
// post).
struct RstLiveBill {
    QString uuid;
    QString tableLabel;
    // Its number as text: "display_number", else "display_no"; empty with neither.
    QString displayNumber;
    // The order's type and the bill's state as the cloud wrote them (the keys of their words);
    // empty when it gave none.
    QString orderType;
    QString status;
    // The number of guests as the cloud wrote it; empty without one.
    QString guestCount;
    double grandTotal = 0;
    double paidTotal = 0;
    // When the bill was opened ("opened_at", else "updated_at"), and when its posting failed.
    std::optional<QString> openedAt;
    std::optional<QString> postFailedAt;
    // Why the cloud refused to post it, and the refusal's code.
    QString postError;
    QString postErrorCode;

    // Its "table_label" unless blank, else "#" and its number, else its uuid up to the first "-".
    QString label() const;
    static RstLiveBill fromJson(const nlohmann::ordered_json &map);
    // The maps of a list answer, in its order (what is no map is left out).
    static std::vector<RstLiveBill> listOf(const nlohmann::ordered_json &answer);
};

// One guest's QR request of the live monitor's list (the cloud's, any state).
struct RstLiveQrRequest {
    QString tableNumber;
    // The kind as the cloud wrote it (the key of its words); empty when it named none.
    QString kindText;
    RstQrRequestKind kind = RstQrRequestKind::other;
    // The state as the cloud wrote it (the key of its words).
    RstQrRequestStatus status = RstQrRequestStatus::other;
    QString statusText;
    // An order's dishes as the cloud counted them (empty without a count), and its estimated total.
    QString itemsCount;
    double estTotal = 0;
    std::optional<QString> submittedAt;
    QString rejectReason;

    // A guest's order: the monitor's rows always name their kind, and one that names none is no
    // order.
    bool isOrder() const { return !kindText.isEmpty() && kind == RstQrRequestKind::order; }
    // Still waiting for the till: submitted, or handed to it.
    bool pending() const { return status == RstQrRequestStatus::submitted || status == RstQrRequestStatus::deliveredToPos; }
    static RstLiveQrRequest fromJson(const nlohmann::ordered_json &map);
    // The maps of a list answer, in its order (what is no map is left out).
    static std::vector<RstLiveQrRequest> listOf(const nlohmann::ordered_json &answer);
};

// One LAN device the tenant's cloud knows of (the restaurant settings' devices).
struct RstPairedDevice {
    QString uuid;
    QString name;
    QString platform;
    // What it does, and its role as the cloud wrote it (the key of its words); a device that names
    // none is a second till ("pos").
    RstDeviceRole role = RstDeviceRole::pos;
    QString roleText = QStringLiteral("pos");
    // Its secret was revoked ("revoked_at" is set).
    bool revoked = false;
    RstPairingWay pairedVia = RstPairingWay::other;
    // When it was last seen, as the cloud wrote it.
    QString lastSeenAt;

    static RstPairedDevice fromJson(const nlohmann::ordered_json &map);
    // The maps of a list answer, in its order (what is no map is left out).
    static std::vector<RstPairedDevice> listOf(const nlohmann::ordered_json &answer);
};

// One table's QR link (the restaurant settings' QR tab).
struct RstQrLink {
    std::int64_t tableId = 0;
    QString number;
    std::int64_t areaId = 0;
    bool paused = false;
    QString url;
};
// The tables' QR links as the cloud gives them, and whether the hub is online to take orders.
struct RstQrLinks {
    bool hubOnline = false;
    std::vector<RstQrLink> tables;

    static RstQrLinks fromJson(const nlohmann::ordered_json &map);
};

// One price list of the tenant's ("/price-lists").
struct RstPriceList {
    std::int64_t id = 0;
    QString name;
    // It prices sales ("type" "sales"), and is in use ("is_active").
    bool sales = false;
    bool active = false;

    static RstPriceList fromJson(const nlohmann::ordered_json &map);
    // The maps of a list answer, in its order (what is no map is left out).
    static std::vector<RstPriceList> listOf(const nlohmann::ordered_json &answer);
};

// One dining area of the restaurant's setup (the settings' areas tab).
struct RstSetupArea {
    // None when the row names none.
    std::optional<std::int64_t> id;
    RstLocalText name;
    std::int64_t sort = 0;
    // In use ("is_active"; an area that says nothing is).
    bool active = true;
    // The area's row, and the rows of its tables in use ("is_active", true when absent) in their
    // order, as the setup gave them: the floor editor reads their layout.
    nlohmann::ordered_json row = nlohmann::ordered_json::object();
    nlohmann::ordered_json activeTables = nlohmann::ordered_json::array();

    static RstSetupArea fromJson(const nlohmann::ordered_json &map);
    // The maps of a list answer, in its order (what is no map is left out).
    static std::vector<RstSetupArea> listOf(const nlohmann::ordered_json &answer);
};

// One item group of the tenant's ("/item-groups"), which kitchen stations are routed to.
struct RstItemGroup {
    std::int64_t id = 0;
    RstLocalText name;

    static RstItemGroup fromJson(const nlohmann::ordered_json &map);
    // The maps of a list answer, in its order (what is no map is left out).
    static std::vector<RstItemGroup> listOf(const nlohmann::ordered_json &answer);
};

}  // namespace kelu

/*
 * Reads the service rows of the restaurant and gives them their JSON form, for callers that
 * already hold a connection. The functions keep no state of their own apart from selects made
 * once: a static RstKeptSelect is built at the first call with empty values in its conditions and
 * is then run with the real values. Look-ups return nothing for a missing row, and their OrThrow
 * partners turn that into a notFound error. The JSON builders come in two sorts, some working on
 * rows the caller has read and some reading what they lack and passing it on to the first sort.
 */
#include "restaurant/hub/rst_service_rows.h"

#include "data/db/db_connection.h"
#include "data/db/tables/restaurant/floor_tables.h"
#include "restaurant/data/rst_config_storage.h"
#include "restaurant/data/rst_kept_select.h"
#include "restaurant/domain/rst_exception.h"
#include "restaurant/hub/rst_hub_tables.h"
#include "restaurant/hub/rst_optional_json.h"

#include "base/json/json_object_builder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

namespace kelu {

using Json = nlohmann::ordered_json;

namespace {

// Used as the last sorting term, so that rows with equal times keep one fixed order, and as the
// whole order where no time is sorted by.
const db::OrderTerm kStorageOrder{QStringLiteral("rowid ASC")};

} // namespace

namespace RstServiceRows {

// Names the live states one by one, so a status not listed counts as inactive. A new live state
// has to be added here. The comparison is exact, in capitals.
bool isActiveSession(const QString &status) {
    return status == QLatin1String("OPEN") || status == QLatin1String("ORDERING") ||
           status == QLatin1String("WAITING_PAYMENT") || status == QLatin1String("CHECKOUT");
}

std::optional<RstSession> session(DbConnection &c, const QString &uuid) {
    // The empty string merely holds the place of the uuid that the call below supplies. The same
    // pattern serves the other kept selects, where a 0 stands in for a number.
    static const RstKeptSelect byUuid(sessionsT(), sessionsT().uuid.eq(QString()), {}, 2);
    return byUuid.one(c, {uuid});
}

// For callers that cannot go on without the row: the error names the kind and the uuid, and the
// row is moved out of the local optional instead of copied.
RstSession sessionOrThrow(DbConnection &c, const QString &uuid) {
    auto row = session(c, uuid);
    if (!row) throw RstException(RstError::notFound, "session " + uuid.toStdString());
    return std::move(*row);
}

// Goes from the table's link without an end time to its session. The link alone decides: the
// session's status is not looked at here, so a caller to whom that matters must test it with
// isActiveSession. A free table and a link without a session row both give none.
std::optional<RstSession> activeSessionOfTable(DbConnection &c, std::int64_t tableId) {
    static const RstKeptSelect openOfTable(linksT(), linksT().tableId.eq(0) && linksT().toAt.isNull(), {}, 1);
    auto open = openOfTable.rows(c, {tableId});
    if (open.empty()) return std::nullopt;
    return session(c, open.front().sessionUuid);
}

std::vector<std::int64_t> tableIdsOf(DbConnection &c, const QString &sessionUuid) {
    std::vector<std::int64_t> ids;
    // The ids come in the order in which the tables joined the session: a table linked at 19:00
    // stands before one added at 19:20, and the row id decides between tables linked at the same
    // moment. Links that have ended are left out.
    static const RstKeptSelect openOfSession(linksT(), linksT().sessionUuid.eq(QString()) && linksT().toAt.isNull(),
                                             {linksT().fromAt.asc(), kStorageOrder});
    for (const auto &link : openOfSession.rows(c, {sessionUuid}))
        ids.push_back(link.tableId);
    return ids;
}

// Takes the table ids from the caller and reads nothing itself, so it can also be used where the
// ids are already known.
Json sessionJson(const RstSession &s, const std::vector<std::int64_t> &tableIds) {
    // Member by member into the object (an initializer list builds every pair as an array first).
    JsonObjectBuilder out(12);
    out.add("uuid", s.uuid.toStdString());
    out.add("display_no", s.displayNo);
    out.add("status", s.status.toStdString());
    out.add("guest_count", s.guestCount);
    out.add("waiter_id", optInt(s.waiterId));
    out.add("opened_by", optInt(s.openedBy));
    out.add("opened_at", rstIso(s.openedAt));
    out.add("closed_at", rstIso(s.closedAt));
    out.add("table_group_uuid", optText(s.tableGroupUuid));
    out.add("reservation_uuid", optText(s.reservationUuid));
    out.add("table_ids", tableIds);
    out.add("version", s.version);
    return out.take();
}

std::optional<RstOrder> order(DbConnection &c, const QString &uuid) {
    static const RstKeptSelect byUuid(ordersT(), ordersT().uuid.eq(QString()), {}, 2);
    return byUuid.one(c, {uuid});
}

RstOrder orderOrThrow(DbConnection &c, const QString &uuid) {
    auto row = order(c, uuid);
    if (!row) throw RstException(RstError::notFound, "order " + uuid.toStdString());
    return std::move(*row);
}

std::optional<RstOrderItem> item(DbConnection &c, const QString &uuid) {
    static const RstKeptSelect byUuid(itemsT(), itemsT().uuid.eq(QString()), {}, 2);
    return byUuid.one(c, {uuid});
}

RstOrderItem itemOrThrow(DbConnection &c, const QString &uuid) {
    auto row = item(c, uuid);
    if (!row) throw RstException(RstError::notFound, "item " + uuid.toStdString());
    return std::move(*row);
}

// Returns the orders oldest first and whatever their status; leaving out cancelled ones is up to
// the caller.
std::vector<RstOrder> ordersOfSession(DbConnection &c, const QString &sessionUuid) {
    static const RstKeptSelect ofSession(ordersT(), ordersT().sessionUuid.eq(QString()),
                                         {ordersT().createdAt.asc(), kStorageOrder});
    return ofSession.rows(c, {sessionUuid});
}

// Cancelled items are among the rows too. itemsOfBill and orderJson pass them on as they are.
std::vector<RstOrderItem> itemsOfOrder(DbConnection &c, const QString &orderUuid) {
    static const RstKeptSelect ofOrder(itemsT(), itemsT().orderUuid.eq(QString()), {itemsT().createdAt.asc(), kStorageOrder});
    return ofOrder.rows(c, {orderUuid});
}

// Gives one flat list for the items together, in storage order and not grouped by item, so a
// caller must match itemUuid to find the options of one item.
std::vector<RstOrderItemOption> optionsOfItems(DbConnection &c, const std::vector<QString> &itemUuids) {
    // Saves a pointless select and also guards the index below: with an empty list, size() - 1
    // would wrap round to a huge number.
    if (itemUuids.empty()) return {};
    // The selects of the few items an order or a ticket mostly has, one for each count, made
    // once; more items than those are read by the typed select.
    static const auto byCount = [] {
        std::vector<std::unique_ptr<RstKeptSelect<RstOrderItemOptionsTable>>> out;
        // An IN condition has one placeholder for each value, so a prepared select fits a single
        // count. The vector of n empty strings makes n placeholders, and the select for n uuids
        // lands at index n - 1.
        for (std::size_t n = 1; n <= 8; ++n)
            out.push_back(std::make_unique<RstKeptSelect<RstOrderItemOptionsTable>>(
                optionsT(), optionsT().itemUuid.isIn(std::vector<QString>(n)), std::vector<db::OrderTerm>{kStorageOrder}));
        return out;
    }();
    // Three uuids use byCount[2] and eight use byCount[7]; from nine on the select is built anew
    // for the call. Both ways use the same condition and order, so the result does not depend on
    // which one ran.
    if (itemUuids.size() > byCount.size()) return optionsT().select(c, optionsT().itemUuid.isIn(itemUuids), {kStorageOrder});
    return byCount[itemUuids.size() - 1]->rows(c, std::vector<db::SqlValue>(itemUuids.begin(), itemUuids.end()));
}

// The options may belong to many items, as orderJson hands over those of the whole order; the loop
// picks out this item's and keeps their order. An item without options gets an empty array.
Json itemJson(const RstOrderItem &item, const std::vector<RstOrderItemOption> &options) {
    Json list = Json::array();
    for (const RstOrderItemOption &o : options) {
        if (o.itemUuid != item.uuid) continue;
        JsonObjectBuilder option(9);
        option.add("group_id", o.groupId);
        option.add("group_name", o.groupName.toStdString());
        option.add("group_name_en", optText(o.groupNameEn));
        option.add("group_name_he", optText(o.groupNameHe));
        option.add("value_id", o.valueId);
        option.add("value_label", o.valueLabel.toStdString());
        option.add("value_label_en", optText(o.valueLabelEn));
        option.add("value_label_he", optText(o.valueLabelHe));
        option.add("price_delta", o.priceDelta);
        list.push_back(option.take());
    }
    // The number equals the count of members added below, as with the other builders here; keep
    // the two in step when a member is added.
    JsonObjectBuilder out(26);
    out.add("uuid", item.uuid.toStdString());
    out.add("order_uuid", item.orderUuid.toStdString());
    out.add("product_id", item.productId.toStdString());
    out.add("name", item.name.toStdString());
    out.add("name_en", optText(item.nameEn));
    out.add("name_he", optText(item.nameHe));
    out.add("unit_price", item.unitPrice);
    out.add("options_total", item.optionsTotal);
    out.add("qty", item.qty);
    out.add("discount_type", item.discountType.toStdString());
    out.add("discount_value", item.discountValue);
    out.add("tax_rate", item.taxRate);
    out.add("tax_inclusive", item.taxInclusive);
    out.add("note", optText(item.note));
    out.add("seat_no", optInt(item.seatNo));
    out.add("takeaway", item.takeaway);
    out.add("station_id", optInt(item.stationId));
    out.add("kitchen_status", item.kitchenStatus.toStdString());
    out.add("sent_at", rstIso(item.sentAt));
    out.add("ready_at", rstIso(item.readyAt));
    out.add("cancelled_at", rstIso(item.cancelledAt));
    out.add("cancelled_by", optInt(item.cancelledBy));
    out.add("cancel_reason", optText(item.cancelReason));
    out.add("paid_amount", item.paidAmount);
    out.add("version", item.version);
    out.add("options", std::move(list));
    return out.take();
}

// Reads the item and its options and leaves the shaping to the other overload, so a single item
// looks the same as one inside an order. A missing item throws notFound.
Json itemJson(DbConnection &c, const QString &itemUuid) {
    const RstOrderItem row = itemOrThrow(c, itemUuid);
    return itemJson(row, optionsOfItems(c, {itemUuid}));
}

Json orderJson(DbConnection &c, const RstOrder &o) {
    const auto items = itemsOfOrder(c, o.uuid);
    std::vector<QString> uuids;
    for (const auto &i : items) uuids.push_back(i.uuid);
    // One call fetches the options of the whole order, where a call for each item would cost as
    // many selects as there are items.
    const auto options = optionsOfItems(c, uuids);
    Json list = Json::array();
    // Makes room once for the known number of items, so the array does not have to move its
    // elements while it grows.
    list.get_ref<Json::array_t &>().reserve(items.size());
    for (const RstOrderItem &i : items) list.push_back(itemJson(i, options));
    JsonObjectBuilder out(18);
    out.add("uuid", o.uuid.toStdString());
    out.add("session_uuid", optText(o.sessionUuid));
    out.add("origin_session_uuid", optText(o.originSessionUuid));
    out.add("order_type", o.orderType.toStdString());
    out.add("display_number", o.displayNumber);
    out.add("status", o.status.toStdString());
    out.add("source", o.source.toStdString());
    out.add("qr_request_uuid", optText(o.qrRequestUuid));
    out.add("waiter_id", optInt(o.waiterId));
    out.add("created_by", optInt(o.createdBy));
    out.add("device_uuid", optText(o.deviceUuid));
    out.add("customer_name", optText(o.customerName));
    out.add("customer_mobile", optText(o.customerMobile));
    out.add("note", optText(o.note));
    out.add("sent_at", rstIso(o.sentAt));
    out.add("created_at", rstIso(o.createdAt));
    out.add("version", o.version);
    out.add("items", std::move(list));
    return out.take();
}

// Returns the bill stored first for the session, by row id, whatever its status; a posted bill is
// found as well as an open one.
std::optional<RstBill> billOfSession(DbConnection &c, const QString &sessionUuid) {
    static const RstKeptSelect ofSession(billsT(), billsT().sessionUuid.eq(QString()), {kStorageOrder}, 1);
    auto rows = ofSession.rows(c, {sessionUuid});
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

std::optional<RstBill> billOfOrder(DbConnection &c, const RstOrder &o) {
    // An order in a session is billed with that session, so the session's bill is returned even
    // when it is none, and a bill under the order's own uuid is not looked for.
    if (o.sessionUuid) return billOfSession(c, *o.sessionUuid);
    static const RstKeptSelect ofOrder(billsT(), billsT().orderUuid.eq(QString()), {kStorageOrder}, 1);
    auto rows = ofOrder.rows(c, {o.uuid});
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

Json billJson(const RstBill &b) {
    JsonObjectBuilder out(24);
    out.add("uuid", b.uuid.toStdString());
    out.add("session_uuid", optText(b.sessionUuid));
    out.add("order_uuid", optText(b.orderUuid));
    out.add("status", b.status.toStdString());
    out.add("discount_type", b.discountType.toStdString());
    out.add("discount_value", b.discountValue);
    out.add("service_charge_mode", b.serviceChargeMode.toStdString());
    out.add("service_charge_value", b.serviceChargeValue);
    out.add("service_charge_taxable", b.serviceChargeTaxable);
    // Tells just whether someone removed the service charge; the id of that person stays out of
    // the JSON.
    out.add("service_charge_removed", b.serviceChargeRemovedBy.has_value());
    out.add("subtotal", b.subtotal);
    out.add("discount_total", b.discountTotal);
    out.add("service_charge_amount", b.serviceChargeAmount);
    out.add("tax_amount", b.taxAmount);
    out.add("grand_total", b.grandTotal);
    out.add("paid_total", b.paidTotal);
    out.add("tip_total", b.tipTotal);
    // Rounded to two decimals because differences of doubles leave a trace: 0.3 - 0.1 gives
    // 0.19999999999999998, which becomes 0.2. Nothing holds it at zero, so 60 paid on a total of
    // 50 shows as -10.
    out.add("remaining", std::round((b.grandTotal - b.paidTotal) * 100.0) / 100.0);
    out.add("invoice_client_uuid", optText(b.invoiceClientUuid));
    out.add("invoice_number", optText(b.invoiceNumber));
    out.add("posted_at", rstIso(b.postedAt));
    out.add("party_id", optInt(b.partyId));
    out.add("customer_name", optText(b.customerName));
    out.add("version", b.version);
    return out.take();
}

// Collects the items of the session's orders, or of the one order when the bill has no session. A
// bill with neither, or whose order is gone, gives an empty list. Cancelled items are included, so
// whoever adds up amounts must drop them first.
std::vector<RstOrderItem> itemsOfBill(DbConnection &c, const RstBill &bill) {
    std::vector<RstOrder> orders;
    if (bill.sessionUuid) orders = ordersOfSession(c, *bill.sessionUuid);
    else if (bill.orderUuid) {
        if (auto o = order(c, *bill.orderUuid)) orders.push_back(std::move(*o));
    }
    std::vector<RstOrderItem> out;
    for (const RstOrder &o : orders)
        for (RstOrderItem &i : itemsOfOrder(c, o.uuid)) out.push_back(std::move(i));
    return out;
}

// The discount applies to the whole line, not to one unit. With a price of 10, options of 2 and a
// quantity of 3 the gross is 36: PERCENT 25 takes off 9 and leaves 27, FIXED 5 leaves 31. Another
// discount type takes off nothing. The result is not rounded.
double itemNet(const RstOrderItem &item) {
    const double gross = (item.unitPrice + item.optionsTotal) * item.qty;
    double discount = 0;
    if (item.discountType == QLatin1String("PERCENT")) discount = gross * item.discountValue / 100.0;
    else if (item.discountType == QLatin1String("FIXED")) discount = item.discountValue;
    // Keeps the discount between zero and the gross: FIXED 50 on 36 leaves 0, and a negative
    // discount does not raise the price. With a negative gross the upper bound is 0, so the line
    // passes unchanged.
    return gross - std::min(std::max(discount, 0.0), std::max(gross, 0.0));
}

RstReservation reservationOrThrow(DbConnection &c, const QString &uuid) {
    const auto &t = RstReservationsTable::instance();
    auto row = t.selectOne(c, t.uuid.eq(uuid));
    if (!row) throw RstException(RstError::notFound, "reservation " + uuid.toStdString());
    return std::move(*row);
}

Json reservationJson(const RstReservation &r) {
    return Json{{"uuid", r.uuid.toStdString()},
                {"version", r.version},
                {"customer_name", r.customerName.toStdString()},
                {"phone", optText(r.phone)},
                {"reserved_at", rstIso(r.reservedAt)},
                {"guest_count", r.guestCount},
                {"table_id", optInt(r.tableId)},
                {"area_id", optInt(r.areaId)},
                {"note", optText(r.note)},
                {"status", r.status.toStdString()},
                {"session_uuid", optText(r.sessionUuid)},
                {"source", r.source.toStdString()}};
}

Json tableNumbersOf(DbConnection &c, const RstOrder &order) {
    Json numbers = Json::array();
    // An order without a session sits at no table and gives an empty array, not null.
    if (!order.sessionUuid) return numbers;
    for (std::int64_t id : tableIdsOf(c, *order.sessionUuid))
        if (auto t = RstConfigStorage::table(c, id)) numbers.push_back(t->number.toStdString());
    return numbers;
}

// Gathers the ticket, its order, table numbers, items and options, then lets the other overload
// shape them. A missing ticket is a plain runtime_error, whereas a missing order is the
// RstException notFound of orderOrThrow.
Json ticketJson(DbConnection &c, const QString &ticketUuid) {
    const auto &tickets = RstKitchenTicketsTable::instance();
    auto ticket = tickets.selectOne(c, tickets.uuid.eq(ticketUuid));
    if (!ticket) throw std::runtime_error("no kitchen ticket " + ticketUuid.toStdString());
    const RstOrder o = orderOrThrow(c, ticket->orderUuid);
    const auto &lines = RstKitchenTicketItemsTable::instance();
    std::vector<QString> uuids;
    for (const auto &line : lines.select(c, lines.ticketUuid.eq(ticketUuid))) uuids.push_back(line.itemUuid);
    std::vector<RstOrderItem> items;
    // The items are read from their own table, so the ticket shows their present note, quantity
    // and kitchen status. No order is asked for, because the other overload sorts them.
    if (!uuids.empty()) items = itemsT().select(c, itemsT().uuid.isIn(uuids));
    return ticketJson(*ticket, o, tableNumbersOf(c, o), std::move(items), optionsOfItems(c, uuids));
}

// Works on rows alone, so a caller that already holds them needs no further read. The items are
// taken by value because they are sorted in place.
Json ticketJson(const RstKitchenTicket &ticket, const RstOrder &o, const Json &tableNumbers,
                std::vector<RstOrderItem> items, const std::vector<RstOrderItemOption> &options) {
    // Items by uuid, as a look-up of a set of uuids on their unique key gives them.
    std::sort(items.begin(), items.end(), [](const RstOrderItem &a, const RstOrderItem &b) {
        // Compares UTF-8 bytes, as SQLite's default collation does for text in that encoding;
        // QString's own comparison goes by UTF-16 units and can differ outside ASCII.
        return a.uuid.toUtf8() < b.uuid.toUtf8();
    });
    Json list = Json::array();
    for (const RstOrderItem &i : items) {
        Json opts = Json::array();
        // Keeps the options in the order they came and gives them in a shorter form than itemJson
        // does, without ids and price.
        for (const auto &opt : options)
            if (opt.itemUuid == i.uuid) {
                JsonObjectBuilder option(4);
                option.add("group_name", opt.groupName.toStdString());
                option.add("value_label", opt.valueLabel.toStdString());
                option.add("value_label_en", optText(opt.valueLabelEn));
                option.add("value_label_he", optText(opt.valueLabelHe));
                opts.push_back(option.take());
            }
        JsonObjectBuilder line(10);
        line.add("uuid", i.uuid.toStdString());
        line.add("name", i.name.toStdString());
        line.add("name_en", optText(i.nameEn));
        line.add("name_he", optText(i.nameHe));
        line.add("qty", i.qty);
        line.add("note", optText(i.note));
        line.add("seat_no", optInt(i.seatNo));
        line.add("takeaway", i.takeaway);
        line.add("kitchen_status", i.kitchenStatus.toStdString());
        line.add("options", std::move(opts));
        list.push_back(line.take());
    }
    JsonObjectBuilder out(13);
    out.add("uuid", ticket.uuid.toStdString());
    out.add("order_uuid", ticket.orderUuid.toStdString());
    out.add("station_id", ticket.stationId);
    out.add("kind", ticket.kind.toStdString());
    out.add("ticket_no", ticket.ticketNo);
    out.add("status", ticket.status.toStdString());
    out.add("created_at", rstIso(ticket.createdAt));
    out.add("order_type", o.orderType.toStdString());
    // The order type, display number, waiter and note come from the order, so a change to them
    // shows on tickets made earlier once they are read again.
    out.add("display_number", o.displayNumber);
    out.add("table_numbers", tableNumbers);
    out.add("waiter_id", optInt(o.waiterId));
    out.add("order_note", optText(o.note));
    out.add("items", std::move(list));
    return out.take();
}

} // namespace RstServiceRows

}  // namespace kelu

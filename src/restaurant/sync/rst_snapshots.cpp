/*
 * Turns local restaurant rows into the JSON objects sent to the cloud: sessions, orders, bills,
 * reservations, kitchen tickets and events. The static builders read through the connection they
 * are given and write nothing; build picks one by entity type, and its coroutine form runs the
 * same choice as one database job. Small converters turn absent values into JSON null, so a key
 * stays present even when its column is empty. A bill draws on the most sources, joining its
 * order, delivery row, invoice and payments, and translates some local statuses and amounts on the
 * way.
 */
#include "restaurant/sync/rst_snapshots.h"

#include "base/json/json_utils.h"
#include "data/db/app_database.h"
#include "data/db/tables/restaurant/bill_tables.h"
#include "data/db/tables/restaurant/floor_tables.h"
#include "data/db/tables/restaurant/guest_order_tables.h"
#include "data/db/tables/restaurant/kitchen_tables.h"
#include "data/db/tables/restaurant/order_tables.h"
#include "data/db/tables/restaurant/payment_tables.h"
#include "data/db/tables/restaurant/session_tables.h"
#include "data/db/tables/sale_invoices.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/hub/rst_iso_time.h"
#include "restaurant/hub/rst_service_rows.h"

#include <set>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// Breaks ties between rows with the same time, and orders rows that have no time of their own, so
// repeated snapshots list them alike.
const db::OrderTerm kStorageOrder{QStringLiteral("rowid ASC")};

Json text(const QString &value) { return value.toStdString(); }
// An absent value becomes JSON null, not an empty string, so the reader can tell "none" from
// "empty".
Json text(const std::optional<QString> &value) { return value ? text(*value) : Json(); }
Json integer(const std::optional<std::int64_t> &value) { return value ? Json(*value) : Json(); }
Json real(double value) { return Json(value); }
Json real(const std::optional<double> &value) { return value ? Json(*value) : Json(); }
Json utc(const std::optional<QDateTime> &at) { return rstIso(at); }
Json utc(const QDateTime &at) { return rstIso(at); }

// A product id as the cloud keys it: an integer text as the integer, anything else as it is.
Json itemId(const QString &productId) {
    // So "12" goes out as 12 and "A-7" stays text; "007" reads as a number too and goes out as 7.
    bool ok = false;
    const qlonglong n = productId.toLongLong(&ok);
    return ok ? Json(std::int64_t(n)) : text(productId);
}

// Both spellings count as posted here; bill then decides from the invoice which status the cloud
// is told.
bool isPostedStatus(const QString &status) {
    return status == QLatin1String("POSTED") || status == QLatin1String("POSTED_LOCAL");
}

// Gives null when the order has no delivery row. The bill builder relies on that: it looks for a
// customer id only when the result is an object.
Json delivery(DbConnection &c, const QString &orderUuid) {
    const auto &t = RstDeliveryOrdersTable::instance();
    const std::optional<RstDeliveryOrder> d = t.selectOne(c, t.orderUuid.eq(orderUuid));
    if (!d) return nullptr;
    Json out = Json::object();
    out["customer_id"] = integer(d->customerId);
    out["address"] = text(d->address);
    out["zone_id"] = integer(d->zoneId);
    out["delivery_fee"] = real(d->deliveryFee);
    out["driver_id"] = integer(d->driverId);
    out["expected_at"] = utc(d->expectedAt);
    out["delivery_status"] = text(d->deliveryStatus);
    out["note"] = text(d->note);
    return out;
}

// Takes the options of the whole order and picks out those of this item, so the caller can load
// them with one query instead of one for each item.
Json itemSnapshot(const RstOrderItem &item, const std::vector<RstOrderItemOption> &options) {
    Json out = Json::object();
    out["uuid"] = text(item.uuid);
    out["item_id"] = itemId(item.productId);
    out["name"] = text(item.name);
    out["name_en"] = text(item.nameEn);
    out["name_he"] = text(item.nameHe);
    out["unit_price"] = real(item.unitPrice);
    out["options_total"] = real(item.optionsTotal);
    out["qty"] = real(item.qty);
    out["discount_type"] = text(item.discountType);
    out["discount_value"] = real(item.discountValue);
    out["tax_rate"] = real(item.taxRate);
    out["price_includes_tax"] = item.taxInclusive;
    out["note"] = text(item.note);
    out["seat_no"] = integer(item.seatNo);
    out["takeaway"] = item.takeaway;
    out["station_id"] = integer(item.stationId);
    out["kitchen_status"] = text(item.kitchenStatus);
    out["sent_at"] = utc(item.sentAt);
    out["ready_at"] = utc(item.readyAt);
    out["cancelled_at"] = utc(item.cancelledAt);
    out["cancelled_by"] = integer(item.cancelledBy);
    out["cancel_reason"] = text(item.cancelReason);
    out["paid_amount"] = real(item.paidAmount);
    out["version"] = item.version;
    Json list = Json::array();
    for (const RstOrderItemOption &o : options) {
        if (o.itemUuid != item.uuid) continue;
        Json option = Json::object();
        option["group_id"] = o.groupId;
        option["group_name"] = text(o.groupName);
        option["group_name_en"] = text(o.groupNameEn);
        option["group_name_he"] = text(o.groupNameHe);
        option["value_id"] = o.valueId;
        option["value_label"] = text(o.valueLabel);
        option["value_label_en"] = text(o.valueLabelEn);
        option["value_label_he"] = text(o.valueLabelHe);
        option["price_delta"] = real(o.priceDelta);
        list.push_back(std::move(option));
    }
    out["options"] = std::move(list);
    return out;
}

// No value means the item row was not found, which callers must keep apart from a stored false.
std::optional<bool> taxInclusiveOfItem(DbConnection &c, const QString &itemUuid) {
    const std::optional<RstOrderItem> item = RstServiceRows::item(c, itemUuid);
    if (!item) return std::nullopt;
    return item->taxInclusive;
}

// The lines come from the JSON kept with the invoice, not from the order's present items, so a
// posted bill shows what was invoiced.
Json invoiceLines(DbConnection &c, const SaleInvoice &invoice) {
    Json out = Json::array();
    // With exceptions turned off, broken text parses to a discarded value; that is not an array,
    // so the result is an empty list and the rest of the bill still goes out.
    const Json lines = Json::parse(invoice.itemsJson.toStdString(), nullptr, false);
    if (!lines.is_array()) return out;
    for (const Json &line : lines) {
        if (!line.is_object()) continue;
        const auto field = [&line](const char *key) -> Json {
            const Json &value = jsonField(line, key);
            return value;
        };
        const auto present = [&line](const char *key) { return !jsonField(line, key).is_null(); };
        Json item = Json::object();
        item["uuid"] = field("line_uuid");
        // An id that does not read as an integer is passed on as found, null included.
        const std::optional<std::int64_t> id = J::intOrNull(field("product_id"));
        item["item_id"] = id ? Json(*id) : field("product_id");
        item["name"] = field("name");
        item["qty"] = field("qty");
        // A line with unit_price null and price 8 goes out with unit_price 8. Options total and
        // discount fall back to 0 in the same way, since a missing key and a null one are treated
        // alike.
        item["unit_price"] = present("unit_price") ? field("unit_price") : field("price");
        item["options_total"] = present("options_total") ? field("options_total") : Json(0);
        item["discount_amount"] = present("discount_v") ? field("discount_v") : Json(0);
        item["note"] = field("notes");
        const std::optional<std::string> lineUuid = J::stringOrNull(field("line_uuid"));
        // The tax flag is looked up on the order item through the line's uuid. Without a uuid, or
        // when the item is not found, it goes out as null and not as false.
        const std::optional<bool> inclusive =
            lineUuid ? taxInclusiveOfItem(c, QString::fromStdString(*lineUuid)) : std::nullopt;
        item["price_includes_tax"] = inclusive ? Json(*inclusive) : Json();
        Json options = Json::array();
        for (const Json &o : J::mapList(field("options"))) {
            Json option = Json::object();
            option["group_name"] = jsonField(o, "group_name");
            option["value_id"] = jsonField(o, "value_id");
            // The invoice keeps this text under "label", while the cloud's key matches the one in
            // an order's options.
            option["value_label"] = jsonField(o, "label");
            option["price_delta"] = jsonField(o, "price_delta");
            options.push_back(std::move(option));
        }
        item["options"] = std::move(options);
        out.push_back(std::move(item));
    }
    return out;
}

Json paymentsOfBill(DbConnection &c, const QString &billUuid) {
    const auto &p = RstPaymentsTable::instance();
    const auto &a = RstPaymentAllocationsTable::instance();
    Json out = Json::array();
    // Payments are not filtered by status, so a reader adding up the amounts has to look at each
    // one's "status".
    for (const RstPayment &payment : p.select(c, p.billUuid.eq(billUuid), {p.createdAt.asc(), kStorageOrder})) {
        Json m = Json::object();
        m["uuid"] = text(payment.uuid);
        m["method"] = text(payment.method);
        m["amount"] = real(payment.amount);
        m["tip_amount"] = real(payment.tipAmount);
        m["received_amount"] = real(payment.receivedAmount);
        m["reference_no"] = text(payment.referenceNo);
        m["status"] = text(payment.status);
        m["received_by"] = integer(payment.receivedBy);
        m["device_uuid"] = text(payment.deviceUuid);
        m["created_at"] = utc(payment.createdAt);
        Json allocations = Json::array();
        // Shows how the payment was split over items; a payment without such rows gets an empty
        // list.
        for (const RstPaymentAllocation &row : a.select(c, a.paymentUuid.eq(payment.uuid), {kStorageOrder}))
            allocations.push_back(Json{{"item_uuid", text(row.itemUuid)}, {"amount", real(row.amount)}});
        m["allocations"] = std::move(allocations);
        out.push_back(std::move(m));
    }
    return out;
}

}  // namespace

Json RstSnapshots::build(DbConnection &c, const QString &entityType, const QString &uuid) {
    // Case is ignored, so the upper-case type that eventJson writes works here as well. An unknown
    // type and a row that is not found both give null.
    const QString type = entityType.toLower();
    if (type == QLatin1String("session")) return session(c, uuid);
    if (type == QLatin1String("order")) return order(c, uuid);
    if (type == QLatin1String("bill")) return bill(c, uuid);
    if (type == QLatin1String("reservation")) return reservation(c, uuid);
    return nullptr;
}

// Joins the numbers of the session's tables in the order they were taken. While at least one span
// is open, the closed ones are left out: after a move from table 1 to table 2 the label is "2".
// Once both spans are closed it is "1+2", so a finished session still has a label. With no table
// found it is null.
Json RstSnapshots::tableLabel(DbConnection &c, const QString &sessionUuid) {
    const auto &links = RstSessionTablesTable::instance();
    const std::vector<RstSessionTable> spans =
        links.select(c, links.sessionUuid.eq(sessionUuid), {links.fromAt.asc(), kStorageOrder});
    bool anyOpen = false;
    for (const RstSessionTable &span : spans) anyOpen = anyOpen || !span.toAt;
    std::vector<std::int64_t> ids;
    for (const RstSessionTable &span : spans) {
        if (anyOpen && span.toAt) continue;
        // A table left and taken again has several spans but is named once, at its first place.
        if (std::find(ids.begin(), ids.end(), span.tableId) == ids.end()) ids.push_back(span.tableId);
    }
    QStringList numbers;
    const auto &tables = RstTablesTable::instance();
    for (std::int64_t id : ids) {
        // A span whose table row no longer exists adds nothing to the label.
        if (const std::optional<RstDiningTable> table = tables.selectOne(c, tables.id.eq(id))) numbers << table->number;
    }
    if (numbers.isEmpty()) return nullptr;
    return text(numbers.join(QLatin1Char('+')));
}

Json RstSnapshots::session(DbConnection &c, const QString &uuid) {
    const std::optional<RstSession> s = RstServiceRows::session(c, uuid);
    if (!s) return nullptr;
    Json out = Json::object();
    out["uuid"] = text(s->uuid);
    out["version"] = s->version;
    out["display_no"] = s->displayNo;
    out["status"] = text(s->status);
    out["guest_count"] = s->guestCount;
    out["waiter_id"] = integer(s->waiterId);
    out["opened_by"] = integer(s->openedBy);
    out["opened_device"] = text(s->openedDevice);
    out["reservation_uuid"] = text(s->reservationUuid);
    out["table_group_uuid"] = text(s->tableGroupUuid);
    out["merged_into_uuid"] = text(s->mergedIntoUuid);
    out["opened_at"] = utc(s->openedAt);
    out["closed_at"] = utc(s->closedAt);
    out["cancel_reason"] = text(s->cancelReason);
    // The label names just the current tables while one is open; the "tables" list below holds the
    // ended spans too.
    out["table_label"] = tableLabel(c, uuid);
    const auto &links = RstSessionTablesTable::instance();
    Json tables = Json::array();
    for (const RstSessionTable &span : links.select(c, links.sessionUuid.eq(uuid), {links.fromAt.asc(), kStorageOrder})) {
        Json m = Json::object();
        m["uuid"] = text(span.uuid);
        m["table_id"] = span.tableId;
        m["table_group_uuid"] = text(span.tableGroupUuid);
        m["from_at"] = utc(span.fromAt);
        m["to_at"] = utc(span.toAt);
        m["reason"] = text(span.reason);
        tables.push_back(std::move(m));
    }
    out["tables"] = std::move(tables);
    return out;
}

Json RstSnapshots::order(DbConnection &c, const QString &uuid) {
    const std::optional<RstOrder> o = RstServiceRows::order(c, uuid);
    if (!o) return nullptr;
    Json out = Json::object();
    out["uuid"] = text(o->uuid);
    out["version"] = o->version;
    out["session_uuid"] = text(o->sessionUuid);
    out["origin_session_uuid"] = text(o->originSessionUuid);
    out["order_type"] = text(o->orderType);
    out["display_number"] = o->displayNumber;
    out["status"] = text(o->status);
    out["source"] = text(o->source);
    out["qr_request_uuid"] = text(o->qrRequestUuid);
    out["waiter_id"] = integer(o->waiterId);
    out["created_by"] = integer(o->createdBy);
    out["device_uuid"] = text(o->deviceUuid);
    out["customer_name"] = text(o->customerName);
    out["customer_mobile"] = text(o->customerMobile);
    out["note"] = text(o->note);
    out["sent_at"] = utc(o->sentAt);
    out["created_at"] = utc(o->createdAt);
    // Null when the order has no delivery row.
    out["delivery"] = delivery(c, uuid);
    const std::vector<RstOrderItem> items = RstServiceRows::itemsOfOrder(c, uuid);
    std::vector<QString> itemUuids;
    for (const RstOrderItem &item : items) itemUuids.push_back(item.uuid);
    // Reads the options of all items at once; itemSnapshot then shares them out by item uuid.
    const std::vector<RstOrderItemOption> options = RstServiceRows::optionsOfItems(c, itemUuids);
    Json list = Json::array();
    for (const RstOrderItem &item : items) list.push_back(itemSnapshot(item, options));
    out["items"] = std::move(list);
    return out;
}

// Lets one item speak for the whole bill: the first item of the first order that has items. Orders
// without items are passed over, and null means there was no item to ask.
Json RstSnapshots::pricesIncludeTax(DbConnection &c, const QString &billUuid) {
    const auto &bills = RstBillsTable::instance();
    const std::optional<RstBill> b = bills.selectOne(c, bills.uuid.eq(billUuid));
    if (!b) return nullptr;
    std::vector<QString> orders;
    // The bill's own order comes before its session, the same preference bill uses when it picks
    // its order.
    if (b->orderUuid) {
        orders.push_back(*b->orderUuid);
    } else if (b->sessionUuid) {
        for (const RstOrder &o : RstServiceRows::ordersOfSession(c, *b->sessionUuid)) orders.push_back(o.uuid);
    }
    for (const QString &orderUuid : orders) {
        const std::vector<RstOrderItem> items = RstServiceRows::itemsOfOrder(c, orderUuid);
        if (!items.empty()) return items.front().taxInclusive;
    }
    return nullptr;
}

// Builds the bill in three steps: find the order and invoice behind it, derive feeMode and posted
// from them, then write the fields. A missing order or invoice is not an error; the fields that
// depend on it fall back or go out as null.
Json RstSnapshots::bill(DbConnection &c, const QString &uuid) {
    const auto &bills = RstBillsTable::instance();
    const std::optional<RstBill> b = bills.selectOne(c, bills.uuid.eq(uuid));
    if (!b) return nullptr;
    std::optional<RstOrder> order;
    if (b->orderUuid) {
        order = RstServiceRows::order(c, *b->orderUuid);
    } else if (b->sessionUuid) {
        const std::vector<RstOrder> orders = RstServiceRows::ordersOfSession(c, *b->sessionUuid);
        // For a bill on a session, the first order stands for them all in order type, customer
        // name and delivery data.
        if (!orders.empty()) order = orders.front();
    }
    const Json deliveryObject = order ? delivery(c, order->uuid) : Json();
    // A delivery bill on its own order holds the delivery fee in the service charge columns. With
    // a FIXED charge amount of 15, the cloud gets delivery_fee 15 and service_charge_amount 0; for
    // other bills the amount stays a service charge and the fee is 0. A removed charge switches
    // this off.
    const bool feeMode = !b->serviceChargeRemovedBy && order && order->orderType == QLatin1String("DELIVERY") &&
                         b->serviceChargeMode == QLatin1String("FIXED") && b->orderUuid.has_value();
    std::optional<SaleInvoice> invoice;
    if (b->invoiceClientUuid) {
        const auto &inv = SaleInvoicesTable::instance();
        invoice = inv.selectOne(c, inv.clientUuid.eq(*b->invoiceClientUuid));
    }
    // A posted status alone is not enough: the invoice row must exist too, because the document
    // fields below read from it.
    const bool posted = invoice && isPostedStatus(b->status);
    const QDateTime documentTime = invoice ? invoice->createdAt : b->postedAt ? *b->postedAt : b->createdAt;

    Json out = Json::object();
    out["uuid"] = text(b->uuid);
    out["version"] = b->version;
    out["session_uuid"] = text(b->sessionUuid);
    out["order_uuid"] = text(b->orderUuid);
    // POSTED_LOCAL with its invoice goes out as "POSTED"; either posted status without an invoice
    // goes out as "UNPOSTED"; other statuses pass unchanged.
    out["status"] = posted ? Json("POSTED") : isPostedStatus(b->status) ? Json("UNPOSTED") : text(b->status);
    out["order_type"] = order ? text(order->orderType) : Json("DINE_IN");
    if (b->partyId) {
        out["party_id"] = *b->partyId;
    } else {
        // Without a party on the bill, the delivery's customer id takes its place; a bill with
        // neither gets null.
        out["party_id"] = deliveryObject.is_object() ? deliveryObject["customer_id"] : Json();
    }
    // The name on the invoice wins, then the bill's own, then the order's, so a posted bill agrees
    // with its document.
    if (invoice && invoice->customerName) {
        out["customer_name"] = text(invoice->customerName);
    } else if (b->customerName) {
        out["customer_name"] = text(b->customerName);
    } else {
        out["customer_name"] = order ? text(order->customerName) : Json();
    }
    out["discount_type"] = text(b->discountType);
    out["discount_value"] = real(b->discountValue);
    out["discount_by"] = integer(b->discountBy);
    Json charge = Json::object();
    // A removed charge is reported as "NONE" although the row keeps its mode; the stored value
    // still goes out beside it.
    charge["mode"] = b->serviceChargeRemovedBy ? Json("NONE") : text(b->serviceChargeMode);
    charge["value"] = real(b->serviceChargeValue);
    out["service_charge"] = std::move(charge);
    out["service_charge_removed_by"] = integer(b->serviceChargeRemovedBy);
    out["subtotal"] = real(b->subtotal);
    out["discount_total"] = real(b->discountTotal);
    out["service_charge_amount"] = real(feeMode ? 0.0 : b->serviceChargeAmount);
    out["delivery_fee"] = real(feeMode ? b->serviceChargeAmount : 0.0);
    out["tax_amount"] = real(b->taxAmount);
    out["grand_total"] = real(b->grandTotal);
    out["paid_total"] = real(b->paidTotal);
    out["tip_total"] = real(b->tipTotal);
    // The invoice's cashier counts as the one who closed the bill, so this is null until there is
    // an invoice.
    out["closed_by"] = invoice ? integer(invoice->cashierId) : Json();
    if (b->sessionUuid) {
        out["table_label"] = tableLabel(c, *b->sessionUuid);
    } else {
        // A bill without a session has no table, so the order's display number serves as its
        // label, as a number and not as text.
        out["table_label"] = order ? Json(order->displayNumber) : Json();
    }
    // These keys exist only on a posted bill; on others they are absent, not null.
    if (posted) {
        // The date is the local one: an invoice made at 22:30 UTC on the 1st, in a zone three
        // hours ahead, is dated the 2nd.
        out["document_date"] = documentTime.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        out["local_number"] = text(invoice->manualNumber);
        const Json inclusive = pricesIncludeTax(c, uuid);
        // When no item can tell, prices are taken to include tax.
        out["prices_include_tax"] = inclusive.is_null() ? Json(true) : inclusive;
        out["lines"] = invoiceLines(c, *invoice);
    }
    // Sent whether or not the bill is posted, so part payments of an open bill are included.
    out["payments"] = paymentsOfBill(c, uuid);
    return out;
}

Json RstSnapshots::reservation(DbConnection &c, const QString &uuid) {
    const auto &t = RstReservationsTable::instance();
    const std::optional<RstReservation> r = t.selectOne(c, t.uuid.eq(uuid));
    if (!r) return nullptr;
    Json out = Json::object();
    out["uuid"] = text(r->uuid);
    out["version"] = r->version;
    // An empty name goes out as "-", so the field always has some text.
    out["customer_name"] = r->customerName.isEmpty() ? Json("-") : text(r->customerName);
    out["phone"] = text(r->phone);
    // Local time without a zone, and seconds dropped: a local 19:30:45 goes out with the time
    // "19:30:00".
    out["reserved_at"] =
        r->reservedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString() + ":00";
    // A count of 0 or below goes out as 1.
    out["guest_count"] = std::max<std::int64_t>(r->guestCount, 1);
    out["table_id"] = integer(r->tableId);
    out["area_id"] = integer(r->areaId);
    out["note"] = text(r->note);
    // The local PENDING is called "BOOKED" in the cloud's form; other statuses keep their names.
    out["status"] = r->status == QLatin1String("PENDING") ? Json("BOOKED") : text(r->status);
    out["session_uuid"] = text(r->sessionUuid);
    // Any source other than CLOUD counts as "POS".
    out["source"] = r->source == QLatin1String("CLOUD") ? "CLOUD" : "POS";
    return out;
}

Json RstSnapshots::ticketsOfOrders(DbConnection &c, const std::vector<QString> &orderUuids) {
    Json out = Json::array();
    // With no orders there is nothing to match, so the query is skipped and the caller gets an
    // empty array.
    if (orderUuids.empty()) return out;
    const auto &t = RstKitchenTicketsTable::instance();
    const auto &items = RstKitchenTicketItemsTable::instance();
    for (const RstKitchenTicket &ticket :
         t.select(c, t.orderUuid.isIn(orderUuids), {t.createdAt.asc(), kStorageOrder})) {
        Json m = Json::object();
        m["uuid"] = text(ticket.uuid);
        m["order_uuid"] = text(ticket.orderUuid);
        m["station_id"] = ticket.stationId;
        m["kind"] = text(ticket.kind);
        m["ticket_no"] = ticket.ticketNo;
        m["status"] = text(ticket.status);
        m["created_at"] = utc(ticket.createdAt);
        Json lines = Json::array();
        // A ticket line carries just the item's uuid and the quantity; the name and options have
        // to be found through the order snapshot.
        for (const RstKitchenTicketItem &line : items.select(c, items.ticketUuid.eq(ticket.uuid), {kStorageOrder}))
            lines.push_back(Json{{"item_uuid", text(line.itemUuid)}, {"qty", real(line.qty)}});
        m["items"] = std::move(lines);
        out.push_back(std::move(m));
    }
    return out;
}

std::vector<RstEvent> RstSnapshots::events(DbConnection &c, const std::vector<QString> &eventIds) {
    if (eventIds.empty()) return {};
    const auto &t = RstEventsTable::instance();
    // Sorted by seq, not by the order of the ids given. An id without a row is passed over, so the
    // result can be shorter than the list and must not be matched to it by position.
    return t.select(c, t.eventId.isIn(eventIds), {t.seq.asc()});
}

Json RstSnapshots::eventJson(const RstEvent &event, const std::optional<QString> &hubDeviceUuid) {
    Json out = Json::object();
    out["event_id"] = text(event.eventId);
    // The event id doubles as the idempotency key, so the same event sent twice carries the same
    // key.
    out["idempotency_key"] = text(event.eventId);
    out["event_type"] = text(event.eventType);
    out["entity_type"] = text(event.entityType.toUpper());
    out["entity_uuid"] = text(event.entityUuid);
    out["branch_id"] = nullptr;
    // An event recorded without a device is put down to the hub's own; if that is unknown as well,
    // the field is null.
    out["device_uuid"] = event.deviceUuid ? text(event.deviceUuid) : text(hubDeviceUuid);
    out["user_id"] = integer(event.userId);
    out["session_uuid"] = text(event.sessionUuid);
    out["seq"] = event.seq;
    out["created_at"] = utc(event.createdAt);
    // Broken text, or JSON that is not an object, becomes an empty object, so one bad payload
    // neither throws nor changes the shape of the event.
    const Json payload = Json::parse(event.payloadJson.toStdString(), nullptr, false);
    out["payload"] = payload.is_object() ? payload : Json::object();
    return out;
}

// No value means the payment row was not found.
std::optional<QString> RstSnapshots::billOfPayment(DbConnection &c, const QString &paymentUuid) {
    const auto &p = RstPaymentsTable::instance();
    const std::optional<RstPayment> payment = p.selectOne(c, p.uuid.eq(paymentUuid));
    if (!payment) return std::nullopt;
    return payment->billUuid;
}

QCoro::Task<Json> RstSnapshots::build(QString entityType, QString uuid) {
    // The texts are captured by value, so the job owns what it reads. One job covers the whole
    // snapshot, including the nested reads.
    auto job = [entityType, uuid](DbConnection &c) { return build(c, entityType, uuid); };
    QCoro::Task<Json> reading = _db.run(std::move(job));
    co_return co_await reading;
}

}  // namespace kelu

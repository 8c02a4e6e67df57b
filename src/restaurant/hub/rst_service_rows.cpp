#include "restaurant/hub/rst_service_rows.h"

#include "data/db/db_connection.h"
#include "data/db/tables/restaurant/floor_tables.h"
#include "restaurant/domain/rst_exception.h"
#include "restaurant/hub/rst_hub_tables.h"
#include "restaurant/hub/rst_optional_json.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace kelu {

using Json = nlohmann::ordered_json;

namespace {

const db::OrderTerm kStorageOrder{QStringLiteral("rowid ASC")};

} // namespace

namespace RstServiceRows {

bool isActiveSession(const QString &status) {
    return status == QLatin1String("OPEN") || status == QLatin1String("ORDERING") ||
           status == QLatin1String("WAITING_PAYMENT") || status == QLatin1String("CHECKOUT");
}

std::optional<RstSession> session(DbConnection &c, const QString &uuid) {
    return sessionsT().selectOne(c, sessionsT().uuid.eq(uuid));
}

RstSession sessionOrThrow(DbConnection &c, const QString &uuid) {
    auto row = session(c, uuid);
    if (!row) throw RstException(RstError::notFound, "session " + uuid.toStdString());
    return std::move(*row);
}

std::optional<RstSession> activeSessionOfTable(DbConnection &c, std::int64_t tableId) {
    auto open = linksT().select(c, linksT().tableId.eq(tableId) && linksT().toAt.isNull(), {}, 1);
    if (open.empty()) return std::nullopt;
    return session(c, open.front().sessionUuid);
}

std::vector<std::int64_t> tableIdsOf(DbConnection &c, const QString &sessionUuid) {
    std::vector<std::int64_t> ids;
    for (const auto &link : linksT().select(c, linksT().sessionUuid.eq(sessionUuid) && linksT().toAt.isNull(),
                                            {linksT().fromAt.asc(), kStorageOrder}))
        ids.push_back(link.tableId);
    return ids;
}

Json sessionJson(const RstSession &s, const std::vector<std::int64_t> &tableIds) {
    // Key by key into the object (an initializer list builds every pair as an array first).
    Json out = Json::object();
    out["uuid"] = s.uuid.toStdString();
    out["display_no"] = s.displayNo;
    out["status"] = s.status.toStdString();
    out["guest_count"] = s.guestCount;
    out["waiter_id"] = optInt(s.waiterId);
    out["opened_by"] = optInt(s.openedBy);
    out["opened_at"] = rstIso(s.openedAt);
    out["closed_at"] = rstIso(s.closedAt);
    out["table_group_uuid"] = optText(s.tableGroupUuid);
    out["reservation_uuid"] = optText(s.reservationUuid);
    out["table_ids"] = tableIds;
    out["version"] = s.version;
    return out;
}

std::optional<RstOrder> order(DbConnection &c, const QString &uuid) { return ordersT().selectOne(c, ordersT().uuid.eq(uuid)); }

RstOrder orderOrThrow(DbConnection &c, const QString &uuid) {
    auto row = order(c, uuid);
    if (!row) throw RstException(RstError::notFound, "order " + uuid.toStdString());
    return std::move(*row);
}

std::optional<RstOrderItem> item(DbConnection &c, const QString &uuid) { return itemsT().selectOne(c, itemsT().uuid.eq(uuid)); }

RstOrderItem itemOrThrow(DbConnection &c, const QString &uuid) {
    auto row = item(c, uuid);
    if (!row) throw RstException(RstError::notFound, "item " + uuid.toStdString());
    return std::move(*row);
}

std::vector<RstOrder> ordersOfSession(DbConnection &c, const QString &sessionUuid) {
    return ordersT().select(c, ordersT().sessionUuid.eq(sessionUuid), {ordersT().createdAt.asc(), kStorageOrder});
}

std::vector<RstOrderItem> itemsOfOrder(DbConnection &c, const QString &orderUuid) {
    return itemsT().select(c, itemsT().orderUuid.eq(orderUuid), {itemsT().createdAt.asc(), kStorageOrder});
}

std::vector<RstOrderItemOption> optionsOfItems(DbConnection &c, const std::vector<QString> &itemUuids) {
    if (itemUuids.empty()) return {};
    return optionsT().select(c, optionsT().itemUuid.isIn(itemUuids), {kStorageOrder});
}

Json itemJson(const RstOrderItem &item, const std::vector<RstOrderItemOption> &options) {
    Json list = Json::array();
    for (const RstOrderItemOption &o : options) {
        if (o.itemUuid != item.uuid) continue;
        Json option = Json::object();
        option["group_id"] = o.groupId;
        option["group_name"] = o.groupName.toStdString();
        option["group_name_en"] = optText(o.groupNameEn);
        option["group_name_he"] = optText(o.groupNameHe);
        option["value_id"] = o.valueId;
        option["value_label"] = o.valueLabel.toStdString();
        option["value_label_en"] = optText(o.valueLabelEn);
        option["value_label_he"] = optText(o.valueLabelHe);
        option["price_delta"] = o.priceDelta;
        list.push_back(std::move(option));
    }
    Json out = Json::object();
    out["uuid"] = item.uuid.toStdString();
    out["order_uuid"] = item.orderUuid.toStdString();
    out["product_id"] = item.productId.toStdString();
    out["name"] = item.name.toStdString();
    out["name_en"] = optText(item.nameEn);
    out["name_he"] = optText(item.nameHe);
    out["unit_price"] = item.unitPrice;
    out["options_total"] = item.optionsTotal;
    out["qty"] = item.qty;
    out["discount_type"] = item.discountType.toStdString();
    out["discount_value"] = item.discountValue;
    out["tax_rate"] = item.taxRate;
    out["tax_inclusive"] = item.taxInclusive;
    out["note"] = optText(item.note);
    out["seat_no"] = optInt(item.seatNo);
    out["takeaway"] = item.takeaway;
    out["station_id"] = optInt(item.stationId);
    out["kitchen_status"] = item.kitchenStatus.toStdString();
    out["sent_at"] = rstIso(item.sentAt);
    out["ready_at"] = rstIso(item.readyAt);
    out["cancelled_at"] = rstIso(item.cancelledAt);
    out["cancelled_by"] = optInt(item.cancelledBy);
    out["cancel_reason"] = optText(item.cancelReason);
    out["paid_amount"] = item.paidAmount;
    out["version"] = item.version;
    out["options"] = std::move(list);
    return out;
}

Json itemJson(DbConnection &c, const QString &itemUuid) {
    const RstOrderItem row = itemOrThrow(c, itemUuid);
    return itemJson(row, optionsOfItems(c, {itemUuid}));
}

Json orderJson(DbConnection &c, const RstOrder &o) {
    const auto items = itemsOfOrder(c, o.uuid);
    std::vector<QString> uuids;
    for (const auto &i : items) uuids.push_back(i.uuid);
    const auto options = optionsOfItems(c, uuids);
    Json list = Json::array();
    for (const RstOrderItem &i : items) list.push_back(itemJson(i, options));
    Json out = Json::object();
    out["uuid"] = o.uuid.toStdString();
    out["session_uuid"] = optText(o.sessionUuid);
    out["origin_session_uuid"] = optText(o.originSessionUuid);
    out["order_type"] = o.orderType.toStdString();
    out["display_number"] = o.displayNumber;
    out["status"] = o.status.toStdString();
    out["source"] = o.source.toStdString();
    out["qr_request_uuid"] = optText(o.qrRequestUuid);
    out["waiter_id"] = optInt(o.waiterId);
    out["created_by"] = optInt(o.createdBy);
    out["device_uuid"] = optText(o.deviceUuid);
    out["customer_name"] = optText(o.customerName);
    out["customer_mobile"] = optText(o.customerMobile);
    out["note"] = optText(o.note);
    out["sent_at"] = rstIso(o.sentAt);
    out["created_at"] = rstIso(o.createdAt);
    out["version"] = o.version;
    out["items"] = std::move(list);
    return out;
}

std::optional<RstBill> billOfSession(DbConnection &c, const QString &sessionUuid) {
    auto rows = billsT().select(c, billsT().sessionUuid.eq(sessionUuid), {kStorageOrder}, 1);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

std::optional<RstBill> billOfOrder(DbConnection &c, const RstOrder &o) {
    if (o.sessionUuid) return billOfSession(c, *o.sessionUuid);
    auto rows = billsT().select(c, billsT().orderUuid.eq(o.uuid), {kStorageOrder}, 1);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

Json billJson(const RstBill &b) {
    Json out = Json::object();
    out["uuid"] = b.uuid.toStdString();
    out["session_uuid"] = optText(b.sessionUuid);
    out["order_uuid"] = optText(b.orderUuid);
    out["status"] = b.status.toStdString();
    out["discount_type"] = b.discountType.toStdString();
    out["discount_value"] = b.discountValue;
    out["service_charge_mode"] = b.serviceChargeMode.toStdString();
    out["service_charge_value"] = b.serviceChargeValue;
    out["service_charge_taxable"] = b.serviceChargeTaxable;
    out["service_charge_removed"] = b.serviceChargeRemovedBy.has_value();
    out["subtotal"] = b.subtotal;
    out["discount_total"] = b.discountTotal;
    out["service_charge_amount"] = b.serviceChargeAmount;
    out["tax_amount"] = b.taxAmount;
    out["grand_total"] = b.grandTotal;
    out["paid_total"] = b.paidTotal;
    out["tip_total"] = b.tipTotal;
    out["remaining"] = std::round((b.grandTotal - b.paidTotal) * 100.0) / 100.0;
    out["invoice_client_uuid"] = optText(b.invoiceClientUuid);
    out["invoice_number"] = optText(b.invoiceNumber);
    out["posted_at"] = rstIso(b.postedAt);
    out["party_id"] = optInt(b.partyId);
    out["customer_name"] = optText(b.customerName);
    out["version"] = b.version;
    return out;
}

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

double itemNet(const RstOrderItem &item) {
    const double gross = (item.unitPrice + item.optionsTotal) * item.qty;
    double discount = 0;
    if (item.discountType == QLatin1String("PERCENT")) discount = gross * item.discountValue / 100.0;
    else if (item.discountType == QLatin1String("FIXED")) discount = item.discountValue;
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
    if (!order.sessionUuid) return numbers;
    const auto &tablesT = RstTablesTable::instance();
    for (std::int64_t id : tableIdsOf(c, *order.sessionUuid))
        if (auto t = tablesT.selectOne(c, tablesT.id.eq(id))) numbers.push_back(t->number.toStdString());
    return numbers;
}

Json ticketJson(DbConnection &c, const QString &ticketUuid) {
    const auto &tickets = RstKitchenTicketsTable::instance();
    auto ticket = tickets.selectOne(c, tickets.uuid.eq(ticketUuid));
    if (!ticket) throw std::runtime_error("no kitchen ticket " + ticketUuid.toStdString());
    const RstOrder o = orderOrThrow(c, ticket->orderUuid);
    const auto &lines = RstKitchenTicketItemsTable::instance();
    std::vector<QString> uuids;
    for (const auto &line : lines.select(c, lines.ticketUuid.eq(ticketUuid))) uuids.push_back(line.itemUuid);
    std::vector<RstOrderItem> items;
    if (!uuids.empty()) items = itemsT().select(c, itemsT().uuid.isIn(uuids));
    return ticketJson(*ticket, o, tableNumbersOf(c, o), std::move(items), optionsOfItems(c, uuids));
}

Json ticketJson(const RstKitchenTicket &ticket, const RstOrder &o, const Json &tableNumbers,
                std::vector<RstOrderItem> items, const std::vector<RstOrderItemOption> &options) {
    // Items by uuid, as a look-up of a set of uuids on their unique key gives them.
    std::sort(items.begin(), items.end(), [](const RstOrderItem &a, const RstOrderItem &b) {
        return a.uuid.toUtf8() < b.uuid.toUtf8();
    });
    Json list = Json::array();
    for (const RstOrderItem &i : items) {
        Json opts = Json::array();
        for (const auto &opt : options)
            if (opt.itemUuid == i.uuid) {
                Json option = Json::object();
                option["group_name"] = opt.groupName.toStdString();
                option["value_label"] = opt.valueLabel.toStdString();
                option["value_label_en"] = optText(opt.valueLabelEn);
                option["value_label_he"] = optText(opt.valueLabelHe);
                opts.push_back(std::move(option));
            }
        Json line = Json::object();
        line["uuid"] = i.uuid.toStdString();
        line["name"] = i.name.toStdString();
        line["name_en"] = optText(i.nameEn);
        line["name_he"] = optText(i.nameHe);
        line["qty"] = i.qty;
        line["note"] = optText(i.note);
        line["seat_no"] = optInt(i.seatNo);
        line["takeaway"] = i.takeaway;
        line["kitchen_status"] = i.kitchenStatus.toStdString();
        line["options"] = std::move(opts);
        list.push_back(std::move(line));
    }
    Json out = Json::object();
    out["uuid"] = ticket.uuid.toStdString();
    out["order_uuid"] = ticket.orderUuid.toStdString();
    out["station_id"] = ticket.stationId;
    out["kind"] = ticket.kind.toStdString();
    out["ticket_no"] = ticket.ticketNo;
    out["status"] = ticket.status.toStdString();
    out["created_at"] = rstIso(ticket.createdAt);
    out["order_type"] = o.orderType.toStdString();
    out["display_number"] = o.displayNumber;
    out["table_numbers"] = tableNumbers;
    out["waiter_id"] = optInt(o.waiterId);
    out["order_note"] = optText(o.note);
    out["items"] = std::move(list);
    return out;
}

} // namespace RstServiceRows

}  // namespace kelu

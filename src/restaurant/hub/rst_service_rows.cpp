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
    return Json{{"uuid", s.uuid.toStdString()},
                {"display_no", s.displayNo},
                {"status", s.status.toStdString()},
                {"guest_count", s.guestCount},
                {"waiter_id", optInt(s.waiterId)},
                {"opened_by", optInt(s.openedBy)},
                {"opened_at", rstIso(s.openedAt)},
                {"closed_at", rstIso(s.closedAt)},
                {"table_group_uuid", optText(s.tableGroupUuid)},
                {"reservation_uuid", optText(s.reservationUuid)},
                {"table_ids", tableIds},
                {"version", s.version}};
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
        list.push_back({{"group_id", o.groupId},
                        {"group_name", o.groupName.toStdString()},
                        {"group_name_en", optText(o.groupNameEn)},
                        {"group_name_he", optText(o.groupNameHe)},
                        {"value_id", o.valueId},
                        {"value_label", o.valueLabel.toStdString()},
                        {"value_label_en", optText(o.valueLabelEn)},
                        {"value_label_he", optText(o.valueLabelHe)},
                        {"price_delta", o.priceDelta}});
    }
    return Json{{"uuid", item.uuid.toStdString()},
                {"order_uuid", item.orderUuid.toStdString()},
                {"product_id", item.productId.toStdString()},
                {"name", item.name.toStdString()},
                {"name_en", optText(item.nameEn)},
                {"name_he", optText(item.nameHe)},
                {"unit_price", item.unitPrice},
                {"options_total", item.optionsTotal},
                {"qty", item.qty},
                {"discount_type", item.discountType.toStdString()},
                {"discount_value", item.discountValue},
                {"tax_rate", item.taxRate},
                {"tax_inclusive", item.taxInclusive},
                {"note", optText(item.note)},
                {"seat_no", optInt(item.seatNo)},
                {"takeaway", item.takeaway},
                {"station_id", optInt(item.stationId)},
                {"kitchen_status", item.kitchenStatus.toStdString()},
                {"sent_at", rstIso(item.sentAt)},
                {"ready_at", rstIso(item.readyAt)},
                {"cancelled_at", rstIso(item.cancelledAt)},
                {"cancelled_by", optInt(item.cancelledBy)},
                {"cancel_reason", optText(item.cancelReason)},
                {"paid_amount", item.paidAmount},
                {"version", item.version},
                {"options", list}};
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
    return Json{{"uuid", o.uuid.toStdString()},
                {"session_uuid", optText(o.sessionUuid)},
                {"origin_session_uuid", optText(o.originSessionUuid)},
                {"order_type", o.orderType.toStdString()},
                {"display_number", o.displayNumber},
                {"status", o.status.toStdString()},
                {"source", o.source.toStdString()},
                {"qr_request_uuid", optText(o.qrRequestUuid)},
                {"waiter_id", optInt(o.waiterId)},
                {"created_by", optInt(o.createdBy)},
                {"device_uuid", optText(o.deviceUuid)},
                {"customer_name", optText(o.customerName)},
                {"customer_mobile", optText(o.customerMobile)},
                {"note", optText(o.note)},
                {"sent_at", rstIso(o.sentAt)},
                {"created_at", rstIso(o.createdAt)},
                {"version", o.version},
                {"items", list}};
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
    return Json{{"uuid", b.uuid.toStdString()},
                {"session_uuid", optText(b.sessionUuid)},
                {"order_uuid", optText(b.orderUuid)},
                {"status", b.status.toStdString()},
                {"discount_type", b.discountType.toStdString()},
                {"discount_value", b.discountValue},
                {"service_charge_mode", b.serviceChargeMode.toStdString()},
                {"service_charge_value", b.serviceChargeValue},
                {"service_charge_taxable", b.serviceChargeTaxable},
                {"service_charge_removed", b.serviceChargeRemovedBy.has_value()},
                {"subtotal", b.subtotal},
                {"discount_total", b.discountTotal},
                {"service_charge_amount", b.serviceChargeAmount},
                {"tax_amount", b.taxAmount},
                {"grand_total", b.grandTotal},
                {"paid_total", b.paidTotal},
                {"tip_total", b.tipTotal},
                {"remaining", std::round((b.grandTotal - b.paidTotal) * 100.0) / 100.0},
                {"invoice_client_uuid", optText(b.invoiceClientUuid)},
                {"invoice_number", optText(b.invoiceNumber)},
                {"posted_at", rstIso(b.postedAt)},
                {"party_id", optInt(b.partyId)},
                {"customer_name", optText(b.customerName)},
                {"version", b.version}};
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
            if (opt.itemUuid == i.uuid)
                opts.push_back({{"group_name", opt.groupName.toStdString()},
                                {"value_label", opt.valueLabel.toStdString()},
                                {"value_label_en", optText(opt.valueLabelEn)},
                                {"value_label_he", optText(opt.valueLabelHe)}});
        list.push_back({{"uuid", i.uuid.toStdString()},
                        {"name", i.name.toStdString()},
                        {"name_en", optText(i.nameEn)},
                        {"name_he", optText(i.nameHe)},
                        {"qty", i.qty},
                        {"note", optText(i.note)},
                        {"seat_no", optInt(i.seatNo)},
                        {"takeaway", i.takeaway},
                        {"kitchen_status", i.kitchenStatus.toStdString()},
                        {"options", opts}});
    }
    return Json{{"uuid", ticket.uuid.toStdString()},
                {"order_uuid", ticket.orderUuid.toStdString()},
                {"station_id", ticket.stationId},
                {"kind", ticket.kind.toStdString()},
                {"ticket_no", ticket.ticketNo},
                {"status", ticket.status.toStdString()},
                {"created_at", rstIso(ticket.createdAt)},
                {"order_type", o.orderType.toStdString()},
                {"display_number", o.displayNumber},
                {"table_numbers", tableNumbers},
                {"waiter_id", optInt(o.waiterId)},
                {"order_note", optText(o.note)},
                {"items", list}};
}

} // namespace RstServiceRows

}  // namespace kelu

// The order commands of the engine: creating an order with its items and options, and sending
// its pending items to the kitchen (one ticket per station, a print job where the station
// prints).
#include "restaurant/hub/rst_engine.h"
#include "restaurant/hub/rst_service_rows.h"

#include "data/db/db_connection.h"
#include "data/db/tables/restaurant/station_tables.h"
#include "restaurant/data/rst_config_storage.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/domain/rst_exception.h"
#include "restaurant/domain/rst_state_machines.h"

#include "base/json/json_utils.h"

#include <map>

using Json = nlohmann::ordered_json;

namespace {

const $RstOrdersTable &ordersT() { return $RstOrdersTable::instance(); }
const $RstOrderItemsTable &itemsT() { return $RstOrderItemsTable::instance(); }
const $RstOrderItemOptionsTable &optionsT() { return $RstOrderItemOptionsTable::instance(); }

Json optText(const std::optional<QString> &v) { return v ? Json(v->toStdString()) : Json(); }
Json optInt(const std::optional<std::int64_t> &v) { return v ? Json(*v) : Json(); }
std::optional<QString> qText(const Json &v) {
    auto t = J::stringOrNull(v);
    return t ? std::optional<QString>(QString::fromStdString(*t)) : std::nullopt;
}

void addItem(RstCommandContext &ctx, const QString &orderUuid, const Json &item) {
    const auto productId = qText(jsonField(item, "product_id"));
    if (!productId) throw RstException("VALIDATION_FAILED", "missing product_id");
    const auto &unavailable = $RstUnavailableProductsTable::instance();
    if (unavailable.count(ctx.db, unavailable.productId.eq(*productId)) > 0)
        throw RstException("PRODUCT_UNAVAILABLE", productId->toStdString(), {{"product_id", productId->toStdString()}});
    const QString itemUuid = qText(jsonField(item, "uuid")).value_or(RstCommandContext::newUuid());
    double optionsTotal = 0;
    const auto groups = RstConfigStorage::optionGroupsOf(ctx.db, *productId);
    std::vector<RstOrderItemOptionsCompanion> options;
    for (const Json &chosen : J::mapList(jsonField(item, "options"))) {
        const auto valueId = J::intOrNull(jsonField(chosen, "value_id"));
        const ProductOptionValue *value = nullptr;
        const ProductOptionGroup *group = nullptr;
        for (const auto &g : groups)
            for (const auto &v : g.values)
                if (valueId && v.id == *valueId) value = &v, group = &g.group;
        if (!value)
            throw RstException("OPTIONS_INVALID", "unknown option " + J::string(jsonField(chosen, "value_id")),
                               {{"product_id", productId->toStdString()}});
        optionsTotal += value->priceDelta;
        RstOrderItemOptionsCompanion row =
            RstOrderItemOptionsCompanion::insert(RstCommandContext::newUuid(), itemUuid, group->id, value->id);
        row.groupName = group->name;
        row.valueLabel = value->label;
        row.priceDelta = value->priceDelta;
        options.push_back(std::move(row));
    }
    RstOrderItemsCompanion row = RstOrderItemsCompanion::insert(itemUuid, orderUuid, *productId, ctx.now);
    row.name = QString::fromStdString(J::string(jsonField(item, "name")));
    row.unitPrice = J::number(jsonField(item, "unit_price"));
    row.optionsTotal = optionsTotal;
    row.qty = J::number(jsonField(item, "qty"), 1.0);
    row.note.emplace(qText(jsonField(item, "note")));
    row.seatNo.emplace(J::intOrNull(jsonField(item, "seat_no")));
    row.takeaway = J::boolean(jsonField(item, "takeaway"));
    row.stationId.emplace(RstConfigStorage::stationIdFor(ctx.db, J::intOrNull(jsonField(item, "group_id")), *productId));
    itemsT().insert(ctx.db, row);
    for (const auto &option : options) optionsT().insert(ctx.db, option);
}

// Sends the order's pending items; returns the tickets made.
Json sendPending(RstCommandContext &ctx, const RstOrder &order) {
    const QString day = ctx.businessDay();
    const auto items = itemsT().select(ctx.db, itemsT().orderUuid.eq(order.uuid), {itemsT().createdAt.asc()});
    std::map<std::int64_t, std::vector<const RstOrderItem *>> byStation;
    std::map<std::int64_t, std::optional<RstStation>> stations;
    for (const RstOrderItem &item : items) {
        if (item.kitchenStatus != QLatin1String("PENDING")) continue;
        std::optional<RstStation> station;
        if (item.stationId) {
            if (!stations.count(*item.stationId)) stations[*item.stationId] = RstConfigStorage::station(ctx.db, *item.stationId);
            station = stations[*item.stationId];
        }
        const bool routed = station && station->active;
        RstOrderItemsCompanion change;
        change.kitchenStatus = QString::fromStdString(
            RstStateMachines::itemTransition(item.kitchenStatus.toStdString(), routed ? "SEND" : "SEND_NO_STATION"));
        change.sentAt.emplace(ctx.now);
        change.version = item.version + 1;
        itemsT().update(ctx.db, change, itemsT().uuid.eq(item.uuid));
        if (routed) byStation[*item.stationId].push_back(&item);
    }
    Json tickets = Json::array();
    for (const auto &[stationId, stationItems] : byStation) {
        const RstStation &station = *stations[stationId];
        const QString ticketUuid = RstCommandContext::newUuid();
        const std::int64_t number = ctx.nextCounter(QStringLiteral("ticket_no:%1:%2").arg(stationId).arg(day));
        RstKitchenTicketsCompanion ticket = RstKitchenTicketsCompanion::insert(ticketUuid, order.uuid, stationId, ctx.now);
        ticket.ticketNo = number;
        $RstKitchenTicketsTable::instance().insert(ctx.db, ticket);
        Json lines = Json::array();
        for (const RstOrderItem *item : stationItems) {
            $RstKitchenTicketItemsTable::instance().insert(
                ctx.db, RstKitchenTicketItemsCompanion::insert(ticketUuid, item->uuid, {.qty = item->qty}));
            lines.push_back({{"item_uuid", item->uuid.toStdString()}, {"name", item->name.toStdString()}, {"qty", item->qty}});
        }
        if (station.output == QLatin1String("PRINTER") || station.output == QLatin1String("BOTH")) {
            RstPrintJobsCompanion job = RstPrintJobsCompanion::insert(RstCommandContext::newUuid(), ctx.now);
            job.ticketUuid.emplace(ticketUuid);
            job.stationId.emplace(stationId);
            job.printerJson.emplace(station.printerJson);
            $RstPrintJobsTable::instance().insert(ctx.db, job);
            ctx.markPrintJobsQueued();
        }
        Json map = {{"uuid", ticketUuid.toStdString()}, {"order_uuid", order.uuid.toStdString()},
                    {"station_id", stationId}, {"ticket_no", number}, {"kind", "NEW"}, {"items", lines}};
        ctx.emitEvent(QStringLiteral("KITCHEN_TICKET_CREATED"), QStringLiteral("ticket"), ticketUuid, map,
                 QStringLiteral("STATION:%1").arg(stationId), order.sessionUuid);
        tickets.push_back(std::move(map));
    }
    std::vector<RstStateMachines::ItemState> states;
    for (const RstOrderItem &item : itemsT().select(ctx.db, itemsT().orderUuid.eq(order.uuid))) {
        bool tracked = false;
        if (item.stationId && stations.count(*item.stationId) && stations[*item.stationId])
            tracked = stations[*item.stationId]->trackReady != QLatin1String("NONE");
        states.push_back({item.kitchenStatus.toStdString(), tracked});
    }
    RstOrdersCompanion change;
    change.status = QString::fromStdString(RstStateMachines::deriveOrderStatus(states, false));
    change.sentAt.emplace(ctx.now);
    change.version = order.version + 1;
    ordersT().update(ctx.db, change, ordersT().uuid.eq(order.uuid));
    return tickets;
}

} // namespace

namespace RstServiceRows {

std::optional<RstOrder> order(DbConnection &c, const QString &uuid) { return ordersT().selectOne(c, ordersT().uuid.eq(uuid)); }

std::vector<RstOrder> ordersOfSession(DbConnection &c, const QString &sessionUuid) {
    return ordersT().select(c, ordersT().sessionUuid.eq(sessionUuid), {ordersT().createdAt.asc()});
}

Json orderJson(DbConnection &c, const RstOrder &o) {
    Json items = Json::array();
    for (const RstOrderItem &item : itemsT().select(c, itemsT().orderUuid.eq(o.uuid), {itemsT().createdAt.asc()})) {
        Json options = Json::array();
        for (const auto &opt : optionsT().select(c, optionsT().itemUuid.eq(item.uuid)))
            options.push_back({{"group_id", opt.groupId}, {"value_id", opt.valueId},
                               {"group_name", opt.groupName.toStdString()},
                               {"value_label", opt.valueLabel.toStdString()}, {"price_delta", opt.priceDelta}});
        items.push_back({{"uuid", item.uuid.toStdString()},
                         {"product_id", item.productId.toStdString()},
                         {"name", item.name.toStdString()},
                         {"unit_price", item.unitPrice},
                         {"options_total", item.optionsTotal},
                         {"qty", item.qty},
                         {"note", optText(item.note)},
                         {"seat_no", optInt(item.seatNo)},
                         {"station_id", optInt(item.stationId)},
                         {"kitchen_status", item.kitchenStatus.toStdString()},
                         {"paid_amount", item.paidAmount},
                         {"options", options},
                         {"version", item.version}});
    }
    return Json{{"uuid", o.uuid.toStdString()},
                {"session_uuid", optText(o.sessionUuid)},
                {"order_type", o.orderType.toStdString()},
                {"display_number", o.displayNumber},
                {"status", o.status.toStdString()},
                {"source", o.source.toStdString()},
                {"customer_name", optText(o.customerName)},
                {"note", optText(o.note)},
                {"created_at", rstIso(o.createdAt)},
                {"sent_at", rstIso(o.sentAt)},
                {"items", items},
                {"version", o.version}};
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
                {"subtotal", b.subtotal},
                {"discount_total", b.discountTotal},
                {"service_charge_amount", b.serviceChargeAmount},
                {"tax_amount", b.taxAmount},
                {"grand_total", b.grandTotal},
                {"paid_total", b.paidTotal},
                {"tip_total", b.tipTotal},
                {"version", b.version}};
}

} // namespace RstServiceRows

QCoro::Task<RstResult> RstEngine::createOrder(RstActor actor, std::optional<QString> key, OrderInput in) {
    RstCommandBody body = [in = std::move(in)](RstCommandContext &ctx) -> Json {
        const Json items = J::mapList(in.items);
        if (items.empty()) throw RstException("VALIDATION_FAILED", "order has no items");
        if (in.sessionUuid) {
            auto session = RstServiceRows::session(ctx.db, *in.sessionUuid);
            if (!session) throw RstException("NOT_FOUND", "session " + in.sessionUuid->toStdString());
            const std::string next = RstStateMachines::sessionTransition(session->status.toStdString(), "ORDER_ADDED");
            if (next != session->status.toStdString()) {
                RstSessionsCompanion change;
                change.status = QString::fromStdString(next);
                change.version = session->version + 1;
                $RstSessionsTable::instance().update(ctx.db, change, $RstSessionsTable::instance().uuid.eq(session->uuid));
                Json map = RstServiceRows::sessionJson(*RstServiceRows::session(ctx.db, session->uuid),
                                                       RstServiceRows::tableIdsOf(ctx.db, session->uuid));
                ctx.queueEntity(QStringLiteral("session"), session->uuid, session->version + 1);
                ctx.emitEvent(QStringLiteral("SESSION_UPDATED"), QStringLiteral("session"), session->uuid, map,
                         QStringLiteral("ALL"), session->uuid);
            }
        }
        const QString uuid = in.orderUuid.value_or(RstCommandContext::newUuid());
        RstOrdersCompanion row = RstOrdersCompanion::insert(uuid, ctx.now);
        row.sessionUuid.emplace(in.sessionUuid);
        row.orderType = in.orderType;
        row.displayNumber = ctx.nextCounter(QStringLiteral("order_no:") + ctx.businessDay());
        row.source = in.source;
        row.waiterId.emplace(ctx.actor.userId);
        row.createdBy.emplace(ctx.actor.userId);
        if (ctx.actor.deviceUuid) row.deviceUuid.emplace(QString::fromStdString(*ctx.actor.deviceUuid));
        row.customerName.emplace(in.customerName);
        row.customerMobile.emplace(in.customerMobile);
        row.note.emplace(in.note);
        row.status = QStringLiteral("CONFIRMED");
        ordersT().insert(ctx.db, row);
        for (const Json &item : items) addItem(ctx, uuid, item);
        Json map = RstServiceRows::orderJson(ctx.db, *RstServiceRows::order(ctx.db, uuid));
        ctx.emitEvent(QStringLiteral("ORDER_CREATED"), QStringLiteral("order"), uuid, map, QStringLiteral("ALL"), in.sessionUuid);
        Json tickets = Json::array();
        if (in.send) {
            tickets = sendPending(ctx, *RstServiceRows::order(ctx.db, uuid));
            map = RstServiceRows::orderJson(ctx.db, *RstServiceRows::order(ctx.db, uuid));
            ctx.emitEvent(QStringLiteral("ORDER_UPDATED"), QStringLiteral("order"), uuid, map, QStringLiteral("ALL"),
                     in.sessionUuid);
        }
        ctx.queueEntity(QStringLiteral("order"), uuid, map["version"].get<std::int64_t>());
        map["tickets"] = std::move(tickets);
        return map;
    };
    return command(QStringLiteral("CREATE_ORDER"), std::move(actor), std::move(key), std::move(body), "create_order");
}

QCoro::Task<RstResult> RstEngine::sendOrderToKitchen(RstActor actor, std::optional<QString> key, QString orderUuid) {
    RstCommandBody body = [orderUuid = std::move(orderUuid)](RstCommandContext &ctx) -> Json {
        auto order = RstServiceRows::order(ctx.db, orderUuid);
        if (!order) throw RstException("NOT_FOUND", "order " + orderUuid.toStdString());
        Json tickets = sendPending(ctx, *order);
        Json map = RstServiceRows::orderJson(ctx.db, *RstServiceRows::order(ctx.db, orderUuid));
        ctx.emitEvent(QStringLiteral("ORDER_UPDATED"), QStringLiteral("order"), orderUuid, map, QStringLiteral("ALL"),
                 order->sessionUuid);
        ctx.queueEntity(QStringLiteral("order"), orderUuid, map["version"].get<std::int64_t>());
        return Json{{"order", map}, {"tickets", tickets}};
    };
    return command(QStringLiteral("SEND_ORDER_TO_KITCHEN"), std::move(actor), std::move(key), std::move(body),
                   "create_order");
}

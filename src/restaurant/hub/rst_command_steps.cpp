/*
 * Carries out the writes that several commands share on sessions, bills, orders, items and kitchen
 * tickets, on the command context's connection. Item changes come first, because the order's
 * status and the bill's totals are worked out from the items as they then stand. Sending groups
 * pending items by station into tickets and print jobs, while cancelling goes on to close tickets,
 * refresh the order and recalculate the bill. Some rows are mirrored in memory after a write
 * instead of being read back, so those copies must match what the database stores, including
 * versions and times cut to the second.
 */
#include "restaurant/hub/rst_command_steps.h"

#include "base/json/json_object_builder.h"
#include "data/db/db_connection.h"
#include "data/db/tables/restaurant/floor_tables.h"
#include "data/db/tables/restaurant/hub_log_tables.h"
#include "restaurant/data/rst_config_storage.h"
#include "restaurant/data/rst_kept_select.h"
#include "restaurant/data/rst_kept_update.h"
#include "restaurant/domain/rst_exception.h"
#include "restaurant/domain/rst_state_machines.h"
#include "restaurant/hub/rst_bill_steps.h"
#include "restaurant/hub/rst_hub_tables.h"
#include "restaurant/hub/rst_bill_status.h"

#include <algorithm>
#include <map>
#include <utility>

namespace kelu {

namespace {

// A real number as the database gives it back: a whole value is kept as an integer, so a
// negative zero reads back as zero.
double asStored(double value) { return value == 0.0 ? 0.0 : value; }

bool oneOf(const QString &v, std::initializer_list<const char *> list) {
    return std::any_of(list.begin(), list.end(), [&](const char *s) { return v == QLatin1String(s); });
}

// A new kitchen ticket row of the kind, numbered by the station's counter of the business day;
// gives the row as written (an open ticket, its time to the second), without reading it back.
RstKitchenTicket insertTicket(RstCommandContext &ctx, const QString &orderUuid, std::int64_t stationId,
                              const QString &kind) {
    RstKitchenTicket stored;
    stored.uuid = RstCommandContext::newUuid();
    stored.orderUuid = orderUuid;
    stored.stationId = stationId;
    stored.kind = kind;
    // Station and business day are both part of the key, so each station counts for itself and
    // starts again at 1 on a new day. Tickets of every kind draw from the same counter.
    stored.ticketNo = ctx.nextCounter(QStringLiteral("ticket_no:%1:%2").arg(stationId).arg(ctx.businessDay()));
    stored.status = QStringLiteral("OPEN");
    // Taken through the column's own conversion to seconds and back, so the time equals what a
    // later read would give.
    stored.createdAt = db::dateTimeFromSeconds(db::dateTimeToSeconds(ctx.now, ticketsT().createdAt.info()));
    // No status is set here, so the row takes the column's default; the OPEN put into the returned
    // copy has to agree with it.
    RstKitchenTicketsCompanion ticket = RstKitchenTicketsCompanion::insert(stored.uuid, orderUuid, stationId, ctx.now);
    ticket.kind = kind;
    ticket.ticketNo = stored.ticketNo;
    ticketsT().insert(ctx.db, ticket);
    return stored;
}

} // namespace

namespace RstSteps {

void releaseTables(RstCommandContext &ctx, const QString &sessionUuid, const QDateTime &at, bool markCleaning) {
    // Collected before the links are closed below, so the tables to mark for cleaning are those
    // the session had until now.
    const std::vector<std::int64_t> ids = RstServiceRows::tableIdsOf(ctx.db, sessionUuid);
    RstSessionTablesCompanion close;
    close.toAt.emplace(at);
    // Links that already have an end keep it; only the ones still open get the new time.
    linksT().update(ctx.db, close, linksT().sessionUuid.eq(sessionUuid) && linksT().toAt.isNull());
    if (markCleaning && !ids.empty()) {
        const auto &tables = RstTablesTable::instance();
        RstTablesCompanion cleaning;
        cleaning.cleaningSince.emplace(at);
        tables.update(ctx.db, cleaning, tables.id.isIn(ids));
    }
}

QString createBill(RstCommandContext &ctx, const QString &orderType, std::optional<QString> orderUuid,
                   std::optional<QString> sessionUuid) {
    const ServiceChargeConfig &charge = ctx.settings().serviceCharge;
    // The charge is decided once, from the order type at creation, and copied into the bill's row.
    // Recalculation here rewrites the amounts but not this mode, value or taxable flag.
    const bool applies = charge.appliesTo(orderType.toStdString());
    const QString uuid = RstCommandContext::newUuid();
    RstBillsCompanion row = RstBillsCompanion::insert(uuid, ctx.now);
    row.sessionUuid.emplace(std::move(sessionUuid));
    row.orderUuid.emplace(std::move(orderUuid));
    row.serviceChargeMode = QString::fromStdString(applies ? charge.mode : std::string("NONE"));
    row.serviceChargeValue = applies ? charge.value : 0.0;
    row.serviceChargeTaxable = charge.taxable;
    billsT().insert(ctx.db, row);
    return uuid;
}

RstBill recalcBill(RstCommandContext &ctx, const QString &billUuid, bool itemAdded) {
    static const RstKeptSelect byUuid(billsT(), billsT().uuid.eq(QString()), {}, 2);
    auto bill = byUuid.one(ctx.db, {billUuid});
    if (!bill) throw RstException(RstError::notFound, "bill " + billUuid.toStdString());
    // The row was read in this transaction just now, which is what the other overload expects of
    // its argument.
    return recalcBill(ctx, std::move(*bill), itemAdded);
}

// The new version is counted from the row passed in, so a row older than the last write would give
// out a version number already used.
RstBill recalcBill(RstCommandContext &ctx, RstBill bill, bool itemAdded) {
    const QString billUuid = bill.uuid;
    // The items are read from the database here, so a command must write its item changes before
    // it calls this.
    const BillTotals totals =
        calculateBill(RstBilling::billInput(ctx.db, bill, RstServiceRows::itemsOfBill(ctx.db, bill), ctx.pricing));
    RstBillsCompanion change;
    // A bill that is no longer open keeps its status: the field stays unset, and the update then
    // leaves that column alone.
    if (itemAdded && isOpenBill(bill.status))
        change.status = QString::fromStdString(RstStateMachines::billTransition(bill.status.toStdString(), "ITEM_ADDED"));
    change.subtotal = totals.subtotal;
    change.discountTotal = totals.discountTotal();
    // One column holds both charges: a service charge of 5.00 and a delivery fee of 3.00 are
    // stored as 8.00.
    change.serviceChargeAmount = totals.serviceCharge + totals.deliveryFee;
    change.taxAmount = totals.taxTotal;
    change.grandTotal = totals.grandTotal;
    // Raised on each call, also when the totals come out the same as before.
    change.version = bill.version + 1;
    // The statement is built once and kept; the uuid to match is bound at each run.
    static const RstKeptUpdate byUuid(billsT(), billsT().uuid.eq(QString()));
    byUuid.run(ctx.db, change, {billUuid});
    // The row as just written, without reading it back.
    RstBill stored = std::move(bill);
    // Follows the update above: only a status that was really written replaces the one in the
    // copy.
    if (change.status) stored.status = *change.status;
    stored.subtotal = asStored(*change.subtotal);
    stored.discountTotal = asStored(*change.discountTotal);
    stored.serviceChargeAmount = asStored(*change.serviceChargeAmount);
    stored.taxAmount = asStored(*change.taxAmount);
    stored.grandTotal = asStored(*change.grandTotal);
    stored.version = *change.version;
    ctx.queueEntity(QStringLiteral("bill"), billUuid, stored.version);
    ctx.emitEvent(QStringLiteral("BILL_UPDATED"), QStringLiteral("bill"), billUuid, RstServiceRows::billJson(stored),
                  QStringLiteral("ALL"), stored.sessionUuid);
    return stored;
}

void setSessionStatus(RstCommandContext &ctx, const RstSession &session, const QString &status) {
    // With the status already in place nothing is written or queued, and the version stays as it
    // is.
    if (session.status == status) return;
    RstSessionsCompanion change;
    change.status = status;
    // The caller's session row is not touched, so its version is one behind after this call and
    // must be read again before another change. No event is emitted here either; announcing the
    // change is left to the caller.
    change.version = session.version + 1;
    static const RstKeptUpdate byUuid(sessionsT(), sessionsT().uuid.eq(QString()));
    byUuid.run(ctx.db, change, {session.uuid});
    ctx.queueEntity(QStringLiteral("session"), session.uuid, session.version + 1);
}

QString refreshOrderStatus(RstCommandContext &ctx, const QString &orderUuid, bool delivered) {
    RstOrder order = RstServiceRows::orderOrThrow(ctx.db, orderUuid);
    return refreshOrderStatus(ctx, order, RstServiceRows::itemsOfOrder(ctx.db, orderUuid), delivered);
}

QString refreshOrderStatus(RstCommandContext &ctx, RstOrder &order, const std::vector<RstOrderItem> &items,
                           bool delivered) {
    const QString orderUuid = order.uuid;
    // Stations by id, for looking up each item's station below.
    std::map<std::int64_t, RstStation> active;
    for (RstStation &s : RstConfigStorage::stations(ctx.db)) active.emplace(s.id, std::move(s));
    std::vector<RstStateMachines::ItemState> states;
    for (const RstOrderItem &item : items) {
        // An item counts as tracked only if its station is in the list and reports readiness in
        // some form. No station, an unknown station or "NONE" all make it untracked.
        bool tracked = false;
        if (item.stationId) {
            auto s = active.find(*item.stationId);
            tracked = s != active.end() && s->second.trackReady != QLatin1String("NONE");
        }
        states.push_back({item.kitchenStatus.toStdString(), tracked});
    }
    // A completed order is passed on as delivered even when the caller does not say so, so a later
    // refresh does not lose that fact.
    const QString status = QString::fromStdString(
        RstStateMachines::deriveOrderStatus(states, delivered || order.status == QLatin1String("COMPLETED")));
    // Without a change there is no new version, no outbox row and no event, so calling this
    // repeatedly costs only the reads.
    if (status == order.status) return status;
    const std::int64_t version = order.version + 1;
    RstOrdersCompanion change;
    change.status = status;
    change.version = version;
    static const RstKeptUpdate byUuid(ordersT(), ordersT().uuid.eq(QString()));
    byUuid.run(ctx.db, change, {orderUuid});
    // The old status is kept because the queue display further down must know whether the order
    // was READY until now.
    const QString previous = std::exchange(order.status, status);
    order.version = version;
    ctx.queueEntity(QStringLiteral("order"), orderUuid, version);
    const bool cancelled = status == QLatin1String("CANCELLED");
    ctx.emitEvent(cancelled ? QStringLiteral("ORDER_CANCELLED") : QStringLiteral("ORDER_UPDATED"), QStringLiteral("order"),
                  orderUuid,
                  JsonObjectBuilder(3)
                      .add("order_uuid", orderUuid.toStdString())
                      .add("status", status.toStdString())
                      .add("version", version)
                      .take(),
                  QStringLiteral("ALL"), order.sessionUuid);
    if (order.qrRequestUuid) {
        const QString qrStatus = oneOf(status, {"READY", "COMPLETED"}) ? QStringLiteral("READY")
                                 : cancelled                            ? QStringLiteral("CANCELLED")
                                                                        : QStringLiteral("PREPARING");
        // One row per request and mapped status. READY and COMPLETED both map to READY, so an
        // order going from one to the other finds the key already there and adds nothing.
        const QString key = QStringLiteral("qrst:%1:%2").arg(*order.qrRequestUuid, qrStatus);
        const auto &outbox = RstOutboxTable::instance();
        if (outbox.count(ctx.db, outbox.idempotencyKey.eq(key)) == 0) {
            RstOutboxCompanion row = RstOutboxCompanion::insert(QStringLiteral("QR_STATUS"), key, ctx.now);
            row.entityType.emplace(QStringLiteral("qr_request"));
            row.entityUuid.emplace(*order.qrRequestUuid);
            row.payloadJson = QString::fromStdString(
                Json{{"qr_request_uuid", order.qrRequestUuid->toStdString()}, {"order_status", qrStatus.toStdString()}}
                    .dump());
            outbox.insert(ctx.db, row);
        }
    }
    // Only orders without a session appear on the queue display. Reaching READY shows the number
    // and leaving READY clears it; a change from PREPARING straight to COMPLETED emits neither
    // event.
    if (!order.sessionUuid) {
        const Json payload{{"display_number", order.displayNumber}};
        if (status == QLatin1String("READY"))
            ctx.emitEvent(QStringLiteral("QUEUE_ORDER_READY"), QStringLiteral("order"), orderUuid, payload,
                          QStringLiteral("PUBLIC"));
        else if (previous == QLatin1String("READY"))
            ctx.emitEvent(QStringLiteral("QUEUE_ORDER_CLEARED"), QStringLiteral("order"), orderUuid, payload,
                          QStringLiteral("PUBLIC"));
    }
    return status;
}

std::optional<QString> queuePrint(RstCommandContext &ctx, const std::optional<RstStation> &station,
                                  std::int64_t stationId, const QString &ticketUuid, bool reprint) {
    // An ordinary job needs a known station whose output includes a printer. A reprint skips this
    // test, so it is queued even for a display-only or missing station.
    if (!reprint && (!station || !oneOf(station->output, {"PRINTER", "BOTH"}))) return std::nullopt;
    const QString uuid = RstCommandContext::newUuid();
    RstPrintJobsCompanion job = RstPrintJobsCompanion::insert(uuid, ctx.now);
    job.ticketUuid.emplace(ticketUuid);
    job.stationId.emplace(stationId);
    // The printer settings are copied into the job as they are now, or left null when there is no
    // station.
    job.printerJson.emplace(station ? station->printerJson : std::nullopt);
    job.isReprint = reprint;
    RstPrintJobsTable::instance().insert(ctx.db, job);
    // Without this flag the row would be stored but the print queue would not be kicked for it
    // after the commit.
    ctx.markPrintJobsQueued();
    return uuid;
}

QString setItemStatus(RstCommandContext &ctx, const RstOrderItem &item, const std::string &event) {
    // The state machine alone decides the next status; this function only stores it with its
    // times. The order's status, its events and the bill are left to the caller.
    const QString next = QString::fromStdString(RstStateMachines::itemTransition(item.kitchenStatus.toStdString(), event));
    RstOrderItemsCompanion change;
    change.kitchenStatus = next;
    if (event == "SEND" || event == "SEND_NO_STATION") change.sentAt.emplace(ctx.now);
    // Reaching READY stamps the time and REOPEN writes null over it; with other events the field
    // stays unset and the stored time remains.
    if (next == QLatin1String("READY")) change.readyAt.emplace(ctx.now);
    else if (event == "REOPEN") change.readyAt.emplace(std::nullopt);
    // Only the database row is raised. A caller that goes on using its own copy must raise that
    // too, as sendOrder does.
    change.version = item.version + 1;
    static const RstKeptUpdate byUuid(itemsT(), itemsT().uuid.eq(QString()));
    byUuid.run(ctx.db, change, {item.uuid});
    return next;
}

RstOrder sendOrder(RstCommandContext &ctx, const QString &orderUuid) {
    RstOrder order = RstServiceRows::orderOrThrow(ctx.db, orderUuid);
    std::vector<RstOrderItem> items = RstServiceRows::itemsOfOrder(ctx.db, orderUuid);
    std::vector<std::size_t> pending;
    // Positions are kept rather than copies, because the items are updated in place and the whole
    // list is needed again for the order's status.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].kitchenStatus == QLatin1String("PENDING")) pending.push_back(i);
    // Nothing to send: the order goes back as read, with no ticket, no sent time and no status
    // refresh.
    if (pending.empty()) return order;
    static const RstKeptSelect sentOthers(ordersT(), ordersT().sessionUuid.eq(QString()) && ordersT().uuid.ne(QString()) &&
                                                         ordersT().sentAt.isNotNull());
    // An addition means that another order of the same session was sent before. The order itself
    // is left out of the count, so sending it a second time still gives a NEW ticket if it is the
    // session's only sent order; an order without a session gets NEW as well.
    const bool addition = order.sessionUuid && sentOthers.count(ctx.db, {*order.sessionUuid, orderUuid}) > 0;
    // The items as they stand after the send: what the tickets show and the order's status is
    // derived from, without reading them back.
    std::vector<std::pair<std::int64_t, std::vector<std::size_t>>> groups;
    // Groups keep the order in which stations first appear: items for stations 2, 5, 2 give
    // station 2 with positions 0 and 2, then station 5 with position 1.
    for (std::size_t index : pending) {
        RstOrderItem &item = items[index];
        // An item without a station is moved on by its own event and appears on no ticket.
        if (!item.stationId) {
            item.kitchenStatus = setItemStatus(ctx, item, "SEND_NO_STATION");
            item.version += 1;
            continue;
        }
        item.kitchenStatus = setItemStatus(ctx, item, "SEND");
        item.version += 1;
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto &g) { return g.first == *item.stationId; });
        if (group == groups.end()) groups.push_back({*item.stationId, {index}});
        else group->second.push_back(index);
    }
    if (!groups.empty()) {
        // Table numbers and options are read once for all tickets of this send, not once per
        // station.
        const Json tableNumbers = RstServiceRows::tableNumbersOf(ctx.db, order);
        std::vector<QString> sent;
        for (const auto &[stationId, indexes] : groups)
            for (std::size_t index : indexes) sent.push_back(items[index].uuid);
        const std::vector<RstOrderItemOption> options = RstServiceRows::optionsOfItems(ctx.db, sent);
        for (const auto &[stationId, indexes] : groups) {
            const std::optional<RstStation> station = RstConfigStorage::station(ctx.db, stationId);
            const RstKitchenTicket ticket =
                insertTicket(ctx, orderUuid, stationId, addition ? QStringLiteral("ADDITION") : QStringLiteral("NEW"));
            const QString &ticketUuid = ticket.uuid;
            std::vector<RstOrderItem> onTicket;
            for (std::size_t index : indexes) {
                const RstOrderItem &item = items[index];
                ticketItemsT().insert(ctx.db, RstKitchenTicketItemsCompanion::insert(ticketUuid, item.uuid, {.qty = item.qty}));
                // Copied after the status change above, so the ticket shows the item as sent, not
                // as PENDING.
                onTicket.push_back(item);
            }
            queuePrint(ctx, station, stationId, ticketUuid, false);
            ctx.emitEvent(QStringLiteral("KITCHEN_TICKET_CREATED"), QStringLiteral("kitchen_ticket"), ticketUuid,
                          RstServiceRows::ticketJson(ticket, order, tableNumbers, std::move(onTicket), options),
                          QStringLiteral("STATION:%1").arg(stationId), order.sessionUuid);
        }
    }
    // The first send sets the time; later sends of the same order keep it.
    if (!order.sentAt) {
        RstOrdersCompanion change;
        change.sentAt.emplace(ctx.now);
        static const RstKeptUpdate byUuid(ordersT(), ordersT().uuid.eq(QString()));
        byUuid.run(ctx.db, change, {orderUuid});
        order.sentAt = db::dateTimeFromSeconds(db::dateTimeToSeconds(ctx.now, ordersT().sentAt.info()));
    }
    // Runs after the last item change, since it derives the status from this list and not from the
    // database. It also brings the returned order's status and version up to date.
    refreshOrderStatus(ctx, order, items);
    return order;
}

Json cancelItemNow(RstCommandContext &ctx, const RstOrderItem &item, const std::optional<QString> &reason) {
    const QString &status = item.kitchenStatus;
    // The further the kitchen has got, the stronger the right asked for. The last case takes in
    // READY and any other status not named before it.
    const char *right = oneOf(status, {"PENDING", "NONE"}) ? "cancel_item_pending"
                        : status == QLatin1String("NEW")   ? "cancel_item_sent"
                        : status == QLatin1String("PREPARING") ? "cancel_item_preparing"
                                                               : "cancel_item_ready";
    if (!ctx.actor.can(right)) throw RstException(RstError::notAuthorized, right);
    // A paid amount of up to 0.005 counts as unpaid: 0.004 lets the cancel go on, 0.01 locks the
    // item.
    if (item.paidAmount > 0.005) throw RstException(RstError::itemLockedPaid);
    const bool sent = !oneOf(status, {"PENDING", "NONE"});
    // A reason is required only once the item has left PENDING and NONE; one made of blanks counts
    // as missing.
    if (sent && (!reason || reason->trimmed().isEmpty())) throw RstException(RstError::validationFailed, "cancel reason required");
    const RstOrder order = RstServiceRows::orderOrThrow(ctx.db, item.orderUuid);
    const std::optional<RstBill> bill = RstServiceRows::billOfOrder(ctx.db, order);
    // Checked before the first write, because the bill is recalculated at the end and a closed one
    // must not change. An order without a bill passes.
    if (bill && !isOpenBill(bill->status)) throw RstException(RstError::invalidTransition, bill->status.toStdString());
    const QString next = QString::fromStdString(RstStateMachines::itemTransition(status.toStdString(), "CANCEL"));
    RstOrderItemsCompanion change;
    change.kitchenStatus = next;
    change.cancelledAt.emplace(ctx.now);
    change.cancelledBy.emplace(ctx.actor.userId);
    change.cancelReason.emplace(reason);
    change.version = item.version + 1;
    // Must be written before the steps below: closing tickets, refreshing the order and
    // recalculating the bill all read the items from the database again.
    itemsT().update(ctx.db, change, itemsT().uuid.eq(item.uuid));
    std::optional<QString> ticketUuid;
    // The station hears of the cancel through a ticket of its own, and only if the item was sent
    // there. Otherwise the ticket uuid stays empty and the event goes to ALL.
    if (sent && item.stationId) {
        ticketUuid = insertTicket(ctx, order.uuid, *item.stationId, QStringLiteral("CANCEL")).uuid;
        ticketItemsT().insert(ctx.db, RstKitchenTicketItemsCompanion::insert(*ticketUuid, item.uuid, {.qty = item.qty}));
        queuePrint(ctx, RstConfigStorage::station(ctx.db, *item.stationId), *item.stationId, *ticketUuid, false);
    }
    const Json ticketJson = ticketUuid ? Json(ticketUuid->toStdString()) : Json();
    ctx.emitEvent(QStringLiteral("ORDER_ITEM_CANCELLED"), QStringLiteral("order_item"), item.uuid,
                  Json{{"item_uuid", item.uuid.toStdString()},
                       {"order_uuid", order.uuid.toStdString()},
                       {"reason", reason ? Json(reason->toStdString()) : Json()},
                       {"ticket_uuid", ticketJson},
                       {"station_id", item.stationId ? Json(*item.stationId) : Json()}},
                  ticketUuid ? QStringLiteral("STATION:%1").arg(*item.stationId) : QStringLiteral("ALL"),
                  order.sessionUuid);
    // A ticket whose last unfinished item this was is done now.
    closeTicketsIfDone(ctx, order.uuid);
    refreshOrderStatus(ctx, order.uuid);
    // Passed by uuid so that the row is read afresh rather than taken from the copy made before
    // the changes.
    if (bill) recalcBill(ctx, bill->uuid);
    // Queued even when the order's status did not change, because its item did. The version is
    // read again since the refresh may have raised it; if it was queued there already, this
    // replaces that pending row.
    ctx.queueEntity(QStringLiteral("order"), order.uuid, RstServiceRows::orderOrThrow(ctx.db, order.uuid).version);
    return Json{{"item_uuid", item.uuid.toStdString()}, {"kitchen_status", next.toStdString()}, {"ticket_uuid", ticketJson}};
}

void closeTicketsIfDone(RstCommandContext &ctx, const QString &orderUuid) {
    // Cancel tickets are left out: their items are CANCELLED from the start, so they would count
    // as done at once.
    for (const RstKitchenTicket &ticket :
         ticketsT().select(ctx.db, ticketsT().orderUuid.eq(orderUuid) && ticketsT().status.eq(QStringLiteral("OPEN")) &&
                                       ticketsT().kind.ne(QStringLiteral("CANCEL")))) {
        std::vector<QString> uuids;
        for (const auto &line : ticketItemsT().select(ctx.db, ticketItemsT().ticketUuid.eq(ticket.uuid)))
            uuids.push_back(line.itemUuid);
        // A ticket without lines is done. Otherwise it is done when no line's item is outside
        // READY and CANCELLED: READY with CANCELLED closes it, READY with PREPARING keeps it open.
        const bool done = uuids.empty() ||
                          itemsT().count(ctx.db, itemsT().uuid.isIn(uuids) &&
                                                     !itemsT().kitchenStatus.isIn({QStringLiteral("READY"),
                                                                                    QStringLiteral("CANCELLED")})) == 0;
        if (!done) continue;
        RstKitchenTicketsCompanion change;
        change.status = QStringLiteral("DONE");
        ticketsT().update(ctx.db, change, ticketsT().uuid.eq(ticket.uuid));
    }
}

OptionGroupDef groupDef(const OptionGroupWithValues &g) {
    OptionGroupDef def;
    def.id = g.group.id;
    def.name = g.group.name.toStdString();
    def.required = g.group.required;
    // Any selection type other than exactly "multiple" is treated as a single choice.
    def.multiple = g.group.selectionType == QLatin1String("multiple");
    def.minSelect = g.group.minSelect;
    def.maxSelect = g.group.maxSelect;
    for (const auto &v : g.values) def.values.push_back({v.id, v.priceDelta});
    return def;
}

Json reservationChanged(RstCommandContext &ctx, const QString &reservationUuid, const QString &eventType) {
    // The caller must have written the reservation and raised its version already: this reads the
    // row back and announces it as found, without changing it.
    const RstReservation row = RstServiceRows::reservationOrThrow(ctx.db, reservationUuid);
    const Json map = RstServiceRows::reservationJson(row);
    ctx.queueEntity(QStringLiteral("reservation"), row.uuid, row.version);
    ctx.emitEvent(eventType, QStringLiteral("reservation"), row.uuid, map, QStringLiteral("ALL"), row.sessionUuid);
    return map;
}

} // namespace RstSteps

}  // namespace kelu

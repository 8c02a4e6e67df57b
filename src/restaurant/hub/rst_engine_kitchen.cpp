// The kitchen commands of the engine: sending an order's pending items, the kitchen status of one
// item (closing finished tickets), reprinting a ticket and marking products unavailable.
#include "restaurant/hub/rst_engine.h"
#include "restaurant/hub/rst_command_steps.h"

#include "base/json/json_object_builder.h"
#include "data/db/db_connection.h"
#include "data/db/tables/restaurant/hub_log_tables.h"
#include "restaurant/data/rst_config_storage.h"
#include "restaurant/domain/rst_exception.h"

namespace kelu {

using Json = nlohmann::ordered_json;

// The body only describes the work; command() gets it together with the command name, the actor,
// the key and the right "create_order". The sending itself is done by RstSteps::sendOrder, the
// same step createOrder uses when its input asks to send at once, so a change there affects both
// commands.
QCoro::Task<RstResult> RstEngine::sendOrderToKitchen(RstActor actor, std::optional<QString> key, QString orderUuid) {
    RstCommandBody body = [orderUuid = std::move(orderUuid)](RstCommandContext &ctx) -> Json {
        const RstOrder order = RstSteps::sendOrder(ctx, orderUuid);
        // The version is the one sendOrder returned, so the queued entry and the answer to the
        // caller name the same state of the order.
        ctx.queueEntity(QStringLiteral("order"), orderUuid, order.version);
        return JsonObjectBuilder(3)
            .add("order_uuid", orderUuid.toStdString())
            .add("status", order.status.toStdString())
            .add("version", order.version)
            .take();
    };
    return command(QStringLiteral("SEND_ORDER_TO_KITCHEN"), std::move(actor), std::move(key), std::move(body),
                   "create_order");
}

// No right is handed to command() here, because the right needed depends on the item's present
// state and on its station. The body works it out after reading the item.
QCoro::Task<RstResult> RstEngine::setItemKitchenStatus(RstActor actor, std::optional<QString> key, QString itemUuid,
                                                       QString status) {
    RstCommandBody body = [=](RstCommandContext &ctx) -> Json {
        const RstOrderItem item = RstServiceRows::itemOrThrow(ctx.db, itemUuid);
        // A kds device bound to a station may touch only that station's items. An item without a
        // station also differs from a bound one and is refused, while a kds device without a
        // station passes this check.
        if (ctx.actor.deviceRole == "kds" && ctx.actor.stationId && item.stationId != ctx.actor.stationId)
            throw RstException(RstError::notAuthorized, "item of another station");
        // The requested status becomes an event for setItemStatus. PREPARING has two meanings:
        // asked for a READY item it is REOPEN, otherwise START. A status other than PREPARING or
        // READY is refused before anything is written.
        std::string event;
        if (status == QLatin1String("PREPARING"))
            event = item.kitchenStatus == QLatin1String("READY") ? "REOPEN" : "START";
        else if (status == QLatin1String("READY"))
            event = "READY";
        else
            throw RstException(RstError::validationFailed, status.toStdString());
        const std::optional<RstStation> station =
            item.stationId ? RstConfigStorage::station(ctx.db, *item.stationId) : std::nullopt;
        // Reopening has its own right, whatever the station. For START and READY, a station whose
        // trackReady is MANUAL also accepts an actor who can "create_order"; for other stations,
        // or an item without one, "set_kitchen_status" is needed.
        if (event == "REOPEN") {
            RstEngine::require(ctx.actor, "reopen_kitchen_item");
        } else if (!(station && station->trackReady == QLatin1String("MANUAL") && ctx.actor.can("create_order"))) {
            RstEngine::require(ctx.actor, "set_kitchen_status");
        }
        RstSteps::setItemStatus(ctx, item, event);
        const RstOrder order = RstServiceRows::orderOrThrow(ctx.db, item.orderUuid);
        // The item must be changed first, since the order's status is refreshed after it and the
        // tickets are closed last. The refreshed status goes into both the event and the answer.
        const QString orderStatus = RstSteps::refreshOrderStatus(ctx, order.uuid);
        RstSteps::closeTicketsIfDone(ctx, order.uuid);
        const QString eventType = event == "READY"    ? QStringLiteral("KITCHEN_ITEM_READY")
                                  : event == "REOPEN" ? QStringLiteral("KITCHEN_ITEM_REOPENED")
                                                      : QStringLiteral("KITCHEN_ITEM_PREPARING");
        const Json stationJson = item.stationId ? Json(*item.stationId) : Json();
        // The item was read before its status changed, so the event gives version + 1 and counts
        // on setItemStatus raising it by exactly one. The channel is built from the station id:
        // station 7 gives "STATION:7".
        ctx.emitEvent(eventType, QStringLiteral("order_item"), itemUuid,
                      Json{{"item_uuid", itemUuid.toStdString()},
                           {"order_uuid", order.uuid.toStdString()},
                           {"order_status", orderStatus.toStdString()},
                           {"station_id", stationJson},
                           {"kitchen_status", status.toStdString()},
                           {"version", item.version + 1}},
                      QStringLiteral("STATION:") + (item.stationId ? QString::number(*item.stationId) : QString()),
                      order.sessionUuid);
        // The order is read again because its version may have moved in the steps above; the copy
        // read earlier is used only for its uuid and session.
        ctx.queueEntity(QStringLiteral("order"), order.uuid, RstServiceRows::orderOrThrow(ctx.db, order.uuid).version);
        return Json{{"item_uuid", itemUuid.toStdString()}, {"kitchen_status", status.toStdString()},
                    {"order_status", orderStatus.toStdString()}};
    };
    return command(QStringLiteral("SET_ITEM_KITCHEN_STATUS"), std::move(actor), std::move(key), std::move(body),
                   std::nullopt);
}

QCoro::Task<RstResult> RstEngine::reprintTicket(RstActor actor, std::optional<QString> key, QString ticketUuid) {
    RstCommandBody body = [=](RstCommandContext &ctx) -> Json {
        const auto &tickets = RstKitchenTicketsTable::instance();
        auto ticket = tickets.selectOne(ctx.db, tickets.uuid.eq(ticketUuid));
        // An unknown ticket stops here, before a print job is queued. The body changes nothing on
        // the ticket itself: it queues a job for the ticket's station and returns the job's uuid.
        if (!ticket) throw RstException(RstError::notFound, "ticket " + ticketUuid.toStdString());
        const auto job = RstSteps::queuePrint(ctx, RstConfigStorage::station(ctx.db, ticket->stationId),
                                              ticket->stationId, ticketUuid, true);
        return Json{{"print_job_uuid", job->toStdString()}};
    };
    return command(QStringLiteral("REPRINT_TICKET"), std::move(actor), std::move(key), std::move(body),
                   "reprint_ticket");
}

QCoro::Task<RstResult> RstEngine::setProductAvailability(RstActor actor, bool available, std::optional<QString> key,
                                                         QString productId) {
    RstCommandBody body = [=](RstCommandContext &ctx) -> Json {
        const auto &t = RstUnavailableProductsTable::instance();
        // A product is unavailable exactly while it has a row in this table, and insertItem
        // refuses products found there. Delete and upsert both accept a repeated call, so setting
        // the same state twice does not fail.
        if (available) t.deleteWhere(ctx.db, t.productId.eq(productId));
        else t.upsert(ctx.db, RstUnavailableProductsCompanion::insert(productId, ctx.now));
        const auto &outbox = RstOutboxTable::instance();
        // The time in microseconds is part of the key, so switching a product off and later on
        // again gives two outbox entries instead of one colliding key. Product 42 at 1000 gives
        // "avail:42:1000".
        const QString idem =
            QStringLiteral("avail:%1:%2").arg(productId).arg(ctx.nowMicros);
        RstOutboxCompanion row = RstOutboxCompanion::insert(QStringLiteral("AVAILABILITY"), idem, ctx.now);
        row.entityType.emplace(QStringLiteral("product"));
        row.entityUuid.emplace(productId);
        // The payload holds the resulting state, not a change to apply, so an entry can be
        // understood without the ones before it.
        row.payloadJson = QString::fromStdString(Json{{"product_id", productId.toStdString()}, {"available", available}}.dump());
        outbox.insert(ctx.db, row);
        ctx.emitEvent(QStringLiteral("PRODUCT_AVAILABILITY_CHANGED"), QStringLiteral("product"), productId,
                      Json{{"product_id", productId.toStdString()}, {"available", available}});
        return Json{{"product_id", productId.toStdString()}, {"available", available}};
    };
    return command(QStringLiteral("SET_PRODUCT_AVAILABILITY"), std::move(actor), std::move(key), std::move(body),
                   "set_availability");
}

}  // namespace kelu

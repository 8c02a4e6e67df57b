// The session commands of the engine: opening a table (with the session's bill), updating the
// party and cancelling it, which cancels its items and bill and frees its tables.
#include "restaurant/hub/rst_engine.h"
#include "restaurant/hub/rst_command_steps.h"

#include "data/db/db_connection.h"
#include "restaurant/data/rst_config_storage.h"
#include "restaurant/domain/rst_exception.h"
#include "restaurant/domain/rst_state_machines.h"
#include "restaurant/hub/rst_hub_tables.h"

namespace kelu {

using Json = nlohmann::ordered_json;

namespace {

// Zero and negative counts are refused; there is no upper limit here.
void requireGuests(std::int64_t guestCount) {
    if (guestCount < 1) throw RstException(RstError::validationFailed, "guest_count");
}

} // namespace

// Opens a table, or returns the session already open on it. A new session gets its row, its table
// link and its bill in one command body, followed by the event. The caller may supply the
// session's uuid; otherwise one is generated.
QCoro::Task<RstResult> RstEngine::openSession(RstActor actor, std::optional<QString> key, std::int64_t tableId,
                                              std::int64_t guestCount, std::optional<std::int64_t> waiterId,
                                              std::optional<QString> reservationUuid,
                                              std::optional<QString> sessionUuid) {
    // The body copies what it uses, because it may still be waiting to run after this function has
    // returned and its parameters are gone. It reads the actor from ctx, as the parameter is moved
    // into the command.
    RstCommandBody body = [=](RstCommandContext &ctx) -> Json {
        auto table = RstConfigStorage::table(ctx.db, tableId);
        if (!table || !table->active) throw RstException(RstError::notFound, "table " + std::to_string(tableId));
        if (table->outOfService) throw RstException(RstError::validationFailed, "table out of service");
        // Opening an occupied table again is not an error: the caller gets the current session
        // with already_open set to true, and no row, number or event is produced. This comes
        // before the guest check, so the guest count does not matter in that case.
        if (auto current = RstServiceRows::activeSessionOfTable(ctx.db, tableId)) {
            Json map = RstServiceRows::sessionJson(*current, {tableId});
            map["already_open"] = true;
            return map;
        }
        requireGuests(guestCount);
        const QString uuid = sessionUuid.value_or(RstCommandContext::newUuid());
        // Drawn only after the checks above have passed, so a refused or repeated opening uses up
        // no number. Numbering is separate for each business day.
        const std::int64_t number = ctx.nextCounter(QStringLiteral("session_no:") + ctx.businessDay());
        RstSessionsCompanion row = RstSessionsCompanion::insert(uuid, ctx.now);
        row.displayNo = number;
        row.guestCount = guestCount;
        // Without a named waiter, the user who opens the table becomes its waiter.
        row.waiterId.emplace(waiterId ? waiterId : ctx.actor.userId);
        row.openedBy.emplace(ctx.actor.userId);
        if (ctx.actor.deviceUuid) row.openedDevice.emplace(QString::fromStdString(*ctx.actor.deviceUuid));
        row.reservationUuid.emplace(reservationUuid);
        sessionsT().insert(ctx.db, row);
        RstSessionTablesTable::instance().insert(
            ctx.db, RstSessionTablesCompanion::insert(RstCommandContext::newUuid(), uuid, tableId, ctx.now));
        if (table->cleaningSince) {
            const auto &tables = RstTablesTable::instance();
            RstTablesCompanion clear;
            // emplace with nullopt stores an inner empty value, which writes NULL and ends the
            // cleaning mark. Assigning nullopt to the field would instead unset it and leave the
            // column out of the update.
            clear.cleaningSince.emplace(std::nullopt);
            tables.update(ctx.db, clear, tables.id.eq(tableId));
        }
        RstSteps::createBill(ctx, QStringLiteral("DINE_IN"), std::nullopt, uuid);
        // The row as just written (the columns not given at their defaults, the time to the
        // second), without reading it back.
        RstSession stored;
        // A column added to the insert above has to be set here too, or the reply and the event
        // would differ from the stored row.
        stored.uuid = uuid;
        stored.displayNo = number;
        stored.status = QStringLiteral("OPEN");
        stored.guestCount = guestCount;
        stored.waiterId = *row.waiterId;
        stored.openedBy = *row.openedBy;
        // The device is the one value set conditionally above, so it is tested before being read;
        // the other fields dereferenced here were filled by emplace.
        if (row.openedDevice) stored.openedDevice = *row.openedDevice;
        stored.reservationUuid = *row.reservationUuid;
        stored.openedAt = db::dateTimeFromSeconds(db::dateTimeToSeconds(ctx.now, sessionsT().openedAt.info()));
        stored.version = 1;
        Json map = RstServiceRows::sessionJson(stored, {tableId});
        ctx.queueEntity(QStringLiteral("session"), uuid, 1);
        ctx.emitEvent(QStringLiteral("SESSION_OPENED"), QStringLiteral("session"), uuid, map, QStringLiteral("ALL"), uuid);
        // Added only after the event has been emitted: the flag tells the caller which of the two
        // paths was taken and is not part of the session data passed to the event.
        map["already_open"] = false;
        return map;
    };
    return command(QStringLiteral("OPEN_SESSION"), std::move(actor), std::move(key), std::move(body), "open_session");
}

// Changes the guest count, the waiter or both on an active session. The version is checked first,
// then the state, then the new count, so nothing is written when one of them is refused.
QCoro::Task<RstResult> RstEngine::updateSession(RstActor actor, std::optional<QString> key, QString sessionUuid,
                                                std::optional<std::int64_t> guestCount,
                                                std::optional<std::int64_t> waiterId,
                                                std::optional<std::int64_t> expectedVersion) {
    RstCommandBody body = [=](RstCommandContext &ctx) -> Json {
        const RstSession session = RstServiceRows::sessionOrThrow(ctx.db, sessionUuid);
        RstCommandContext::checkVersion(session.version, expectedVersion);
        if (!RstServiceRows::isActiveSession(session.status))
            throw RstException(RstError::invalidTransition, session.status.toStdString());
        if (guestCount) requireGuests(*guestCount);
        // Only the fields given are set, and the others keep their stored values. A guest count of
        // 4 without a waiter on version 3 writes the count and version 4. Leaving out the waiter
        // therefore does not remove the current one.
        RstSessionsCompanion change;
        if (guestCount) change.guestCount = *guestCount;
        if (waiterId) change.waiterId.emplace(*waiterId);
        change.version = session.version + 1;
        sessionsT().update(ctx.db, change, sessionsT().uuid.eq(sessionUuid));
        // Read back because the reply needs the whole session and the change holds only some
        // columns. The row was found at the start of the body, so the result is dereferenced
        // directly.
        const RstSession stored = *RstServiceRows::session(ctx.db, sessionUuid);
        Json map = RstServiceRows::sessionJson(stored, RstServiceRows::tableIdsOf(ctx.db, sessionUuid));
        ctx.queueEntity(QStringLiteral("session"), sessionUuid, stored.version);
        ctx.emitEvent(QStringLiteral("SESSION_UPDATED"), QStringLiteral("session"), sessionUuid, map,
                      QStringLiteral("ALL"), sessionUuid);
        return map;
    };
    return command(QStringLiteral("UPDATE_SESSION"), std::move(actor), std::move(key), std::move(body), "open_session");
}

// Cancels a session from the inside out: first its items, then the session row, its tables and its
// bill, and finally the event. The conditions are tested before the first of these writes.
QCoro::Task<RstResult> RstEngine::cancelSession(RstActor actor, std::optional<QString> key, QString sessionUuid,
                                                QString reason) {
    RstCommandBody body = [=](RstCommandContext &ctx) -> Json {
        const RstSession session = RstServiceRows::sessionOrThrow(ctx.db, sessionUuid);
        // A reason made only of spaces counts as missing. The text is stored as given, without
        // trimming.
        if (reason.trimmed().isEmpty()) throw RstException(RstError::validationFailed, "cancel reason required");
        const std::optional<RstBill> bill = RstServiceRows::billOfSession(ctx.db, sessionUuid);
        // Amounts are floating point, so half a cent is allowed for rounding: 0.004 still counts
        // as unpaid, while 0.01 blocks the cancellation.
        if (bill && bill->paidTotal > 0.005) throw RstException(RstError::sessionHasPayments);
        // The next status is worked out before anything is written, from the state the session had
        // on entry.
        const QString next =
            QString::fromStdString(RstStateMachines::sessionTransition(session.status.toStdString(), "CANCEL"));
        // Items already cancelled are skipped, so they keep their earlier reason and are not
        // cancelled a second time.
        for (const RstOrder &order : RstServiceRows::ordersOfSession(ctx.db, sessionUuid))
            for (const RstOrderItem &item : RstServiceRows::itemsOfOrder(ctx.db, order.uuid))
                if (item.kitchenStatus != QLatin1String("CANCELLED")) RstSteps::cancelItemNow(ctx, item, reason);
        // Read again because cancelling the items may have touched the session. If its version
        // went from 5 to 6 in the loop, 7 must be written here; counting from the first read would
        // give 6 again.
        const RstSession current = *RstServiceRows::session(ctx.db, sessionUuid);
        RstSessionsCompanion change;
        change.status = next;
        change.closedAt.emplace(ctx.now);
        change.cancelReason.emplace(reason);
        change.version = current.version + 1;
        sessionsT().update(ctx.db, change, sessionsT().uuid.eq(sessionUuid));
        // Collected before the tables are released, so the event can still name the tables the
        // session held.
        const std::vector<std::int64_t> tableIds = RstServiceRows::tableIdsOf(ctx.db, sessionUuid);
        RstSteps::releaseTables(ctx, sessionUuid, ctx.now, false);
        if (bill) {
            // The bill is also read afresh after the items were cancelled, so its status and
            // version are the current ones and not those used for the payment check. A session
            // without a bill skips this block.
            const RstBill now = *RstServiceRows::billOfSession(ctx.db, sessionUuid);
            RstBillsCompanion billChange;
            billChange.status = QString::fromStdString(RstStateMachines::billTransition(now.status.toStdString(), "CANCEL"));
            billChange.version = now.version + 1;
            const auto &bills = RstBillsTable::instance();
            bills.update(ctx.db, billChange, bills.uuid.eq(now.uuid));
            ctx.queueEntity(QStringLiteral("bill"), now.uuid, now.version + 1);
        }
        ctx.queueEntity(QStringLiteral("session"), sessionUuid, current.version + 1);
        ctx.emitEvent(QStringLiteral("SESSION_CANCELLED"), QStringLiteral("session"), sessionUuid,
                      Json{{"session_uuid", sessionUuid.toStdString()}, {"table_ids", tableIds},
                           {"reason", reason.toStdString()}},
                      QStringLiteral("ALL"), sessionUuid);
        return Json{{"session_uuid", sessionUuid.toStdString()}, {"status", next.toStdString()}};
    };
    return command(QStringLiteral("CANCEL_SESSION"), std::move(actor), std::move(key), std::move(body),
                   "cancel_session");
}

}  // namespace kelu

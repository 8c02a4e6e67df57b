// The table commands of the engine: moving a session to a free table, merging tables (and a
// second session) into a session's table group, giving tables of a group back, and ending a
// table's cleaning wait.
#include "restaurant/hub/rst_engine.h"
#include "restaurant/hub/rst_command_steps.h"

#include "data/db/db_connection.h"
#include "restaurant/data/rst_config_storage.h"
#include "restaurant/domain/rst_exception.h"
#include "restaurant/domain/rst_state_machines.h"
#include "restaurant/hub/rst_hub_tables.h"

#include <algorithm>

namespace kelu {

using Json = nlohmann::ordered_json;

namespace {

// Lets a session through only in an active status; the refusal carries the current status as its
// detail. The row returned is a snapshot: the commands go on reading its guest count and group
// after they have written to the session.
RstSession activeSessionOrThrow(RstCommandContext &ctx, const QString &uuid) {
    RstSession session = RstServiceRows::sessionOrThrow(ctx.db, uuid);
    if (!RstServiceRows::isActiveSession(session.status))
        throw RstException(RstError::invalidTransition, session.status.toStdString());
    return session;
}

// The table's row when it can take a party: active, in service and without an open link.
RstDiningTable freeTableOrThrow(RstCommandContext &ctx, std::int64_t tableId) {
    // A missing table, an inactive one and one out of service all give the same notFound.
    auto table = RstConfigStorage::table(ctx.db, tableId);
    if (!table || !table->active || table->outOfService)
        throw RstException(RstError::notFound, "table " + std::to_string(tableId));
    // A link is open while toAt is null, so ended stays don't count. Links written earlier in the
    // same command do, which is why tables changing hands must be released first.
    if (linksT().count(ctx.db, linksT().tableId.eq(tableId) && linksT().toAt.isNull()) > 0)
        throw RstException(RstError::tableOccupied, std::to_string(tableId), {{"table_id", tableId}});
    return std::move(*table);
}

// Opens a link that starts at ctx.now and has no end yet. Without a group the column is set to
// null explicitly.
void insertLink(RstCommandContext &ctx, const QString &sessionUuid, std::int64_t tableId,
                const std::optional<QString> &groupUuid, const QString &reason) {
    RstSessionTablesCompanion link =
        RstSessionTablesCompanion::insert(RstCommandContext::newUuid(), sessionUuid, tableId, ctx.now);
    link.tableGroupUuid.emplace(groupUuid);
    link.reason = reason;
    linksT().insert(ctx.db, link);
}

// Writes the change together with the next version and queues the session under that same number,
// so a session at version 7 is stored and queued as 8. A version already set in the change is
// overwritten. The session must exist: callers look it up first.
void bumpSession(RstCommandContext &ctx, const QString &uuid, RstSessionsCompanion change) {
    const RstSession current = *RstServiceRows::session(ctx.db, uuid);
    change.version = current.version + 1;
    sessionsT().update(ctx.db, change, sessionsT().uuid.eq(uuid));
    ctx.queueEntity(QStringLiteral("session"), uuid, current.version + 1);
}

} // namespace

// Swaps one table of a session for another by ending the old link and opening a new one; the
// session's other tables stay as they are. The body holds copies of the arguments it needs and
// takes the user from ctx.actor, because actor itself is moved into command().
QCoro::Task<RstResult> RstEngine::transferTable(RstActor actor, std::optional<QString> key, QString sessionUuid,
                                                std::int64_t toTableId, std::optional<std::int64_t> fromTableId) {
    RstCommandBody body = [=](RstCommandContext &ctx) -> Json {
        const RstSession session = activeSessionOrThrow(ctx, sessionUuid);
        // Checked while the source link is still open, so naming a table the session already holds
        // is refused as occupied.
        const RstDiningTable target = freeTableOrThrow(ctx, toTableId);
        const std::vector<std::int64_t> held = RstServiceRows::tableIdsOf(ctx.db, sessionUuid);
        // Without an explicit source the first held table is moved: held {4, 6} gives 4. A session
        // with no table leaves the source empty, and the check below refuses that just like a
        // table the session doesn't hold.
        const std::optional<std::int64_t> source = fromTableId ? fromTableId
                                                   : held.empty() ? std::nullopt
                                                                  : std::optional<std::int64_t>(held.front());
        if (!source || std::find(held.begin(), held.end(), *source) == held.end())
            throw RstException(RstError::validationFailed, "source table not in session");
        RstSessionTablesCompanion close;
        close.toAt.emplace(ctx.now);
        // The link is ended, not deleted, so the earlier stay remains on record. The toAt
        // condition keeps former stays at the same table from getting a new end time.
        linksT().update(ctx.db, close,
                        linksT().sessionUuid.eq(sessionUuid) && linksT().tableId.eq(*source) && linksT().toAt.isNull());
        // The new link takes over the session's group, so a grouped session stays grouped after
        // the move.
        insertLink(ctx, sessionUuid, toTableId, session.tableGroupUuid, QStringLiteral("TRANSFER"));
        if (target.cleaningSince) {
            const auto &tables = RstTablesTable::instance();
            RstTablesCompanion clear;
            // Emplacing nullopt sets the column to null, which differs from leaving the field
            // unset in the companion.
            clear.cleaningSince.emplace(std::nullopt);
            tables.update(ctx.db, clear, tables.id.eq(toTableId));
        }
        // No other column of the session changes, but its set of tables did, so the version still
        // has to rise.
        bumpSession(ctx, sessionUuid, {});
        ctx.emitEvent(QStringLiteral("TABLE_TRANSFERRED"), QStringLiteral("session"), sessionUuid,
                      Json{{"session_uuid", sessionUuid.toStdString()},
                           {"old_table_id", *source},
                           {"new_table_id", toTableId},
                           {"user_id", ctx.actor.userId ? Json(*ctx.actor.userId) : Json()},
                           {"timestamp", rstIso(ctx.now)}},
                      QStringLiteral("ALL"), sessionUuid);
        // The tables are read again after the writes, so the answer shows the target in place of
        // the source.
        return Json{{"session_uuid", sessionUuid.toStdString()},
                    {"table_ids", RstServiceRows::tableIdsOf(ctx.db, sessionUuid)}};
    };
    return command(QStringLiteral("TRANSFER_TABLE"), std::move(actor), std::move(key), std::move(body),
                   "transfer_table");
}

// Adds tables to the session's group and, if a second session is named, folds that one in as well:
// its tables, orders and guest count go to the target and it ends as MERGED. The body has no undo
// of its own, and a table may still be refused after the other session has been written.
QCoro::Task<RstResult> RstEngine::mergeTables(RstActor actor, std::optional<QString> key, QString sessionUuid,
                                              std::vector<std::int64_t> tableIds,
                                              std::optional<QString> otherSessionUuid) {
    RstCommandBody body = [=](RstCommandContext &ctx) -> Json {
        const RstSession target = activeSessionOrThrow(ctx, sessionUuid);
        QString groupUuid;
        if (target.tableGroupUuid) {
            groupUuid = *target.tableGroupUuid;
        } else {
            // First merge of this session: besides creating the group, tag the links already open,
            // so the tables held before belong to it just like those added below.
            groupUuid = RstCommandContext::newUuid();
            RstTableGroupsCompanion group = RstTableGroupsCompanion::insert(groupUuid, ctx.now);
            group.createdBy.emplace(ctx.actor.userId);
            groupsT().insert(ctx.db, group);
            RstSessionTablesCompanion tag;
            tag.tableGroupUuid.emplace(groupUuid);
            linksT().update(ctx.db, tag, linksT().sessionUuid.eq(sessionUuid) && linksT().toAt.isNull());
        }
        Json sessionUuids = Json::array({sessionUuid.toStdString()});
        // A copy, since captured values are const inside the body and the other session's tables
        // are appended.
        std::vector<std::int64_t> toAdd = tableIds;
        bool movedOrders = false;
        if (otherSessionUuid) {
            const RstSession other = RstServiceRows::sessionOrThrow(ctx.db, *otherSessionUuid);
            // Must come before the release below, or a session merged into itself would give up
            // its own tables and end as MERGED.
            if (other.uuid == target.uuid) throw RstException(RstError::validationFailed, "same session");
            const std::optional<RstBill> otherBill = RstServiceRows::billOfSession(ctx.db, other.uuid);
            // Payments aren't moved by a merge, so a session that has some is refused. The margin
            // absorbs floating-point residue: 0.004 passes, 0.01 doesn't.
            if (otherBill && otherBill->paidTotal > 0.005)
                throw RstException(RstError::invalidTransition, "other session has payments");
            // The returned state is dropped, so this call matters only when it throws; the new
            // status is written further down.
            RstStateMachines::sessionTransition(other.status.toStdString(), "MERGE");
            // Collect the ids while the links are still open. The release that follows has to
            // precede the linking loop, where freeTableOrThrow refuses a table with an open link.
            for (std::int64_t id : RstServiceRows::tableIdsOf(ctx.db, other.uuid)) toAdd.push_back(id);
            RstSteps::releaseTables(ctx, other.uuid, ctx.now, false);
            const auto &orders = RstOrdersTable::instance();
            for (const RstOrder &order : RstServiceRows::ordersOfSession(ctx.db, other.uuid)) {
                RstOrdersCompanion move;
                move.sessionUuid.emplace(sessionUuid);
                // The first origin survives repeated merges: an order moved from A to B, and later
                // with B into C, still names A.
                move.originSessionUuid.emplace(order.originSessionUuid.value_or(other.uuid));
                move.version = order.version + 1;
                orders.update(ctx.db, move, orders.uuid.eq(order.uuid));
                ctx.queueEntity(QStringLiteral("order"), order.uuid, order.version + 1);
                movedOrders = true;
            }
            RstSessionsCompanion merged;
            merged.status = QStringLiteral("MERGED");
            merged.mergedIntoUuid.emplace(sessionUuid);
            merged.closedAt.emplace(ctx.now);
            bumpSession(ctx, other.uuid, merged);
            if (otherBill) {
                RstBillsCompanion change;
                // A POSTED bill keeps its status, any other goes through the CANCEL transition.
                // The version rises in both cases, matching the entry queued below.
                if (otherBill->status != QLatin1String("POSTED"))
                    change.status = QString::fromStdString(
                        RstStateMachines::billTransition(otherBill->status.toStdString(), "CANCEL"));
                change.version = otherBill->version + 1;
                const auto &bills = RstBillsTable::instance();
                bills.update(ctx.db, change, bills.uuid.eq(otherBill->uuid));
                ctx.queueEntity(QStringLiteral("bill"), otherBill->uuid, otherBill->version + 1);
            }
            sessionUuids.push_back(other.uuid.toStdString());
            RstSessionsCompanion guests;
            // Both counts come from the rows read at the start, so 4 and 2 guests give 6. The
            // version is left alone here, because bumpSession raises it once for the target at the
            // end.
            guests.guestCount = target.guestCount + other.guestCount;
            sessionsT().update(ctx.db, guests, sessionsT().uuid.eq(sessionUuid));
        }
        std::vector<std::int64_t> seen;
        for (std::int64_t id : toAdd) {
            // A table may be both requested and held by the other session. With {5, 7} requested
            // and {7, 8} taken over, 7 is linked once; a second try would find the link just made
            // and be refused as occupied.
            if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
            seen.push_back(id);
            freeTableOrThrow(ctx, id);
            insertLink(ctx, sessionUuid, id, groupUuid, QStringLiteral("MERGE"));
        }
        // These are table ids, not a time: the whole set after the merge, including tables the
        // session held before.
        const std::vector<std::int64_t> now = RstServiceRows::tableIdsOf(ctx.db, sessionUuid);
        QStringList numbers;
        for (std::int64_t id : now) {
            auto table = RstConfigStorage::table(ctx.db, id);
            // Tables numbered 3 and 4 give the label "3+4"; a table whose row can't be found
            // appears by its id.
            numbers << (table ? table->number : QString::number(id));
        }
        RstTableGroupsCompanion label;
        label.label = numbers.join(QLatin1Char('+'));
        groupsT().update(ctx.db, label, groupsT().uuid.eq(groupUuid));
        RstSessionsCompanion grouped;
        grouped.tableGroupUuid.emplace(groupUuid);
        bumpSession(ctx, sessionUuid, grouped);
        if (movedOrders) {
            // Has to wait until the orders have moved, so that the bill is worked out over the
            // joined set. A target without a bill has nothing to recalculate.
            if (auto bill = RstServiceRows::billOfSession(ctx.db, sessionUuid)) RstSteps::recalcBill(ctx, bill->uuid, true);
        }
        ctx.emitEvent(QStringLiteral("TABLE_MERGED"), QStringLiteral("table_group"), groupUuid,
                      Json{{"table_group_uuid", groupUuid.toStdString()}, {"table_ids", now},
                           {"session_uuids", sessionUuids}},
                      QStringLiteral("ALL"), sessionUuid);
        return Json{{"session_uuid", sessionUuid.toStdString()}, {"table_group_uuid", groupUuid.toStdString()},
                    {"table_ids", now}};
    };
    return command(QStringLiteral("MERGE_TABLES"), std::move(actor), std::move(key), std::move(body), "merge_tables");
}

// Gives back some of a session's tables by ending their links, and dissolves the group once a
// single table is left.
QCoro::Task<RstResult> RstEngine::splitTableGroup(RstActor actor, std::optional<QString> key, QString sessionUuid,
                                                  std::vector<std::int64_t> releaseTableIds) {
    RstCommandBody body = [=](RstCommandContext &ctx) -> Json {
        const RstSession session = activeSessionOrThrow(ctx, sessionUuid);
        const std::vector<std::int64_t> held = RstServiceRows::tableIdsOf(ctx.db, sessionUuid);
        std::vector<std::int64_t> release;
        // Ids not held are ignored and repeats dropped, so that the size comparison below is
        // sound. With {3, 4} held, a request for {3, 3} releases only 3; counted twice it would
        // look like giving up both.
        for (std::int64_t id : releaseTableIds)
            if (std::find(held.begin(), held.end(), id) != held.end() &&
                std::find(release.begin(), release.end(), id) == release.end())
                release.push_back(id);
        if (release.empty() || release.size() == held.size())
            throw RstException(RstError::validationFailed, "a session must keep at least one table");
        RstSessionTablesCompanion close;
        close.toAt.emplace(ctx.now);
        linksT().update(ctx.db, close,
                        linksT().sessionUuid.eq(sessionUuid) && linksT().tableId.isIn(release) && linksT().toAt.isNull());
        const std::vector<std::int64_t> remaining = RstServiceRows::tableIdsOf(ctx.db, sessionUuid);
        RstSessionsCompanion change;
        // One table is no longer a group. The group row stays and gets an end time; with two or
        // more tables left the group goes on unchanged.
        if (remaining.size() == 1 && session.tableGroupUuid) {
            RstTableGroupsCompanion dissolved;
            dissolved.dissolvedAt.emplace(ctx.now);
            groupsT().update(ctx.db, dissolved, groupsT().uuid.eq(*session.tableGroupUuid));
        }
        if (remaining.size() == 1) change.tableGroupUuid.emplace(std::nullopt);
        bumpSession(ctx, sessionUuid, change);
        // The session row was read before the change, so the event still names a group that was
        // just dissolved. Without a group the session's uuid stands in as the entity, while
        // table_group_uuid in the payload is null.
        const QString entity = session.tableGroupUuid.value_or(sessionUuid);
        ctx.emitEvent(QStringLiteral("TABLE_SPLIT"), QStringLiteral("table_group"), entity,
                      Json{{"table_group_uuid",
                            session.tableGroupUuid ? Json(session.tableGroupUuid->toStdString()) : Json()},
                           {"table_ids", remaining},
                           {"released_table_ids", release},
                           {"session_uuids", Json::array({sessionUuid.toStdString()})}},
                      QStringLiteral("ALL"), sessionUuid);
        return Json{{"session_uuid", sessionUuid.toStdString()}, {"table_ids", remaining}};
    };
    return command(QStringLiteral("SPLIT_TABLE_GROUP"), std::move(actor), std::move(key), std::move(body),
                   "merge_tables");
}

// Clears the cleaning wait without looking at the table first, so a repeat on a table already
// clean writes the same null and emits the event again.
QCoro::Task<RstResult> RstEngine::markTableClean(RstActor actor, std::optional<QString> key, std::int64_t tableId) {
    RstCommandBody body = [=](RstCommandContext &ctx) -> Json {
        const auto &tables = RstTablesTable::instance();
        RstTablesCompanion clear;
        clear.cleaningSince.emplace(std::nullopt);
        tables.update(ctx.db, clear, tables.id.eq(tableId));
        ctx.emitEvent(QStringLiteral("TABLE_UPDATED"), QStringLiteral("table"), QString::number(tableId),
                      Json{{"table_id", tableId}, {"cleaning", false}});
        return Json{{"table_id", tableId}};
    };
    return command(QStringLiteral("MARK_TABLE_CLEAN"), std::move(actor), std::move(key), std::move(body),
                   "open_session");
}

}  // namespace kelu

// The session commands of the engine and the look-ups and maps they share.
#include "restaurant/hub/rst_engine.h"
#include "restaurant/hub/rst_service_rows.h"

#include "data/db/db_connection.h"
#include "restaurant/data/rst_config_storage.h"
#include "restaurant/domain/rst_exception.h"

using Json = nlohmann::ordered_json;

namespace RstServiceRows {

std::optional<RstSession> session(DbConnection &c, const QString &uuid) {
    const auto &t = $RstSessionsTable::instance();
    return t.selectOne(c, t.uuid.eq(uuid));
}

std::optional<RstSession> activeSessionOfTable(DbConnection &c, std::int64_t tableId) {
    const auto &links = $RstSessionTablesTable::instance();
    auto open = links.select(c, links.tableId.eq(tableId) && links.toAt.isNull(), {}, 1);
    if (open.empty()) return std::nullopt;
    return session(c, open.front().sessionUuid);
}

std::vector<std::int64_t> tableIdsOf(DbConnection &c, const QString &sessionUuid) {
    const auto &links = $RstSessionTablesTable::instance();
    std::vector<std::int64_t> ids;
    for (const auto &link : links.select(c, links.sessionUuid.eq(sessionUuid) && links.toAt.isNull(),
                                         {links.fromAt.asc()}))
        ids.push_back(link.tableId);
    return ids;
}

Json sessionJson(const RstSession &s, const std::vector<std::int64_t> &tableIds) {
    const auto optText = [](const std::optional<QString> &v) { return v ? Json(v->toStdString()) : Json(); };
    const auto optInt = [](const std::optional<std::int64_t> &v) { return v ? Json(*v) : Json(); };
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

} // namespace RstServiceRows

QCoro::Task<RstResult> RstEngine::openSession(RstActor actor, std::optional<QString> key, std::int64_t tableId,
                                              std::int64_t guestCount, std::optional<std::int64_t> waiterId,
                                              std::optional<QString> reservationUuid,
                                              std::optional<QString> sessionUuid) {
    RstCommandBody body = [=](RstCommandContext &ctx) -> Json {
        auto table = RstConfigStorage::table(ctx.db, tableId);
        if (!table || !table->active) throw RstException("NOT_FOUND", "table " + std::to_string(tableId));
        if (table->outOfService) throw RstException("VALIDATION_FAILED", "table out of service");
        if (auto current = RstServiceRows::activeSessionOfTable(ctx.db, tableId)) {
            Json map = RstServiceRows::sessionJson(*current, {tableId});
            map["already_open"] = true;
            return map;
        }
        const QString uuid = sessionUuid.value_or(RstCommandContext::newUuid());
        const std::int64_t number = ctx.nextCounter(QStringLiteral("session_no:") + ctx.businessDay());
        RstSessionsCompanion row = RstSessionsCompanion::insert(uuid, ctx.now);
        row.displayNo = number;
        row.guestCount = guestCount > 0 ? guestCount : 1;
        row.waiterId.emplace(waiterId ? waiterId : ctx.actor.userId);
        row.openedBy.emplace(ctx.actor.userId);
        if (ctx.actor.deviceUuid) row.openedDevice.emplace(QString::fromStdString(*ctx.actor.deviceUuid));
        row.reservationUuid.emplace(reservationUuid);
        $RstSessionsTable::instance().insert(ctx.db, row);
        $RstSessionTablesTable::instance().insert(
            ctx.db, RstSessionTablesCompanion::insert(RstCommandContext::newUuid(), uuid, tableId, ctx.now));
        if (table->cleaningSince) {
            const auto &tables = $RstTablesTable::instance();
            RstTablesCompanion clear;
            clear.cleaningSince.emplace(std::nullopt);
            tables.update(ctx.db, clear, tables.id.eq(tableId));
        }
        const RstSession stored = *RstServiceRows::session(ctx.db, uuid);
        Json map = RstServiceRows::sessionJson(stored, {tableId});
        ctx.queueEntity(QStringLiteral("session"), uuid, 1);
        ctx.emitEvent(QStringLiteral("SESSION_OPENED"), QStringLiteral("session"), uuid, map, QStringLiteral("ALL"), uuid);
        map["already_open"] = false;
        return map;
    };
    return command(QStringLiteral("OPEN_SESSION"), std::move(actor), std::move(key), std::move(body), "open_session");
}

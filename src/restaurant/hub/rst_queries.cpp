/*
 * Answers the restaurant screens' questions as JSON. The public methods pack what they need into a
 * callable and hand it to AppDatabase::run, which calls it with a connection; the reading and
 * shaping happen inside that callable. The floor fetches links, sessions, bills and orders in bulk
 * and joins them in memory through maps, so the number of those selects does not grow with the
 * number of tables. The two details build their rows through RstServiceRows and end in the same
 * bill block. The order in which members are added is the order they have in the JSON, because the
 * type is ordered_json.
 */
#include "restaurant/hub/rst_queries.h"

#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/db/db_statement.h"
#include "restaurant/data/rst_config_storage.h"
#include "restaurant/domain/rst_state_machines.h"
#include "restaurant/hub/rst_bill_shares.h"
#include "restaurant/hub/rst_service_rows.h"
#include "restaurant/hub/rst_optional_json.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>

namespace kelu {

using Json = nlohmann::ordered_json;

namespace {

// For each table id the earliest reservation due from 30 minutes before to 60 after `now`.
std::map<std::int64_t, RstReservation> dueReservations(DbConnection &c, const QDateTime &now) {
    const auto &t = RstReservationsTable::instance();
    std::map<std::int64_t, RstReservation> out;
    // Both ends of the window count: at 18:00 it takes reservations from 17:30 to 19:00. The test
    // for a table id comes with the select, because the loop below reads the optional without
    // looking.
    const auto rows = t.select(c,
                               t.tableId.isNotNull() &&
                                   t.status.isIn({QStringLiteral("PENDING"), QStringLiteral("CONFIRMED")}) &&
                                   t.reservedAt.ge(now.addSecs(-30 * 60)) && t.reservedAt.le(now.addSecs(60 * 60)),
                               {t.reservedAt.asc()});
    // emplace keeps the entry that is already there. As the rows come by rising time, the earliest
    // reservation of a table stays; without the ascending order a later one could take its place.
    for (const auto &r : rows) out.emplace(*r.tableId, r);
    return out;
}

Json floorOf(DbConnection &c, const QDateTime &now) {
    Json areas = Json::array();
    for (const RstArea &a : RstConfigStorage::areas(c))
        areas.push_back({{"id", a.id},
                         {"name", a.name.toStdString()},
                         {"name_en", optText(a.nameEn)},
                         {"name_he", optText(a.nameHe)},
                         {"kind", a.kind.toStdString()},
                         {"layout_json", a.layoutJson.toStdString()},
                         {"layout_version", a.layoutVersion}});
    const auto &links = RstSessionTablesTable::instance();
    std::map<std::int64_t, QString> sessionOfTable;
    std::vector<QString> uuids;
    // A link with no end time ties a table to its session now. A session over several tables puts
    // its uuid into the list several times, which does not change what the IN conditions below
    // match.
    for (const auto &link : links.select(c, links.toAt.isNull())) {
        sessionOfTable[link.tableId] = link.sessionUuid;
        uuids.push_back(link.sessionUuid);
    }
    std::map<QString, RstSession> sessions;
    std::map<QString, RstBill> bills;
    std::map<QString, std::vector<RstOrder>> orders;
    // With no table in use the three selects are skipped and the maps stay empty, so the tables
    // below get no session.
    if (!uuids.empty()) {
        const auto &s = RstSessionsTable::instance();
        for (auto &row : s.select(c, s.uuid.isIn(uuids))) sessions.emplace(row.uuid, row);
        const auto &b = RstBillsTable::instance();
        // The uuid can be read without a check, since a row without one cannot match the IN
        // condition. Should a session have several bills, the one read last stays.
        for (auto &row : b.select(c, b.sessionUuid.isIn(uuids))) bills.insert_or_assign(*row.sessionUuid, row);
        const auto &o = RstOrdersTable::instance();
        for (auto &row : o.select(c, o.sessionUuid.isIn(uuids))) orders[*row.sessionUuid].push_back(row);
    }
    const auto due = dueReservations(c, now);
    Json tables = Json::array();
    for (const RstDiningTable &t : RstConfigStorage::tables(c)) {
        // The pointer refers into the sessions map, which is not changed after this point. It
        // stays null when the table has no open link or when the link's session row was not found.
        const RstSession *session = nullptr;
        if (auto link = sessionOfTable.find(t.id); link != sessionOfTable.end()) {
            auto found = sessions.find(link->second);
            if (found != sessions.end()) session = &found->second;
        }
        auto reservation = due.find(t.id);
        const bool reserved = reservation != due.end();
        // The facts are gathered here and the choice between them is left to deriveTableStatus, so
        // the precedence of session, cleaning, out of service and reservation has one home.
        const std::string status = RstStateMachines::deriveTableStatus(
            session ? std::optional<std::string>(session->status.toStdString()) : std::nullopt,
            t.cleaningSince.has_value(), t.outOfService, reserved);
        // A default-made value is JSON null, so a table without a due reservation still has the
        // member "reservation", holding null. "session" below works the same way.
        Json reservationJson;
        if (reserved) {
            const RstReservation &r = reservation->second;
            reservationJson = {{"uuid", r.uuid.toStdString()},
                               {"customer_name", r.customerName.toStdString()},
                               {"reserved_at", rstIso(r.reservedAt)},
                               {"guest_count", r.guestCount},
                               {"status", r.status.toStdString()}};
        }
        Json sessionJson;
        if (session) {
            bool hasReady = false, inKitchen = false;
            // Indexing adds an empty list for a session without orders, and both flags then stay
            // false. The flags add up over the orders: one READY and one PREPARING set both.
            for (const RstOrder &o : orders[session->uuid]) {
                hasReady |= o.status == QLatin1String("READY") || o.status == QLatin1String("PARTIALLY_READY");
                inKitchen |= o.status == QLatin1String("SENT_TO_KITCHEN") || o.status == QLatin1String("PREPARING");
            }
            auto bill = bills.find(session->uuid);
            // A session without a bill shows a total of 0.0 here, whereas a counter order without
            // an open bill shows null.
            sessionJson = {{"uuid", session->uuid.toStdString()},
                           {"display_no", session->displayNo},
                           {"status", session->status.toStdString()},
                           {"guest_count", session->guestCount},
                           {"waiter_id", optInt(session->waiterId)},
                           {"opened_at", rstIso(session->openedAt)},
                           {"table_group_uuid", optText(session->tableGroupUuid)},
                           {"total", bill == bills.end() ? 0.0 : bill->second.grandTotal},
                           {"has_ready", hasReady},
                           {"in_kitchen", inKitchen}};
        }
        tables.push_back({{"id", t.id},
                          {"area_id", t.areaId},
                          {"number", t.number.toStdString()},
                          {"capacity", t.capacity},
                          {"shape", t.shape.toStdString()},
                          {"x", t.x},
                          {"y", t.y},
                          {"w", t.w},
                          {"h", t.h},
                          {"rotation", t.rotation},
                          {"status", status},
                          {"reservation", reservationJson},
                          {"session", sessionJson}});
    }
    return Json{{"areas", areas}, {"tables", tables}};
}

std::string storedUtf8(DbStatement &row, int column) {
    // The text is fetched before its length, since sqlite3_column_bytes then counts the bytes of
    // that UTF-8 form. The bytes are copied because SQLite's pointer ends with the next step. A
    // NULL column gives an empty string.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(row.handle(), column));
    return text ? std::string(text, std::size_t(sqlite3_column_bytes(row.handle(), column))) : std::string();
}

// The bill's payments, oldest first: the columns the detail shows, read as they are stored (the
// texts in UTF-8, the time's whole seconds), so that a bill of many payments reads quickly.
Json billPaymentsJson(DbConnection &c, const QString &billUuid) {
    Json payments = Json::array();
    auto row = c.statement(QStringLiteral("SELECT uuid, method, amount, tip_amount, status, created_at FROM rst_payments "
                                          "WHERE bill_uuid = ? ORDER BY created_at ASC"));
    // Parameters count from 1, while the columns read below count from 0 in the order of the
    // SELECT list; a change to that list must be carried into the indexes.
    row->bindText(1, billUuid);
    while (row->step()) {
        // The six members in their order, their room taken at once.
        Json payment = Json::object();
        // The object type behind ordered_json is a vector of pairs, which is why it can reserve
        // room; the sorted map of plain nlohmann::json could not.
        Json::object_t &members = payment.get_ref<Json::object_t &>();
        members.reserve(6);
        members.emplace("uuid", storedUtf8(*row, 0));
        members.emplace("method", storedUtf8(*row, 1));
        members.emplace("amount", row->real(2));
        members.emplace("tip_amount", row->real(3));
        members.emplace("status", storedUtf8(*row, 4));
        // The column holds whole seconds and the formatter takes milliseconds: 1700000000 is
        // passed on as 1700000000000.
        members.emplace("created_at", rstIsoTextOfMs(row->int64(5) * 1000));
        payments.push_back(std::move(payment));
    }
    return payments;
}

// Adds the three members that close both details. They are present without a bill too, as null, an
// empty object and an empty array, so the reader finds one shape in either case.
void addBillBlock(DbConnection &c, Json &out, const std::optional<RstBill> &bill) {
    if (!bill) {
        out["bill"] = nullptr;
        out["shares"] = Json::object();
        out["payments"] = Json::array();
        return;
    }
    out["bill"] = RstServiceRows::billJson(*bill);
    std::vector<RstBillLine> lines;
    // Cancelled items get no line and so take no part in the split, though they still appear under
    // "orders".
    for (const RstOrderItem &item : RstServiceRows::itemsOfBill(c, *bill))
        if (item.kitchenStatus != QLatin1String("CANCELLED")) lines.push_back({item.uuid.toStdString(), RstServiceRows::itemNet(item)});
    // The split is of the grand total and not of what is still owed, so a payment that leaves the
    // total alone leaves the shares alone.
    out["shares"] = rstBillShares(bill->grandTotal, lines);
    out["payments"] = billPaymentsJson(c, bill->uuid);
}


// Here "paid" means that the map holds no open bill under the order's uuid; it does not look for a
// posted one. "total" follows the same test, so it is null exactly when "paid" is true.
Json counterOrderJson(const RstOrder &o, const std::map<QString, RstBill> &openBills) {
    auto bill = openBills.find(o.uuid);
    const bool open = bill != openBills.end();
    return Json{{"uuid", o.uuid.toStdString()},
                {"order_type", o.orderType.toStdString()},
                {"display_number", o.displayNumber},
                {"status", o.status.toStdString()},
                {"customer_name", optText(o.customerName)},
                {"created_at", rstIso(o.createdAt)},
                {"paid", !open},
                {"total", open ? Json(bill->second.grandTotal) : Json()}};
}

// Works in two passes: first the sessionless orders that are not finished, then orders outside
// that list which still have an open bill. A COMPLETED order with a DRAFT bill thus comes in the
// second part with "paid" false, and a CANCELLED one is left out even if its bill is open.
Json counterOrdersOf(DbConnection &c) {
    const auto &o = RstOrdersTable::instance();
    // The row id settles the order of rows made at the same time, so that the list does not
    // shuffle between two reads.
    const db::OrderTerm storage{QStringLiteral("rowid ASC")};
    const std::vector<QString> finished = {QStringLiteral("CANCELLED"), QStringLiteral("COMPLETED")};
    const auto open = o.select(c, o.sessionUuid.isNull() && !o.status.isIn(finished), {o.createdAt.asc(), storage});
    const auto &b = RstBillsTable::instance();
    std::map<QString, RstBill> openBills;
    // The bills come in storage order and the later assignment wins, so of two open bills for one
    // order the one with the higher row id counts.
    for (auto &bill : b.select(c, b.orderUuid.isNotNull() && b.status.isIn({QStringLiteral("DRAFT"), QStringLiteral("UNPOSTED")}),
                               {storage}))
        openBills.insert_or_assign(*bill.orderUuid, bill);
    std::vector<QString> later;
    // Orders already in the first list are left out here, or they would be shown twice.
    for (const auto &[uuid, bill] : openBills)
        if (std::none_of(open.begin(), open.end(), [&](const RstOrder &x) { return x.uuid == uuid; })) later.push_back(uuid);
    Json out = Json::array();
    for (const RstOrder &order : open) out.push_back(counterOrderJson(order, openBills));
    if (!later.empty())
        for (const RstOrder &order :
             o.select(c, o.uuid.isIn(later) && o.status.ne(QStringLiteral("CANCELLED")), {storage}))
            out.push_back(counterOrderJson(order, openBills));
    return out;
}

} // namespace

RstQueries::RstQueries(AppDatabase &db, Clock now)
    : _db(db), _now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTime(); })) {}

QCoro::Task<Json> RstQueries::floor() {
    // The time is taken when floor() runs and goes along by value, so a wait for the database does
    // not move the reservation window.
    auto read = [now = _now().toLocalTime()](DbConnection &c) { return floorOf(c, now); };
    co_return co_await _db.run(std::move(read));
}

QCoro::Task<std::optional<Json>> RstQueries::sessionDetail(QString sessionUuid) {
    // The callable owns the uuid, and finding no session ends the read before the other selects.
    auto read = [uuid = std::move(sessionUuid)](DbConnection &c) -> std::optional<Json> {
        auto session = RstServiceRows::session(c, uuid);
        if (!session) return std::nullopt;
        Json out;
        Json s = RstServiceRows::sessionJson(*session, RstServiceRows::tableIdsOf(c, uuid));
        // Picks nine of the twelve members that sessionJson makes; "opened_by", "closed_at" and
        // "reservation_uuid" stay out of the detail.
        out["session"] = {{"uuid", s["uuid"]},
                          {"display_no", s["display_no"]},
                          {"status", s["status"]},
                          {"guest_count", s["guest_count"]},
                          {"waiter_id", s["waiter_id"]},
                          {"opened_at", s["opened_at"]},
                          {"table_group_uuid", s["table_group_uuid"]},
                          {"version", s["version"]},
                          {"table_ids", s["table_ids"]}};
        Json orders = Json::array();
        for (const RstOrder &o : RstServiceRows::ordersOfSession(c, uuid)) orders.push_back(RstServiceRows::orderJson(c, o));
        out["orders"] = std::move(orders);
        addBillBlock(c, out, RstServiceRows::billOfSession(c, uuid));
        return out;
    };
    co_return co_await _db.run(std::move(read));
}

QCoro::Task<std::optional<Json>> RstQueries::orderDetail(QString orderUuid) {
    auto read = [uuid = std::move(orderUuid)](DbConnection &c) -> std::optional<Json> {
        auto order = RstServiceRows::order(c, uuid);
        if (!order) return std::nullopt;
        Json out;
        out["session"] = nullptr;
        out["orders"] = Json::array({RstServiceRows::orderJson(c, *order)});
        // For an order of a session this is the whole session's bill, so the shares and payments
        // can cover items of orders that are not in "orders" here.
        addBillBlock(c, out, RstServiceRows::billOfOrder(c, *order));
        return out;
    };
    co_return co_await _db.run(std::move(read));
}

QCoro::Task<Json> RstQueries::openCounterOrders() {
    co_return co_await _db.run([](DbConnection &c) { return counterOrdersOf(c); });
}

QCoro::Task<Json> RstQueries::openTickets(std::optional<std::int64_t> stationId) {
    auto read = [stationId](DbConnection &c) {
        const auto &t = RstKitchenTicketsTable::instance();
        db::Expr where = t.status.eq(QStringLiteral("OPEN")) && t.kind.ne(QStringLiteral("CANCEL"));
        // Without a station the condition stays as it is and the tickets of all stations match.
        if (stationId) where = where && t.stationId.eq(*stationId);
        Json out = Json::array();
        // ticketJson reads the ticket again by its uuid, together with its order, tables, items
        // and options, so the number of selects grows with the tickets. It throws when the
        // ticket's order is gone, and that ends the whole list, not just the one entry.
        for (const RstKitchenTicket &ticket : t.select(c, where, {t.createdAt.asc(), db::OrderTerm{QStringLiteral("rowid ASC")}}))
            out.push_back(RstServiceRows::ticketJson(c, ticket.uuid));
        return out;
    };
    co_return co_await _db.run(std::move(read));
}

QCoro::Task<Json> RstQueries::readyQueueNumbers() {
    auto read = [](DbConnection &c) {
        const auto &o = RstOrdersTable::instance();
        Json out = Json::array();
        // PARTIALLY_READY does not count here, so a number shows up once the order's status is
        // READY.
        for (const RstOrder &order : o.select(c, o.sessionUuid.isNull() && o.status.eq(QStringLiteral("READY")),
                                              {o.createdAt.asc(), db::OrderTerm{QStringLiteral("rowid ASC")}}))
            out.push_back(order.displayNumber);
        return out;
    };
    co_return co_await _db.run(std::move(read));
}

}  // namespace kelu

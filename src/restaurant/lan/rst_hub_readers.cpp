/*
 * Builds the table of named reads that the hub server looks queries up in. Each entry takes the
 * JSON args of the query and returns a coroutine with the JSON answer, either from RstQueries or
 * from a function the engine supplies. The entries hold a pointer to the queries and copies of the
 * engine's functions.
 */
#include "restaurant/lan/rst_hub_readers.h"

#include "core/utils/iso_date_time.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/hub/rst_queries.h"
#include "restaurant/lan/lan_protocol.h"

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// Coroutines of their own (not coroutine lambdas), so that nothing they use lives in a closure.
QCoro::Task<Json> orderDetail(RstQueries *queries, Json args) {
    const QString uuid = LanProtocol::textField(args, "order_uuid").value_or(QString());
    std::optional<Json> detail = co_await queries->orderDetail(uuid);
    // An unknown order is answered with JSON null, not with an error.
    co_return detail ? std::move(*detail) : Json();
}

QCoro::Task<Json> openTickets(RstQueries *queries, Json args) {
    // Without a station_id the station is none, and the query is asked without a station.
    const std::optional<std::int64_t> station = J::intOrNull(args.value("station_id", Json()));
    co_return co_await queries->openTickets(station);
}

} // namespace

// For example, "2024-05-01T23:30:00Z" becomes 01:30 on 2 May where local time is two hours ahead,
// so the reservations are those of 2 May.
std::optional<QDateTime> rstReservationDay(const Json &args) {
    const std::optional<QString> text = LanProtocol::textField(args, "day");
    if (!text) return std::nullopt;
    std::optional<QDateTime> at = parseIsoDateTime(text->trimmed());
    if (!at) return std::nullopt;
    return at->toLocalTime();
}

std::map<QString, RstHubServer::Reader> rstHubReaders(RstQueries &queries, RstHubEngineReads engine,
                                                      std::function<QDateTime()> now) {
    // The lambdas copy this pointer, so the queries must outlive the returned map.
    RstQueries *q = &queries;
    std::map<QString, RstHubServer::Reader> readers;
    readers[QStringLiteral("order_detail")] = [q](Json args) { return orderDetail(q, std::move(args)); };
    readers[QStringLiteral("open_counter_orders")] = [q](Json) { return q->openCounterOrders(); };
    readers[QStringLiteral("open_tickets")] = [q](Json args) { return openTickets(q, std::move(args)); };
    readers[QStringLiteral("ready_queue")] = [q](Json) { return q->readyQueueNumbers(); };
    // An empty function gets no entry; calling one would throw std::bad_function_call.
    if (engine.reservationsOn)
        readers[QStringLiteral("reservations")] = [read = engine.reservationsOn, now](Json args) {
            // An absent or unreadable day falls back to the present one; now() is called per
            // query, so a hub that runs past midnight moves on to the new day.
            std::optional<QDateTime> day = rstReservationDay(args);
            return read(day ? *day : now());
        };
    if (engine.openDeliveries)
        readers[QStringLiteral("open_deliveries")] = [read = engine.openDeliveries](Json) { return read(); };
    if (engine.pendingQrRequests)
        readers[QStringLiteral("qr_pending")] = [read = engine.pendingQrRequests](Json) { return read(); };
    return readers;
}

}  // namespace kelu

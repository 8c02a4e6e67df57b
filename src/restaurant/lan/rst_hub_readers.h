// The reads a linked device asks the hub for by name, beyond those the hub server answers itself:
// the detail of one order, the counter orders, the open kitchen tickets, the pick-up numbers,
// and, once the engine offers them, the reservations of a day, the open deliveries and the QR
// requests waiting for staff. Each takes the query's args as they came (read leniently).
#pragma once

#include "restaurant/lan/rst_hub_server.h"

#include <QDateTime>

#include <functional>
#include <map>

namespace kelu {

// The engine's own reads; a read left empty is not offered (its query answers VALIDATION_FAILED).
struct RstHubEngineReads {
    using Json = nlohmann::ordered_json;
    // The reservations of the local day of the given local time.
    std::function<QCoro::Task<Json>(QDateTime day)> reservationsOn;
    std::function<QCoro::Task<Json>()> openDeliveries;
    std::function<QCoro::Task<Json>()> pendingQrRequests;
};

// `now` gives the local time (the day of "reservations" without a readable args.day).
std::map<QString, RstHubServer::Reader> rstHubReaders(RstQueries &queries, RstHubEngineReads engine,
                                                      std::function<QDateTime()> now);

// args.day of "reservations" as a local time: a date or a date-time (one with a zone is turned to
// local time); none when absent or unreadable.
std::optional<QDateTime> rstReservationDay(const nlohmann::ordered_json &args);

}  // namespace kelu

// RstQueries: the read models of the restaurant screens, also answered over the LAN: the floor
// with the live state of every table, the detail of one table session or one order with its
// bill, the counter orders, the open kitchen tickets and the pick-up numbers. Reads
// do not pass the command queue and run outside any transaction.
#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>

namespace kelu {

class AppDatabase;

class RstQueries {
public:
    using Json = nlohmann::ordered_json;
    using Clock = std::function<QDateTime()>;

    explicit RstQueries(AppDatabase &db, Clock now = {});

    // "areas" and "tables" (each with "status", its due "reservation" and "session" summary).
    QCoro::Task<Json> floor();
    // "session", "orders", then "bill", "shares" and "payments"; none for an unknown uuid.
    QCoro::Task<std::optional<Json>> sessionDetail(QString sessionUuid);
    // "session" null, "orders" with the one order, then its bill block (a session order's bill is
    // the session's); none for an unknown uuid.
    QCoro::Task<std::optional<Json>> orderDetail(QString orderUuid);
    // Orders without a session that are not finished, oldest first, then finished ones whose bill
    // is still open: "uuid", "order_type", "display_number", "status", "customer_name",
    // "created_at", "paid" (no open bill) and "total" (the open bill's grand total, or null).
    QCoro::Task<Json> openCounterOrders();
    // The open kitchen tickets (cancellation slips left out), of one station or of all, oldest first.
    QCoro::Task<Json> openTickets(std::optional<std::int64_t> stationId);
    // The display numbers of the sessionless orders ready for pick-up, oldest first.
    QCoro::Task<Json> readyQueueNumbers();

private:
    AppDatabase &_db;
    Clock _now;
};

}  // namespace kelu

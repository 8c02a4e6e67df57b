// Look-ups of the service tables and the maps built from their rows, shared by the commands and
// the read models (synchronous, over the connection).
#pragma once

#include "data/db/tables/restaurant/bill_tables.h"
#include "data/db/tables/restaurant/guest_order_tables.h"
#include "data/db/tables/restaurant/kitchen_tables.h"
#include "data/db/tables/restaurant/order_tables.h"
#include "data/db/tables/restaurant/payment_tables.h"
#include "data/db/tables/restaurant/session_tables.h"
#include "restaurant/hub/rst_iso_time.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <vector>

class DbConnection;

namespace RstServiceRows {

using Json = nlohmann::ordered_json;

std::optional<RstSession> session(DbConnection &c, const QString &uuid);
// The session behind the table's open link (whatever its status), or none.
std::optional<RstSession> activeSessionOfTable(DbConnection &c, std::int64_t tableId);
// The tables of the session's open links, oldest link first.
std::vector<std::int64_t> tableIdsOf(DbConnection &c, const QString &sessionUuid);
Json sessionJson(const RstSession &session, const std::vector<std::int64_t> &tableIds);

std::optional<RstOrder> order(DbConnection &c, const QString &uuid);
std::vector<RstOrder> ordersOfSession(DbConnection &c, const QString &sessionUuid);
// The order with its items (and each item's options), in creation order.
Json orderJson(DbConnection &c, const RstOrder &order);
Json billJson(const RstBill &bill);

} // namespace RstServiceRows

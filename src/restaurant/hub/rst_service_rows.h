// Look-ups of the service tables and the maps built from their rows, shared by the commands and
// the read models (synchronous, over the connection; they only read).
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

namespace kelu {

class DbConnection;

namespace RstServiceRows {

using Json = nlohmann::ordered_json;

// Statuses of a session that still holds its tables.
bool isActiveSession(const QString &status);

std::optional<RstSession> session(DbConnection &c, const QString &uuid);
// NOT_FOUND "session <uuid>" when there is none.
RstSession sessionOrThrow(DbConnection &c, const QString &uuid);
// The session behind the table's open link (whatever its status), or none.
std::optional<RstSession> activeSessionOfTable(DbConnection &c, std::int64_t tableId);
// The tables of the session's open links, oldest link first.
std::vector<std::int64_t> tableIdsOf(DbConnection &c, const QString &sessionUuid);
Json sessionJson(const RstSession &session, const std::vector<std::int64_t> &tableIds);

std::optional<RstOrder> order(DbConnection &c, const QString &uuid);
RstOrder orderOrThrow(DbConnection &c, const QString &uuid);
std::optional<RstOrderItem> item(DbConnection &c, const QString &uuid);
RstOrderItem itemOrThrow(DbConnection &c, const QString &uuid);
// By creation time, then storage order.
std::vector<RstOrder> ordersOfSession(DbConnection &c, const QString &sessionUuid);
// By creation time, then storage order; cancelled items included.
std::vector<RstOrderItem> itemsOfOrder(DbConnection &c, const QString &orderUuid);
// The option rows of those items, each item's in insertion order.
std::vector<RstOrderItemOption> optionsOfItems(DbConnection &c, const std::vector<QString> &itemUuids);
// The order with its items (and each item's options).
Json orderJson(DbConnection &c, const RstOrder &order);
Json itemJson(const RstOrderItem &item, const std::vector<RstOrderItemOption> &options);
Json itemJson(DbConnection &c, const QString &itemUuid);

// The session's bill (the first one stored), or none.
std::optional<RstBill> billOfSession(DbConnection &c, const QString &sessionUuid);
// The session's bill for an order of a session, else the order's own bill.
std::optional<RstBill> billOfOrder(DbConnection &c, const RstOrder &order);
Json billJson(const RstBill &bill);
// The items the bill covers, cancelled ones included: every order of its session, or its one
// order; by order, then creation time and storage order.
std::vector<RstOrderItem> itemsOfBill(DbConnection &c, const RstBill &bill);
// (unit price + options) × quantity, less the item discount.
double itemNet(const RstOrderItem &item);

// NOT_FOUND "reservation <uuid>" when there is none.
RstReservation reservationOrThrow(DbConnection &c, const QString &uuid);
Json reservationJson(const RstReservation &r);

// The kitchen ticket map; throws for a uuid without a ticket.
Json ticketJson(DbConnection &c, const QString &ticketUuid);
// The same map from rows already at hand: the ticket, its order, the order's table numbers
// (tableNumbersOf), the ticket's items and their options (options of other items are skipped).
Json ticketJson(const RstKitchenTicket &ticket, const RstOrder &order, const Json &tableNumbers,
                std::vector<RstOrderItem> items, const std::vector<RstOrderItemOption> &options);
// The numbers of the tables the order's session holds now, oldest link first; none without one.
Json tableNumbersOf(DbConnection &c, const RstOrder &order);

} // namespace RstServiceRows

}  // namespace kelu

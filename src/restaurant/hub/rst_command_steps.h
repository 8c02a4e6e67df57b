// The steps that several commands share, run inside the calling command's transaction: letting a
// session go of its tables, creating and recalculating bills, refreshing an order's derived
// status, sending pending items to the kitchen, cancelling one item, queueing print jobs and
// closing finished kitchen tickets.
#pragma once

#include "restaurant/hub/rst_command_context.h"
#include "restaurant/hub/rst_service_rows.h"

#include "data/db/tables/restaurant/station_tables.h"
#include "restaurant/data/rst_config_storage.h"
#include "restaurant/domain/rst_option_selection.h"

namespace kelu {

namespace RstSteps {

using Json = nlohmann::ordered_json;

// Closes every open link of the session at `at`; with `markCleaning` the tables wait for cleaning.
void releaseTables(RstCommandContext &ctx, const QString &sessionUuid, const QDateTime &at, bool markCleaning);

// A new bill for a session or for one sessionless order, with the configured service charge where
// it applies to the order type. No event: the first recalculation announces it. Gives its uuid.
QString createBill(RstCommandContext &ctx, const QString &orderType, std::optional<QString> orderUuid,
                   std::optional<QString> sessionUuid);
// Stores the bill's totals (with `itemAdded` an open bill becomes UNPOSTED), raises its version,
// queues it and emits BILL_UPDATED.
RstBill recalcBill(RstCommandContext &ctx, const QString &billUuid, bool itemAdded = false);
// The same for the bill's row as this transaction last read or wrote it.
RstBill recalcBill(RstCommandContext &ctx, RstBill bill, bool itemAdded = false);
// Writes the session's status (version + 1, entity queued) unless it already has it.
void setSessionStatus(RstCommandContext &ctx, const RstSession &session, const QString &status);

// Re-derives the order's status from its items; on a change writes it, queues the order and emits
// the order and queue-display events. Returns the status.
QString refreshOrderStatus(RstCommandContext &ctx, const QString &orderUuid, bool delivered = false);
// The same for the order and its items as they stand now (all of them, in their order); the
// order's status and version are brought up to date in place.
QString refreshOrderStatus(RstCommandContext &ctx, RstOrder &order, const std::vector<RstOrderItem> &items,
                           bool delivered = false);
// Sends the order's PENDING items: one ticket per station, print jobs where stations print.
// Gives the order as it stands afterwards (NOT_FOUND when there is none).
RstOrder sendOrder(RstCommandContext &ctx, const QString &orderUuid);
// Cancels one item with its per-status right, paid lock, reason rule and cancel ticket.
Json cancelItemNow(RstCommandContext &ctx, const RstOrderItem &item, const std::optional<QString> &reason);
// Moves one item through the item state machine with the given event; gives its new status.
QString setItemStatus(RstCommandContext &ctx, const RstOrderItem &item, const std::string &event);
// A print job for the ticket when the station prints (always for a reprint when `reprint`).
std::optional<QString> queuePrint(RstCommandContext &ctx, const std::optional<RstStation> &station,
                                  std::int64_t stationId, const QString &ticketUuid, bool reprint);
// Closes the order's NEW and ADDITION tickets whose items are all READY or CANCELLED.
void closeTicketsIfDone(RstCommandContext &ctx, const QString &orderUuid);

// The selection rules of one option group of a product.
OptionGroupDef groupDef(const OptionGroupWithValues &group);

// Announces a reservation change: the entity queued at its version and the event with its map.
Json reservationChanged(RstCommandContext &ctx, const QString &reservationUuid, const QString &eventType);

} // namespace RstSteps

}  // namespace kelu

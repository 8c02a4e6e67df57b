// Short names of the restaurant tables the command handlers and queries work on.
#pragma once

#include "data/db/tables/restaurant/bill_tables.h"
#include "data/db/tables/restaurant/floor_tables.h"
#include "data/db/tables/restaurant/guest_order_tables.h"
#include "data/db/tables/restaurant/hub_log_tables.h"
#include "data/db/tables/restaurant/kitchen_tables.h"
#include "data/db/tables/restaurant/lan_pairing_key.h"
#include "data/db/tables/restaurant/menu_option_tables.h"
#include "data/db/tables/restaurant/order_tables.h"
#include "data/db/tables/restaurant/payment_tables.h"
#include "data/db/tables/restaurant/restaurant_schema.h"
#include "data/db/tables/restaurant/restaurant_settings_tables.h"
#include "data/db/tables/restaurant/session_tables.h"
#include "data/db/tables/restaurant/staff_device_tables.h"
#include "data/db/tables/restaurant/station_tables.h"

namespace kelu {

// These functions return a reference to the table's shared instance, which holds no connection:
// the caller passes one with each operation. Conditions are built from the same object's columns,
// as in linksT().count(db, linksT().tableId.eq(id)).
inline const RstBillsTable &billsT() { return RstBillsTable::instance(); }
inline const RstCountersTable &countersT() { return RstCountersTable::instance(); }
inline const RstDeliveryOrdersTable &deliveriesT() { return RstDeliveryOrdersTable::instance(); }
inline const RstEventsTable &eventsT() { return RstEventsTable::instance(); }
// Lines of a kitchen ticket, as opposed to itemsT(), the lines of an order.
inline const RstKitchenTicketItemsTable &ticketItemsT() { return RstKitchenTicketItemsTable::instance(); }
inline const RstKitchenTicketsTable &ticketsT() { return RstKitchenTicketsTable::instance(); }
// Options chosen on order items, not the options a menu offers.
inline const RstOrderItemOptionsTable &optionsT() { return RstOrderItemOptionsTable::instance(); }
inline const RstOrderItemsTable &itemsT() { return RstOrderItemsTable::instance(); }
inline const RstOrdersTable &ordersT() { return RstOrdersTable::instance(); }
inline const RstOutboxTable &outboxT() { return RstOutboxTable::instance(); }
inline const RstPaymentAllocationsTable &allocationsT() { return RstPaymentAllocationsTable::instance(); }
inline const RstPaymentsTable &paymentsT() { return RstPaymentsTable::instance(); }
// Lines of a QR request; they are kept apart from order items in a table of their own.
inline const RstQrRequestItemsTable &requestItemsT() { return RstQrRequestItemsTable::instance(); }
inline const RstQrRequestsTable &requestsT() { return RstQrRequestsTable::instance(); }
inline const RstReservationsTable &reservationsT() { return RstReservationsTable::instance(); }
// Links between sessions and dining tables, open while toAt is null. The dining tables themselves,
// RstTablesTable, have no short name here.
inline const RstSessionTablesTable &linksT() { return RstSessionTablesTable::instance(); }
// A session's version must rise when its row or its set of tables changes.
inline const RstSessionsTable &sessionsT() { return RstSessionsTable::instance(); }
// Groups of joined tables; a group that ends gets dissolvedAt and keeps its row.
inline const RstTableGroupsTable &groupsT() { return RstTableGroupsTable::instance(); }

}  // namespace kelu

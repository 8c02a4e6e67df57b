// The accessors of AppDatabase for the restaurant's tables.
#include "data/db/app_database.h"

#include "data/db/tables/restaurant/bill_tables.h"
#include "data/db/tables/restaurant/floor_tables.h"
#include "data/db/tables/restaurant/guest_order_tables.h"
#include "data/db/tables/restaurant/hub_log_tables.h"
#include "data/db/tables/restaurant/kitchen_tables.h"
#include "data/db/tables/restaurant/menu_option_tables.h"
#include "data/db/tables/restaurant/order_tables.h"
#include "data/db/tables/restaurant/payment_tables.h"
#include "data/db/tables/restaurant/restaurant_settings_tables.h"
#include "data/db/tables/restaurant/session_tables.h"
#include "data/db/tables/restaurant/staff_device_tables.h"
#include "data/db/tables/restaurant/station_tables.h"

namespace kelu {

// Each function hands out the shared object that the table class returns from instance() and reads
// no member of AppDatabase, so the result does not depend on which database object is asked. The
// functions stand in the order of restaurantTables(), from entry 15 here to entry 48 at the end,
// which makes a gap easy to spot when a table is added.
const RstAreasTable &AppDatabase::rstAreas() { return RstAreasTable::instance(); }
const RstTablesTable &AppDatabase::rstTables() { return RstTablesTable::instance(); }
const RstTableSeatsTable &AppDatabase::rstTableSeats() { return RstTableSeatsTable::instance(); }
const RstStationsTable &AppDatabase::rstStations() { return RstStationsTable::instance(); }
const RstProductStationsTable &AppDatabase::rstProductStations() { return RstProductStationsTable::instance(); }
const RstGroupStationsTable &AppDatabase::rstGroupStations() { return RstGroupStationsTable::instance(); }
// The default of value_json is the JSON text null, which differs from an SQL NULL and from having
// no row for the key.
const RstSettingsTable &AppDatabase::rstSettings() { return RstSettingsTable::instance(); }
// The two option tables have no Rst prefix in C++ and no "rst_" in SQL, so code that selects the
// restaurant's tables by prefix must also accept "product_option_".
const ProductOptionGroupsTable &AppDatabase::productOptionGroups() { return ProductOptionGroupsTable::instance(); }
const ProductOptionValuesTable &AppDatabase::productOptionValues() { return ProductOptionValuesTable::instance(); }
// The row type is RstStaffMember, while the table class takes its name from the first macro
// argument, RstStaff.
const RstStaffTable &AppDatabase::rstStaff() { return RstStaffTable::instance(); }
const RstDevicesTable &AppDatabase::rstDevices() { return RstDevicesTable::instance(); }
const RstSessionsTable &AppDatabase::rstSessions() { return RstSessionsTable::instance(); }
// A session that moved has several rows here, so a reader who wants its present tables must keep
// only those whose to_at is NULL.
const RstSessionTablesTable &AppDatabase::rstSessionTables() { return RstSessionTablesTable::instance(); }
const RstTableGroupsTable &AppDatabase::rstTableGroups() { return RstTableGroupsTable::instance(); }
const RstOrdersTable &AppDatabase::rstOrders() { return RstOrdersTable::instance(); }
const RstOrderItemsTable &AppDatabase::rstOrderItems() { return RstOrderItemsTable::instance(); }
// These rows name only their item, so the way from an order leads through rstOrderItems() first.
const RstOrderItemOptionsTable &AppDatabase::rstOrderItemOptions() { return RstOrderItemOptionsTable::instance(); }
const RstKitchenTicketsTable &AppDatabase::rstKitchenTickets() { return RstKitchenTicketsTable::instance(); }
const RstKitchenTicketItemsTable &AppDatabase::rstKitchenTicketItems() {
    return RstKitchenTicketItemsTable::instance();
}
const RstPrintJobsTable &AppDatabase::rstPrintJobs() { return RstPrintJobsTable::instance(); }
const RstBillsTable &AppDatabase::rstBills() { return RstBillsTable::instance(); }
const RstBillPartsTable &AppDatabase::rstBillParts() { return RstBillPartsTable::instance(); }
const RstBillPartItemsTable &AppDatabase::rstBillPartItems() { return RstBillPartItemsTable::instance(); }
// The bill is named by bill_uuid, which is indexed, and several payments may share one bill.
const RstPaymentsTable &AppDatabase::rstPayments() { return RstPaymentsTable::instance(); }
// There is no bill column in this table: go from the bill to rstPayments() and from there by
// payment_uuid.
const RstPaymentAllocationsTable &AppDatabase::rstPaymentAllocations() {
    return RstPaymentAllocationsTable::instance();
}
const RstDeliveryOrdersTable &AppDatabase::rstDeliveryOrders() { return RstDeliveryOrdersTable::instance(); }
const RstReservationsTable &AppDatabase::rstReservations() { return RstReservationsTable::instance(); }
const RstQrRequestsTable &AppDatabase::rstQrRequests() { return RstQrRequestsTable::instance(); }
const RstQrRequestItemsTable &AppDatabase::rstQrRequestItems() { return RstQrRequestItemsTable::instance(); }
const RstEventsTable &AppDatabase::rstEvents() { return RstEventsTable::instance(); }
const RstOutboxTable &AppDatabase::rstOutbox() { return RstOutboxTable::instance(); }
const RstCommandLogTable &AppDatabase::rstCommandLog() { return RstCommandLogTable::instance(); }
const RstCountersTable &AppDatabase::rstCounters() { return RstCountersTable::instance(); }
// A missing row is the normal case and means the product can be sold, so putting a product back on
// sale means removing its row.
const RstUnavailableProductsTable &AppDatabase::rstUnavailableProducts() {
    return RstUnavailableProductsTable::instance();
}

}  // namespace kelu

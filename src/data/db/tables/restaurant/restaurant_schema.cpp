/*
 * Gathers the restaurant's table descriptions and index definitions into two lists for the schema
 * code to walk. The lists own nothing: they hold pointers to descriptions kept by the table
 * classes and to the constexpr definitions in the header. Each list is built on the first call and
 * shared by later ones, and neither function depends on the other. Position carries meaning, since
 * the entries follow the order of the whole schema.
 */
#include "data/db/tables/restaurant/restaurant_schema.h"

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

namespace db {

const std::vector<const TableInfo *> &restaurantTables() {
    // A function-local static is built once, on the first call, even when threads race for it, and
    // does not rely on the order in which globals are set up. The number beside each entry is its
    // place in the whole schema, which is 15 plus its index in this list: RstOrdersTable has index
    // 14 and so is 29. The compiler does not check these numbers, so a table inserted in the
    // middle shifts all the later ones, including those of the indexes.
    static const std::vector<const TableInfo *> tables = {
        &RstAreasTable::tableInfo(),               // 15
        &RstTablesTable::tableInfo(),              // 16
        &RstTableSeatsTable::tableInfo(),          // 17
        &RstStationsTable::tableInfo(),            // 18
        &RstProductStationsTable::tableInfo(),     // 19
        &RstGroupStationsTable::tableInfo(),       // 20
        &RstSettingsTable::tableInfo(),            // 21
        &ProductOptionGroupsTable::tableInfo(),    // 22
        &ProductOptionValuesTable::tableInfo(),    // 23
        &RstStaffTable::tableInfo(),               // 24
        &RstDevicesTable::tableInfo(),             // 25
        &RstSessionsTable::tableInfo(),            // 26
        &RstSessionTablesTable::tableInfo(),       // 27
        &RstTableGroupsTable::tableInfo(),         // 28
        &RstOrdersTable::tableInfo(),              // 29
        &RstOrderItemsTable::tableInfo(),          // 30
        &RstOrderItemOptionsTable::tableInfo(),    // 31
        &RstKitchenTicketsTable::tableInfo(),      // 32
        &RstKitchenTicketItemsTable::tableInfo(),  // 33
        &RstPrintJobsTable::tableInfo(),           // 34
        &RstBillsTable::tableInfo(),               // 35
        &RstBillPartsTable::tableInfo(),           // 36
        &RstBillPartItemsTable::tableInfo(),       // 37
        &RstPaymentsTable::tableInfo(),            // 38
        &RstPaymentAllocationsTable::tableInfo(),  // 39
        &RstDeliveryOrdersTable::tableInfo(),      // 40
        &RstReservationsTable::tableInfo(),        // 41
        &RstQrRequestsTable::tableInfo(),          // 42
        &RstQrRequestItemsTable::tableInfo(),      // 43
        &RstEventsTable::tableInfo(),              // 44
        &RstOutboxTable::tableInfo(),              // 45
        &RstCommandLogTable::tableInfo(),          // 46
        &RstCountersTable::tableInfo(),            // 47
        &RstUnavailableProductsTable::tableInfo(), // 48
    };
    return tables;
}

const std::vector<const IndexDefinition *> &restaurantIndexes() {
    // Here the schema place is 56 plus the index in the list, so idxRstItemsOrder at index 8 is
    // 64. Entries 49 to 55 lie between the two lists and belong to neither. The addresses stay
    // valid and are the same in every source file because the definitions are inline constexpr
    // variables at namespace scope.
    static const std::vector<const IndexDefinition *> indexes = {
        &idxRstTablesArea,           // 56
        &idxRstSeatsTable,           // 57
        &idxOptionGroupsProduct,     // 58
        &idxOptionValuesGroup,       // 59
        &idxRstSessionsStatus,       // 60
        &idxRstSessionTablesSession, // 61
        &idxRstOrdersSession,        // 62
        &idxRstOrdersStatus,         // 63
        &idxRstItemsOrder,           // 64
        &idxRstItemsStation,         // 65
        &idxRstItemOptionsItem,      // 66
        &idxRstTicketsStation,       // 67
        &idxRstPrintJobsStatus,      // 68
        &idxRstBillsSession,         // 69
        &idxRstBillsOrder,           // 70
        &idxRstBillPartsBill,        // 71
        &idxRstPaymentsBill,         // 72
        &idxRstAllocPayment,         // 73
        &idxRstAllocItem,            // 74
        &idxRstReservationsAt,       // 75
        &idxRstQrRequestsStatus,     // 76
        &idxRstQrItemsRequest,       // 77
        &idxRstEventsEntity,         // 78
        &idxRstOutboxDue,            // 79
    };
    return indexes;
}

} // namespace db

}  // namespace kelu

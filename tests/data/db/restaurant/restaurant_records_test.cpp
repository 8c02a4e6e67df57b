// The record family of the restaurant tables over a real file: defaults of inserts that give
// only the required columns, what an insert must give, how stored values read back, the text,
// JSON, equality and hash forms of the records. The round trip of every table is in
// restaurant_round_trip_test.cpp.
#include "data/db/db_test_support.h"

#include "data/db/record_json.h"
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

#include <cmath>
#include <concepts>
#include <limits>

namespace kelu {

namespace {

// Checks how the restaurant records turn C++ values into stored rows and back, and how rows look
// as text, JSON, hash and equality. Tests that touch the database do that work in one function
// passed to db().run and bring plain values out through await, so the results are compared once
// the work is done. The other tests build rows or companions by hand and need no table. All of
// them share this helper, which fixes the day at 5 March 2025 in local time, so the expected texts
// can name a literal date.
QDateTime local(int hour, int minute, int second = 0, int ms = 0) {
    return QDateTime(QDate(2025, 3, 5), QTime(hour, minute, second, ms));
}

// Inserts `change` and reads the one row back.
template <typename Table>
typename Table::Row insertAndRead(DbConnection &c, const Table &table, const typename Table::Companion &change) {
    // The table has to be empty at this point, because the select below has no condition and the
    // check expects exactly the row just written.
    table.insert(c, change);
    auto rows = table.select(c);
    // An EXPECT and not an ASSERT: the fatal form returns from the function without a value, which
    // a function returning a row cannot do. A wrong count is recorded under the table's name and
    // the work goes on.
    EXPECT_EQ(rows.size(), 1u) << table.entityName();
    // With no row, front() would be undefined behaviour, so a default row is returned and the text
    // comparison of the caller fails as well.
    return rows.empty() ? typename Table::Row{} : rows.front();
}

} // namespace

using RestaurantRecords = DbTest;

// Each table is used once here, so insertAndRead finds it empty. Comparing the whole text of the
// row checks the defaults of all its columns at once, and a default that changes shows up as a
// differing text.
TEST_F(RestaurantRecords, InsertsWithOnlyTheRequiredColumnsTakeTheDefaults) {
    // A time on a whole minute survives storage as whole seconds, so the expected text is exactly
    // 2025-03-05 19:07:00.000.
    const QDateTime t = local(19, 7);
    const auto texts = await(db().run([t](DbConnection &c) {
        // One text can serve as the key in many tables, because a key has to be unique within its
        // own table and not across tables.
        const QString u = QStringLiteral("u");
        std::vector<QString> out;
        out.push_back(insertAndRead(c, AppDatabase::rstAreas(), RstAreasCompanion{.id = 1}).toString());
        // The required columns come first as plain arguments and the optional ones in braces by
        // name. The id is thus given last but printed first: areaId is 4, number is 10, id is 3.
        out.push_back(
            insertAndRead(c, AppDatabase::rstTables(), RstTablesCompanion::insert(4, QStringLiteral("10"), {.id = 3}))
                .toString());
        out.push_back(insertAndRead(c, AppDatabase::rstStations(), RstStationsCompanion{.id = 2}).toString());
        // The default of valueJson is the four-letter text null, which is valid JSON, and not an
        // SQL NULL. Both print alike in the expected text.
        out.push_back(insertAndRead(c, AppDatabase::rstSettings(), RstSettingsCompanion::insert(QStringLiteral("fees")))
                          .toString());
        // The key 8 is given explicitly so that the text is fixed. The option value below refers
        // to it through optionGroupId.
        out.push_back(insertAndRead(c, AppDatabase::productOptionGroups(),
                                    ProductOptionGroupsCompanion::insert(QStringLiteral("p1"), {.id = 8}))
                          .toString());
        out.push_back(
            insertAndRead(c, AppDatabase::productOptionValues(), ProductOptionValuesCompanion::insert(8, {.id = 9}))
                .toString());
        // The key is set through the companion's field, since userId is not among the columns that
        // an insert is made to give.
        out.push_back(insertAndRead(c, AppDatabase::rstStaff(), RstStaffCompanion{.userId = 12}).toString());
        out.push_back(insertAndRead(c, AppDatabase::rstDevices(), RstDevicesCompanion::insert(u)).toString());
        out.push_back(insertAndRead(c, AppDatabase::rstSessions(), RstSessionsCompanion::insert(u, t)).toString());
        out.push_back(insertAndRead(c, AppDatabase::rstSessionTables(),
                                    RstSessionTablesCompanion::insert(u, QStringLiteral("s"), 3, t))
                          .toString());
        out.push_back(
            insertAndRead(c, AppDatabase::rstTableGroups(), RstTableGroupsCompanion::insert(u, t)).toString());
        out.push_back(insertAndRead(c, AppDatabase::rstOrders(), RstOrdersCompanion::insert(u, t)).toString());
        out.push_back(insertAndRead(c, AppDatabase::rstOrderItems(),
                                    RstOrderItemsCompanion::insert(u, QStringLiteral("o"), QStringLiteral("p"), t))
                          .toString());
        // The two numbers are groupId and valueId in that order. Both are integers, so swapping
        // them would compile and show up in the text alone.
        out.push_back(insertAndRead(c, AppDatabase::rstOrderItemOptions(),
                                    RstOrderItemOptionsCompanion::insert(u, QStringLiteral("i"), 5, 6))
                          .toString());
        out.push_back(insertAndRead(c, AppDatabase::rstKitchenTickets(),
                                    RstKitchenTicketsCompanion::insert(u, QStringLiteral("o"), 2, t))
                          .toString());
        out.push_back(insertAndRead(c, AppDatabase::rstKitchenTicketItems(),
                                    RstKitchenTicketItemsCompanion::insert(QStringLiteral("t"), QStringLiteral("i")))
                          .toString());
        out.push_back(insertAndRead(c, AppDatabase::rstPrintJobs(), RstPrintJobsCompanion::insert(u, t)).toString());
        out.push_back(insertAndRead(c, AppDatabase::rstBills(), RstBillsCompanion::insert(u, t)).toString());
        out.push_back(insertAndRead(c, AppDatabase::rstPayments(),
                                    RstPaymentsCompanion::insert(u, QStringLiteral("b"), QStringLiteral("k"), t))
                          .toString());
        // A null QString for a required text is stored as empty text, not as NULL: item_uuid is a
        // NOT NULL column, and the row reads back with nothing after "itemUuid: ".
        out.push_back(insertAndRead(c, AppDatabase::rstPaymentAllocations(),
                                    RstPaymentAllocationsCompanion::insert(u, QStringLiteral("p"), QString()))
                          .toString());
        out.push_back(
            insertAndRead(c, AppDatabase::rstDeliveryOrders(), RstDeliveryOrdersCompanion::insert(u)).toString());
        out.push_back(
            insertAndRead(c, AppDatabase::rstReservations(), RstReservationsCompanion::insert(u, t)).toString());
        out.push_back(insertAndRead(c, AppDatabase::rstQrRequests(), RstQrRequestsCompanion::insert(u, t)).toString());
        // No id is given here, nor for the event and the outbox entry below. The engine numbers
        // the first row of an empty table 1, which is what the expected texts rely on.
        out.push_back(insertAndRead(c, AppDatabase::rstQrRequestItems(),
                                    RstQrRequestItemsCompanion::insert(QStringLiteral("r"), QString()))
                          .toString());
        out.push_back(insertAndRead(c, AppDatabase::rstEvents(),
                                    RstEventsCompanion::insert(QStringLiteral("e"), QStringLiteral("ORDER_CREATED"),
                                                               QStringLiteral("order"), u, t))
                          .toString());
        out.push_back(insertAndRead(c, AppDatabase::rstOutbox(),
                                    RstOutboxCompanion::insert(QStringLiteral("EVENT"), QStringLiteral("evt:e"), t))
                          .toString());
        out.push_back(
            insertAndRead(c, AppDatabase::rstCommandLog(),
                          RstCommandLogCompanion::insert(QStringLiteral("k"), QStringLiteral("OPEN_SESSION"), t))
                .toString());
        out.push_back(
            insertAndRead(c, AppDatabase::rstCounters(), RstCountersCompanion::insert(QStringLiteral("k"))).toString());
        return out;
    }));
    // The order has to match the push_back calls above, since the two lists are compared by
    // position. A NULL prints as null and an empty text as nothing, so "name: ," means empty and
    // "nameEn: null" means NULL.
    const std::vector<const char *> expected = {
        "RstArea(id: 1, name: , nameEn: null, nameHe: null, kind: INDOOR, floor: 0, sortOrder: 0, layoutJson: {}, "
        "layoutVersion: 0, active: true)",
        "RstDiningTable(id: 3, areaId: 4, number: 10, capacity: 2, shape: RECT, x: 0.0, y: 0.0, w: 90.0, h: 60.0, "
        "rotation: 0.0, outOfService: false, active: true, cleaningSince: null)",
        "RstStation(id: 2, name: , nameEn: null, nameHe: null, code: , output: PRINTER, trackReady: NONE, "
        "printerJson: null, fallbackStationId: null, active: true)",
        "RstSetting(key: fees, valueJson: null)",
        "ProductOptionGroup(id: 8, productId: p1, name: , nameEn: null, nameHe: null, selectionType: single, "
        "required: false, minSelect: null, maxSelect: null, sortOrder: 0, active: true)",
        "ProductOptionValue(id: 9, optionGroupId: 8, label: , labelEn: null, labelHe: null, priceDelta: 0.0, "
        "sortOrder: 0, active: true)",
        "RstStaffMember(userId: 12, name: , posRole: CASHIER, pinHash: null, permissionsJson: {}, active: true)",
        "RstDevice(deviceUuid: u, name: , platform: null, deviceRole: pos, stationId: null, lanSecretHash: null, "
        "localTokenHash: null, pairedVia: CLOUD, revokedAt: null, lastSeenAt: null, lastSeqAcked: 0)",
        "RstSession(uuid: u, displayNo: 0, status: OPEN, guestCount: 1, waiterId: null, openedBy: null, "
        "openedDevice: null, reservationUuid: null, tableGroupUuid: null, mergedIntoUuid: null, "
        "openedAt: 2025-03-05 19:07:00.000, closedAt: null, cancelReason: null, version: 1)",
        "RstSessionTable(uuid: u, sessionUuid: s, tableId: 3, tableGroupUuid: null, fromAt: 2025-03-05 19:07:00.000, "
        "toAt: null, reason: OPEN)",
        "RstTableGroup(uuid: u, label: , createdBy: null, createdAt: 2025-03-05 19:07:00.000, dissolvedAt: null)",
        "RstOrder(uuid: u, sessionUuid: null, originSessionUuid: null, orderType: DINE_IN, displayNumber: 0, "
        "status: NEW, source: POS, qrRequestUuid: null, waiterId: null, createdBy: null, deviceUuid: null, "
        "customerName: null, customerMobile: null, note: null, sentAt: null, createdAt: 2025-03-05 19:07:00.000, "
        "version: 1)",
        "RstOrderItem(uuid: u, orderUuid: o, productId: p, name: , nameEn: null, nameHe: null, unitPrice: 0.0, "
        "optionsTotal: 0.0, qty: 1.0, discountType: NONE, discountValue: 0.0, taxRate: 0.0, taxInclusive: true, "
        "note: null, seatNo: null, takeaway: false, stationId: null, kitchenStatus: PENDING, sentAt: null, "
        "readyAt: null, cancelledAt: null, cancelledBy: null, cancelReason: null, paidAmount: 0.0, "
        "createdAt: 2025-03-05 19:07:00.000, version: 1)",
        "RstOrderItemOption(uuid: u, itemUuid: i, groupId: 5, groupName: , groupNameEn: null, groupNameHe: null, "
        "valueId: 6, valueLabel: , valueLabelEn: null, valueLabelHe: null, priceDelta: 0.0)",
        "RstKitchenTicket(uuid: u, orderUuid: o, stationId: 2, kind: NEW, ticketNo: 0, status: OPEN, "
        "createdAt: 2025-03-05 19:07:00.000)",
        "RstKitchenTicketItem(ticketUuid: t, itemUuid: i, qty: 1.0)",
        "RstPrintJob(uuid: u, ticketUuid: null, billUuid: null, stationId: null, printerJson: null, status: PENDING, "
        "attempts: 0, isReprint: false, lastError: null, createdAt: 2025-03-05 19:07:00.000, printedAt: null)",
        "RstBill(uuid: u, sessionUuid: null, orderUuid: null, status: DRAFT, discountType: NONE, discountValue: 0.0, "
        "discountBy: null, serviceChargeMode: NONE, serviceChargeValue: 0.0, serviceChargeTaxable: true, "
        "serviceChargeRemovedBy: null, subtotal: 0.0, discountTotal: 0.0, serviceChargeAmount: 0.0, taxAmount: 0.0, "
        "grandTotal: 0.0, paidTotal: 0.0, tipTotal: 0.0, invoiceClientUuid: null, invoiceNumber: null, "
        "postedAt: null, checkoutStartedBy: null, checkoutDevice: null, partyId: null, customerName: null, "
        "createdAt: 2025-03-05 19:07:00.000, version: 1)",
        "RstPayment(uuid: u, billUuid: b, partUuid: null, method: cash, amount: 0.0, tipAmount: 0.0, "
        "receivedAmount: null, referenceNo: null, status: CONFIRMED, idempotencyKey: k, receivedBy: null, "
        "deviceUuid: null, receiptClientUuid: null, voidReason: null, createdAt: 2025-03-05 19:07:00.000)",
        "RstPaymentAllocation(uuid: u, paymentUuid: p, itemUuid: , amount: 0.0)",
        "RstDeliveryOrder(orderUuid: u, customerId: null, address: null, zoneId: null, deliveryFee: 0.0, "
        "driverId: null, expectedAt: null, deliveryStatus: NEW, note: null)",
        "RstReservation(uuid: u, customerName: , phone: null, reservedAt: 2025-03-05 19:07:00.000, guestCount: 2, "
        "tableId: null, areaId: null, note: null, status: PENDING, sessionUuid: null, source: POS, version: 1)",
        "RstQrRequest(uuid: u, kind: ORDER, tableId: null, sessionUuid: null, status: DELIVERED_TO_POS, note: null, "
        "receivedAt: 2025-03-05 19:07:00.000, decidedBy: null, decidedAt: null, rejectReason: null, "
        "orderUuid: null)",
        "RstQrRequestItem(id: 1, requestUuid: r, productId: , name: , nameEn: null, nameHe: null, qty: 1.0, "
        "unitPrice: 0.0, optionsJson: [], note: null)",
        "RstEvent(seq: 1, eventId: e, eventType: ORDER_CREATED, entityType: order, entityUuid: u, "
        "sessionUuid: null, userId: null, deviceUuid: null, payloadJson: {}, audience: ALL, "
        "createdAt: 2025-03-05 19:07:00.000)",
        "RstOutboxEntry(id: 1, eventId: null, kind: EVENT, entityType: null, entityUuid: null, entityVersion: null, "
        "payloadJson: {}, idempotencyKey: evt:e, status: PENDING, attempts: 0, nextAttemptAt: null, "
        "lastError: null, createdAt: 2025-03-05 19:07:00.000)",
        "RstCommandLogEntry(idempotencyKey: k, commandType: OPEN_SESSION, deviceUuid: null, resultJson: {}, "
        "createdAt: 2025-03-05 19:07:00.000)",
        "RstCounter(key: k, nextValue: 1)",
    };
    // This has to be fatal: the loop indexes texts by the length of expected, and a shorter result
    // would be read past its end.
    ASSERT_EQ(texts.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(texts[i].toStdString(), expected[i]);
}

// Runs the same companion through validateIntegrity twice, with true for an insert and false for
// an update. An insert has to bring the required columns, while in an update an absent column
// means that it stays as it is.
TEST_F(RestaurantRecords, AnInsertMustGiveTheRequiredColumnsAndAnUpdateNeedNot) {
    // The two lists hold the problems found for one companion, under the insert rules and under
    // the update rules.
    struct Case {
        const char *what;
        std::vector<db::IntegrityProblem> insert, update;
    };
    const auto &sessionTables = AppDatabase::rstSessionTables();
    const auto &unavailable = AppDatabase::rstUnavailableProducts();
    const auto &devices = AppDatabase::rstDevices();
    const auto &staff = AppDatabase::rstStaff();
    const auto &outbox = AppDatabase::rstOutbox();
    const auto &options = AppDatabase::rstOrderItemOptions();
    // Gives the other required columns, so that tableId is the one thing that can be reported.
    RstSessionTablesCompanion noTable;
    noTable.uuid = QStringLiteral("u");
    noTable.sessionUuid = QStringLiteral("s");
    noTable.fromAt = local(19, 0);
    RstUnavailableProductsCompanion noSince;
    noSince.productId = QStringLiteral("p");
    // Has kind and createdAt but no idempotencyKey. Columns with a default, such as status and
    // attempts, may be left out without a report.
    RstOutboxCompanion noKey;
    noKey.kind = QStringLiteral("EVENT");
    noKey.createdAt = local(19, 0);
    // Holds all four required columns, so any problem reported for this case could come from the
    // NULL set below alone.
    RstOrderItemOptionsCompanion givenNull;
    givenNull.uuid = QStringLiteral("u");
    givenNull.itemUuid = QStringLiteral("i");
    givenNull.groupId = 1;
    givenNull.valueId = 2;
    givenNull.groupNameEn = db::sqlNull<QString>(); // nullable: fine
    const std::vector<Case> cases = {
        {"session table without tableId", sessionTables.validateIntegrity(noTable, true),
         sessionTables.validateIntegrity(noTable, false)},
        {"unavailable product without since", unavailable.validateIntegrity(noSince, true),
         unavailable.validateIntegrity(noSince, false)},
        {"device without deviceUuid", devices.validateIntegrity(RstDevicesCompanion{}, true),
         devices.validateIntegrity(RstDevicesCompanion{}, false)},
        {"staff without userId", staff.validateIntegrity(RstStaffCompanion{}, true),
         staff.validateIntegrity(RstStaffCompanion{}, false)},
        {"outbox without idempotencyKey", outbox.validateIntegrity(noKey, true),
         outbox.validateIntegrity(noKey, false)},
        {"option with a NULL English group name", options.validateIntegrity(givenNull, true),
         options.validateIntegrity(givenNull, false)},
    };
    // Runs parallel to cases: a case added there needs its row at the same place here. The fourth
    // row is empty because an insert that leaves out userId is not reported, the sixth because
    // NULL is allowed in a nullable column.
    const std::vector<std::vector<QString>> missingOnInsert = {
        {QStringLiteral("tableId")},        {QStringLiteral("since")},
        {QStringLiteral("deviceUuid")},     {},
        {QStringLiteral("idempotencyKey")}, {}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Names the case in any failure below, since the loop index alone would tell little.
        SCOPED_TRACE(cases[i].what);
        std::vector<QString> fields;
        for (const auto &p : cases[i].insert) fields.push_back(p.field);
        // Compares the whole list of field names, so an extra problem fails the case just as a
        // missing one does.
        EXPECT_EQ(fields, missingOnInsert[i]);
        EXPECT_TRUE(cases[i].update.empty());
    }

    // A refused insert names the record and the field and writes nothing.
    const auto outcome = await(db().run([&](DbConnection &c) {
        // Stays empty if the insert wrongly goes through, and then both searches in the message
        // fail.
        std::string message;
        try {
            sessionTables.insert(c, noTable);
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::InvalidData);
            message = e.what();
        }
        // Counted in the same run, right after the refusal, so nothing else can have written to
        // the table in between.
        return std::make_pair(message, sessionTables.count(c));
    }));
    // The message carries the companion's own text, which shows the values that were given next to
    // the one that was not.
    EXPECT_NE(outcome.first.find("RstSessionTablesCompanion(uuid: Value(u)"), std::string::npos) << outcome.first;
    EXPECT_NE(outcome.first.find("tableId: a required value is missing"), std::string::npos) << outcome.first;
    EXPECT_EQ(outcome.second, 0);
}

// Some rows are written as plain SQL to get values into the file that the records would not write
// themselves, the others through the records. The raw created_at is read as well, to tell what is
// stored from what the reader makes of it.
TEST_F(RestaurantRecords, StoredValuesReadBackByTheirKinds) {
    const auto rows = await(db().run([](DbConnection &c) {
        // Written by another program: a real in an integer column, a text number, a boolean 1.
        c.execute(QStringLiteral("INSERT INTO rst_counters (key, next_value) VALUES ('a', 2.7), ('b', '12')"));
        // The remaining columns of rst_areas take their defaults, so the id and the flag are
        // enough.
        c.execute(QStringLiteral("INSERT INTO rst_areas (id, active) VALUES (1, 1), (2, 0)"));
        // A fraction of a second is dropped when written.
        const auto &groups = AppDatabase::rstTableGroups();
        // The 400 milliseconds are there to be lost: 21:30:15.400 goes in and 21:30:15 is expected
        // back.
        groups.insert(c, RstTableGroupsCompanion::insert(QStringLiteral("g"), local(21, 30, 15, 400)));
        const auto &items = AppDatabase::rstKitchenTicketItems();
        items.insert(c, RstKitchenTicketItemsCompanion::insert(QStringLiteral("t"), QStringLiteral("i"), {.qty = 0.5}));
        const auto &bills = AppDatabase::rstBills();
        // 12.345 has no exact binary form, but a REAL column keeps the same 8-byte double, so an
        // exact comparison holds after reading.
        bills.insert(c, RstBillsCompanion::insert(QStringLiteral("b"), local(19, 0), {.subtotal = 12.345}));
        // Sorted by key because the checks below go by position; without an order the engine
        // promises none.
        const auto counters = AppDatabase::rstCounters().select(c, {}, {AppDatabase::rstCounters().key.asc()});
        const auto areas = AppDatabase::rstAreas().select(c, {}, {AppDatabase::rstAreas().id.asc()});
        const auto stored =
            std::get<std::int64_t>(c.queryValue(QStringLiteral("SELECT created_at FROM rst_table_groups")));
        // Calling front() is fine here because each of these three tables got one row above.
        return std::make_tuple(counters, areas, groups.select(c).front(), items.select(c).front().qty,
                               bills.select(c).front().subtotal, stored);
    }));
    const auto &[counters, areas, group, qty, subtotal, stored] = rows;
    ASSERT_EQ(counters.size(), 2u);
    // SQLite keeps 2.7 as a real even in an INTEGER column, since a conversion would lose the
    // fraction. The reader then cuts it off: the result is 2, where rounding would give 3.
    EXPECT_EQ(counters[0].nextValue, 2);
    // The text '12' is a whole number, so the column's INTEGER affinity turns it into 12 when it
    // is written.
    EXPECT_EQ(counters[1].nextValue, 12);
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_TRUE(areas[0].active);
    EXPECT_FALSE(areas[1].active);
    EXPECT_EQ(group.createdAt, local(21, 30, 15));
    // Needs its own check: QDateTime compares instants, so a UTC value for the same moment would
    // pass the line above.
    EXPECT_EQ(group.createdAt.timeSpec(), Qt::LocalTime);
    // The raw value is a count of seconds, not of milliseconds. Taking it out as std::int64_t
    // would throw if the column held a real or a text.
    EXPECT_EQ(stored, local(21, 30, 15).toSecsSinceEpoch());
    EXPECT_EQ(qty, 0.5);
    EXPECT_EQ(subtotal, 12.345);
}

// Pins the exact text forms of rows and companions. A companion wraps a given value as Value(...)
// and marks a column that was not given as Value.absent(), so the two kinds of record can be told
// apart in a log.
TEST_F(RestaurantRecords, TextFormsFollowTheExamples) {
    RstTableSeat seat;
    seat.id = 7;
    seat.tableId = 3;
    seat.seatNo = 1;
    seat.active = true;
    // The coordinates were never set and print as 0.0: a real keeps its decimal point even when it
    // is whole.
    EXPECT_EQ(seat.toString(),
              QStringLiteral("RstTableSeat(id: 7, tableId: 3, seatNo: 1, x: 0.0, y: 0.0, active: true)"));
    EXPECT_EQ(RstTableSeatsCompanion::insert(3, 1).toString(),
              QStringLiteral("RstTableSeatsCompanion(id: Value.absent(), tableId: Value(3), seatNo: Value(1), "
                             "x: Value.absent(), y: Value.absent(), active: Value.absent())"));
    // The parentheses around the braces are needed, because the preprocessor would otherwise take
    // the comma inside them as the end of a macro argument.
    EXPECT_EQ((RstCounter{QStringLiteral("k"), 5}).toString(), QStringLiteral("RstCounter(key: k, nextValue: 5)"));
    EXPECT_EQ((RstKitchenTicketItem{QStringLiteral("t"), QStringLiteral("i"), 2}).toString(),
              QStringLiteral("RstKitchenTicketItem(ticketUuid: t, itemUuid: i, qty: 2.0)"));
    RstCountersCompanion next;
    next.nextValue = 6;
    // Tables with a key that is not an integer have an extra rowid slot at the end of the
    // companion, though it is no column of the declaration.
    EXPECT_EQ(next.toString(),
              QStringLiteral("RstCountersCompanion(key: Value.absent(), nextValue: Value(6), rowid: Value.absent())"));

    // Reals in their shortest form; texts unescaped; a present NULL and an absent slot.
    struct RealCase {
        double value;
        const char *text;
    };
    // The limits between plain and exponent form are tested from both sides: 1e20 is written out
    // in full and 1e21 is not, 0.000001 is plain and 1e-7 is not. The sum 0.1 + 0.2 needs all its
    // 17 digits to read back as the same double.
    for (const auto &[value, text] : std::vector<RealCase>{{2, "2.0"},
                                                           {0.5, "0.5"},
                                                           {-3, "-3.0"},
                                                           {0.1 + 0.2, "0.30000000000000004"},
                                                           {1e21, "1e+21"},
                                                           {1e20, "100000000000000000000.0"},
                                                           {1e-7, "1e-7"},
                                                           {0.000001, "0.000001"},
                                                           {std::nan(""), "NaN"},
                                                           {std::numeric_limits<double>::infinity(), "Infinity"},
                                                           {-std::numeric_limits<double>::infinity(), "-Infinity"}}) {
        // The uuid contains a comma and a closing bracket and the itemUuid spells null, which
        // shows that the text form is for reading and cannot be parsed back without doubt.
        RstPaymentAllocation allocation{QStringLiteral("a, b)"), QStringLiteral("p"), QStringLiteral("null"), value};
        EXPECT_EQ(allocation.toString().toStdString(),
                  std::string("RstPaymentAllocation(uuid: a, b), paymentUuid: p, itemUuid: null, amount: ") + text +
                      ")");
    }
    RstPaymentsCompanion payment;
    // A given NULL is a value to be written and prints as Value(null); a slot left alone prints as
    // Value.absent().
    payment.receivedAmount = db::sqlNull<double>();
    // A UTC time gets a Z after the milliseconds. The local times in the defaults test have no
    // suffix.
    payment.createdAt = QDateTime(QDate(2025, 3, 5), QTime(19, 7), Qt::UTC);
    const QString paymentText = payment.toString();
    EXPECT_TRUE(paymentText.startsWith(QStringLiteral("RstPaymentsCompanion(uuid: Value.absent(), ")));
    EXPECT_TRUE(paymentText.contains(QStringLiteral(", receivedAmount: Value(null), ")));
    EXPECT_TRUE(
        paymentText.endsWith(QStringLiteral("createdAt: Value(2025-03-05 19:07:00.000Z), rowid: Value.absent())")))
        << paymentText.toStdString();
    // Integer keys carry no row id slot.
    EXPECT_TRUE(RstOutboxCompanion{}.toString().endsWith(QStringLiteral("createdAt: Value.absent())")));
    EXPECT_TRUE(RstQrRequestItemsCompanion{}.toString().endsWith(QStringLiteral("note: Value.absent())")));
    EXPECT_TRUE(RstEventsCompanion{}.toString().endsWith(QStringLiteral("createdAt: Value.absent())")));
}

// Two rows are equal when their fields are, with special cases for zero signs, NaN and the time
// spec. Equal rows must also hash alike, or they would be lost in a hash container.
TEST_F(RestaurantRecords, EqualityAndHashFollowTheFieldValues) {
    // Rows of different tables never compare, even with alike fields.
    static_assert(!std::equality_comparable_with<RstKitchenTicketItem, RstBillPartItem>);

    RstPayment a;
    a.uuid = QStringLiteral("p");
    a.amount = 0.0;
    RstPayment b = a;
    // 0.0 and -0.0 compare equal but differ in their bits, so a hash taken from the raw bits would
    // break the rule that equal rows hash alike.
    b.amount = -0.0;
    EXPECT_TRUE(a == b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.receivedAmount = 0.0; // null against a value
    EXPECT_FALSE(a == b);
    // Takes back both earlier changes, so that referenceNo is the single difference in what
    // follows.
    b.receivedAmount.reset();
    b.amount = 0.0;
    b.referenceNo = QStringLiteral("null"); // the text "null" is no NULL
    // The texts agree while the rows differ, so the text form must not be used to decide whether
    // two rows are equal.
    EXPECT_EQ(a.toString().toStdString(), b.toString().toStdString());
    EXPECT_FALSE(a == b);

    RstBill nan;
    nan.subtotal = std::nan("");
    const RstBill copy = nan;
    // NaN is unequal to itself, so comparing fields would give false here. A row compared with
    // itself is equal all the same, while the copy below, with the same NaN in another object, is
    // not.
    EXPECT_TRUE(nan == nan); // the same row
    EXPECT_FALSE(nan == copy);

    // The hash depends on where a value stands.
    RstBillPartItem x{QStringLiteral("a"), QStringLiteral("b"), 1};
    RstBillPartItem y{QStringLiteral("b"), QStringLiteral("a"), 1};
    // Both rows hold the same three values with the first two swapped. A hash that merely summed
    // its fields would give the same number for both.
    EXPECT_NE(qHash(x), qHash(y));

    // Local and UTC times of the same instant are different values.
    RstCommandLogEntry localEntry{QStringLiteral("k"), QStringLiteral("X"), std::nullopt, QStringLiteral("{}"),
                                  local(19, 7)};
    RstCommandLogEntry utcEntry = localEntry;
    // QDateTime alone would call these two equal, as they are the same instant, so the record also
    // has to compare the time spec.
    utcEntry.createdAt = localEntry.createdAt.toUTC();
    EXPECT_FALSE(localEntry == utcEntry);
}

// The row is built by hand and never stored, so unset fields show the C++ defaults and not those
// of the columns: capacity is 0 here, while an insert would give 2.
TEST_F(RestaurantRecords, TheJsonFormUsesFieldNamesAndMilliseconds) {
    RstDiningTable table;
    table.id = 3;
    table.areaId = 1;
    table.number = QStringLiteral("T3");
    table.outOfService = true;
    table.cleaningSince = local(13, 45, 0, 750);
    // The keys are the field names, as in areaId, and not the SQL names, as in area_id.
    const auto json = db::rowToJson(table, RstTablesTable::tableInfo());
    // Keys follow the order of declaration, and the time keeps its 750 milliseconds, which storing
    // the row in the database would drop.
    EXPECT_EQ(json.dump(), "{\"id\":3,\"areaId\":1,\"number\":\"T3\",\"capacity\":0,\"shape\":\"\",\"x\":0.0,\"y\":0.0,"
                           "\"w\":0.0,\"h\":0.0,\"rotation\":0.0,\"outOfService\":true,\"active\":false,"
                           "\"cleaningSince\":" +
                               std::to_string(local(13, 45, 0, 750).toMSecsSinceEpoch()) + "}");
    table.cleaningSince.reset();
    EXPECT_TRUE(db::rowToJson(table, RstTablesTable::tableInfo())["cleaningSince"].is_null());
}

}  // namespace kelu

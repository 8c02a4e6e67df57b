// Every one of the 34 restaurant tables round-trips rows through its records: one row with a
// value of its kind in every field, one with every nullable field NULL; what is stored is the
// row's column map (booleans as 1 and 0, date-times as whole seconds), and what is read back is
// equal to what was written and hashes alike. One table-driven test over all tables.
#include "data/db/db_test_support.h"

#include "data/db/tables/restaurant/bill_tables.h"
#include "data/db/tables/restaurant/floor_tables.h"
#include "data/db/tables/restaurant/guest_order_tables.h"
#include "data/db/tables/restaurant/hub_log_tables.h"
#include "data/db/tables/restaurant/kitchen_tables.h"
#include "data/db/tables/restaurant/menu_option_tables.h"
#include "data/db/tables/restaurant/order_tables.h"
#include "data/db/tables/restaurant/payment_tables.h"
#include "data/db/tables/restaurant/restaurant_schema.h"
#include "data/db/tables/restaurant/restaurant_settings_tables.h"
#include "data/db/tables/restaurant/session_tables.h"
#include "data/db/tables/restaurant/staff_device_tables.h"
#include "data/db/tables/restaurant/station_tables.h"

#include <set>
#include <string>
#include <vector>

namespace kelu {

namespace {

QDateTime local(int hour, int minute) { return QDateTime(QDate(2025, 3, 5), QTime(hour, minute)); }

// Fills every field of a row with a value of its kind that differs from field to field and
// from the column's default. `variant` 0 gives every nullable field a value, 1 leaves them
// NULL and turns the booleans the other way.
struct Filler {
    int variant;
    int field = 0;

    void set(QString &v) { v = QStringLiteral("t%1-%2 «ق», (x)").arg(variant).arg(field); }
    // Negative first: an integer key is the row id, and rows are read back in row id order.
    void set(std::int64_t &v) { v = (variant ? 1 : -1) * (std::int64_t(5'000'000'000) + field); }
    void set(double &v) { v = (variant ? -0.25 : 12.345) + field; }
    void set(bool &v) { v = (field + variant) % 2 == 0; }
    void set(QDateTime &v) { v = local(19, 7).addSecs(61 * field + 3600 * variant); }
    template <typename T>
    void set(std::optional<T> &v) {
        if (variant) {
            v.reset();
        } else {
            v.emplace();
            set(*v);
        }
    }
    template <typename Row>
    Row make() {
        Row row;
        row.forEachField([&](int i, auto &value) {
            field = i;
            set(value);
        });
        return row;
    }
};

struct RoundTrip {
    std::string table;
    bool rowsEqual = false;
    bool hashesEqual = false;
    bool storedAsColumns = false;
    std::string detail;
};

std::string rowsText(const auto &rows) {
    std::string out;
    for (const auto &row : rows) out += row.toString().toStdString() + "\n";
    return out;
}

template <typename Table>
RoundTrip roundTrip(DbConnection &c, const Table &table) {
    using Row = typename Table::Row;
    RoundTrip out;
    out.table = table.entityName();
    const std::vector<Row> written = {Filler{0}.make<Row>(), Filler{1}.make<Row>()};
    for (const Row &row : written) table.insert(c, row.toCompanion());
    const std::vector<Row> read = table.select(c, {}, {db::OrderTerm{QStringLiteral("rowid")}});
    out.rowsEqual = read == written;
    out.hashesEqual = read.size() == 2 && qHash(read[0]) == qHash(written[0]) && qHash(read[1]) == qHash(written[1]);
    if (!out.rowsEqual) out.detail = "written:\n" + rowsText(written) + "read:\n" + rowsText(read);
    // The raw stored values are those of toColumns: 1 and 0, whole seconds, NULL left out.
    std::vector<db::ColumnValues> stored;
    c.query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(QLatin1String(table.entityName())), {},
            [&](DbStatement &st) {
                db::ColumnValues values;
                for (int i = 0; i < st.columnCount(); ++i)
                    if (!st.isNull(i))
                        values.emplace_back(QString::fromUtf8(sqlite3_column_name(st.handle(), i)), st.value(i));
                stored.push_back(values);
            });
    out.storedAsColumns =
        stored.size() == 2 && stored[0] == written[0].toColumns(true) && stored[1] == written[1].toColumns(true);
    return out;
}

template <typename... Tables>
std::vector<RoundTrip> roundTripAll(DbConnection &c) {
    return {roundTrip(c, Tables::instance())...};
}

} // namespace

using RestaurantRoundTrip = DbTest;

TEST_F(RestaurantRoundTrip, EveryTableRoundTripsRowsWithEveryKindOfValue) {
    const auto results = await(db().run([](DbConnection &c) {
        return roundTripAll<
            RstAreasTable, RstTablesTable, RstTableSeatsTable, RstStationsTable, RstProductStationsTable,
            RstGroupStationsTable, RstSettingsTable, ProductOptionGroupsTable, ProductOptionValuesTable,
            RstStaffTable, RstDevicesTable, RstSessionsTable, RstSessionTablesTable, RstTableGroupsTable,
            RstOrdersTable, RstOrderItemsTable, RstOrderItemOptionsTable, RstKitchenTicketsTable,
            RstKitchenTicketItemsTable, RstPrintJobsTable, RstBillsTable, RstBillPartsTable, RstBillPartItemsTable,
            RstPaymentsTable, RstPaymentAllocationsTable, RstDeliveryOrdersTable, RstReservationsTable,
            RstQrRequestsTable, RstQrRequestItemsTable, RstEventsTable, RstOutboxTable, RstCommandLogTable,
            RstCountersTable, RstUnavailableProductsTable>(c);
    }));
    std::set<std::string> covered;
    for (const auto &r : results) {
        SCOPED_TRACE(r.table);
        covered.insert(r.table);
        EXPECT_TRUE(r.rowsEqual) << r.detail;
        EXPECT_TRUE(r.hashesEqual);
        EXPECT_TRUE(r.storedAsColumns);
    }
    std::set<std::string> schema;
    for (const auto *table : db::restaurantTables()) schema.insert(table->entityName);
    EXPECT_EQ(covered, schema);
}

}  // namespace kelu

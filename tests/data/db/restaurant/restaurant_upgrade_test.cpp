// Files of schema versions 18 to 21, as those versions left them, reach version 21: a version 18
// file gets the whole restaurant schema at once, a version 19 file gets "takeaway" and then the
// bill's customer columns, a version 20 file the customer columns only. A file at version 22, as
// the release that dropped two restaurant indexes left it, gets them back and version 21. The
// rows already there read as they would from a new file.
#include "data/db/db_test_support.h"

#include "data/db/table_sql.h"
#include "data/db/tables/restaurant/bill_tables.h"
#include "data/db/tables/restaurant/order_tables.h"
#include "data/db/tables/restaurant/restaurant_schema.h"
#include "data/db/tables/restaurant/session_tables.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace kelu {

namespace {

// The two restaurant tables that changed after version 19, as version 19 made them.
const char *kOrderItemsAt19 =
    R"(CREATE TABLE "rst_order_items" ("uuid" TEXT NOT NULL, "order_uuid" TEXT NOT NULL, "product_id" TEXT NOT NULL, )"
    R"("name" TEXT NOT NULL DEFAULT '', "name_en" TEXT NULL, "name_he" TEXT NULL, "unit_price" REAL NOT NULL DEFAULT 0.0, )"
    R"("options_total" REAL NOT NULL DEFAULT 0.0, "qty" REAL NOT NULL DEFAULT 1.0, "discount_type" TEXT NOT NULL DEFAULT 'NONE', )"
    R"("discount_value" REAL NOT NULL DEFAULT 0.0, "tax_rate" REAL NOT NULL DEFAULT 0.0, )"
    R"("tax_inclusive" INTEGER NOT NULL DEFAULT 1 CHECK ("tax_inclusive" IN (0, 1)), "note" TEXT NULL, "seat_no" INTEGER NULL, )"
    R"("station_id" INTEGER NULL, "kitchen_status" TEXT NOT NULL DEFAULT 'PENDING', "sent_at" INTEGER NULL, )"
    R"("ready_at" INTEGER NULL, "cancelled_at" INTEGER NULL, "cancelled_by" INTEGER NULL, "cancel_reason" TEXT NULL, )"
    R"("paid_amount" REAL NOT NULL DEFAULT 0.0, "created_at" INTEGER NOT NULL, "version" INTEGER NOT NULL DEFAULT 1, )"
    R"(PRIMARY KEY ("uuid")))";
// SQLite accepts a NOT NULL column added to an existing table only with a default that is not
// NULL, so the DEFAULT 0 is needed here. ADD COLUMN puts the column behind all others, which the
// column order checks rely on.
const char *kTakeawayAt20 =
    R"(ALTER TABLE "rst_order_items" ADD COLUMN "takeaway" INTEGER NOT NULL DEFAULT 0 CHECK ("takeaway" IN (0, 1)))";
// Two statements in one string, run in this order, so party_id lands before customer_name. Both
// columns allow NULL and have no default, so bills already stored read as having no customer.
const char *kCustomerAt21 = R"(ALTER TABLE "rst_bills" ADD COLUMN "party_id" INTEGER NULL; )"
                            R"(ALTER TABLE "rst_bills" ADD COLUMN "customer_name" TEXT NULL)";
// Ends with "version", so the two columns added later follow it directly. The text is frozen:
// building it from the present table definition would already include them, and the ALTER
// statements would then fail on a duplicate column.
const char *kBillsAt19 =
    R"(CREATE TABLE "rst_bills" ("uuid" TEXT NOT NULL, "session_uuid" TEXT NULL, "order_uuid" TEXT NULL, )"
    R"("status" TEXT NOT NULL DEFAULT 'DRAFT', "discount_type" TEXT NOT NULL DEFAULT 'NONE', )"
    R"("discount_value" REAL NOT NULL DEFAULT 0.0, "discount_by" INTEGER NULL, "service_charge_mode" TEXT NOT NULL DEFAULT 'NONE', )"
    R"("service_charge_value" REAL NOT NULL DEFAULT 0.0, )"
    R"("service_charge_taxable" INTEGER NOT NULL DEFAULT 1 CHECK ("service_charge_taxable" IN (0, 1)), )"
    R"("service_charge_removed_by" INTEGER NULL, "subtotal" REAL NOT NULL DEFAULT 0.0, "discount_total" REAL NOT NULL DEFAULT 0.0, )"
    R"("service_charge_amount" REAL NOT NULL DEFAULT 0.0, "tax_amount" REAL NOT NULL DEFAULT 0.0, )"
    R"("grand_total" REAL NOT NULL DEFAULT 0.0, "paid_total" REAL NOT NULL DEFAULT 0.0, "tip_total" REAL NOT NULL DEFAULT 0.0, )"
    R"("invoice_client_uuid" TEXT NULL, "invoice_number" TEXT NULL, "posted_at" INTEGER NULL, )"
    R"("checkout_started_by" INTEGER NULL, "checkout_device" TEXT NULL, "created_at" INTEGER NOT NULL, )"
    R"("version" INTEGER NOT NULL DEFAULT 1, PRIMARY KEY ("uuid")))";

// Names only columns that the version 19 table has, so the same text runs against a file of
// versions 19 to 22 and against a new one. Where takeaway exists, it takes its default 0.
const char *kItemRow = "INSERT INTO rst_order_items (uuid, order_uuid, product_id, name, unit_price, qty, created_at) "
                       "VALUES ('i1', 'o1', 'p1', 'Tea', 2.5, 2, 1700000000)";
// The stored version 3 differs from the column default 1, so a bill that lost its values and came
// back with defaults would be noticed by the check at the end of the loop.
const char *kBillRow = "INSERT INTO rst_bills (uuid, session_uuid, status, grand_total, paid_total, created_at, "
                       "version) VALUES ('b1', 's1', 'UNPOSTED', 5.0, 5.0, 1700000000, 3)";

// Matches by address, not by name, so it works only while allTables() and restaurantTables() point
// to the same table objects. With separate copies, a version 18 file would wrongly receive the
// restaurant tables.
bool isRestaurant(const db::TableInfo *table) {
    for (const auto *t : db::restaurantTables())
        if (t == table) return true;
    return false;
}

// The indexes the release at version 22 did not have.
bool droppedAt22(const db::IndexDefinition *index) {
    return std::string(index->name) == "idx_rst_items_station" || std::string(index->name) == "idx_rst_events_entity";
}

// A file as the program of `version` (18 to 22) left it, with an item and a bill from 19 on.
void makeFile(const QString &file, int version) {
    // One transaction covers the whole build, so the many CREATE statements do not each commit on
    // their own, and the schema, the rows and the version number reach the file together.
    RawDb raw(file);
    raw.exec("BEGIN");
    for (const auto *table : AppDatabase::allTables()) {
        const std::string name = table->entityName;
        if (isRestaurant(table)) {
            // A version 18 file gets none of these tables, which leaves all of them to the
            // upgrade.
            if (version < 19) continue;
            if (name == "rst_order_items") {
                raw.exec(kOrderItemsAt19);
                // Later versions are built by altering the version 19 table, not by creating the
                // present one. The column therefore sits at the end, as in a file that was really
                // upgraded.
                if (version >= 20) raw.exec(kTakeawayAt20);
                continue;
            }
            if (name == "rst_bills") {
                raw.exec(kBillsAt19);
                // Versions 19 and 20 keep the bill without customer columns; 21 and 22 have them
                // already, so the upgrade must not add them again.
                if (version >= 21) raw.exec(kCustomerAt21);
                continue;
            }
        }
        // Tables no step after 18 changed stand as they do now.
        raw.exec(db::createTableSql(*table).toStdString());
    }
    // Indexes and the constraint need their tables, so they follow the loop. The core indexes are
    // not created here, and inspect() depends on that.
    if (version >= 19) {
        for (const auto *index : db::restaurantIndexes())
            if (version != 22 || !droppedAt22(index)) raw.exec(db::createIndexSql(*index).toStdString());
        raw.exec(db::kRestaurantConstraintSql);
        raw.exec(kItemRow);
        raw.exec(kBillRow);
    }
    raw.exec("PRAGMA user_version = " + std::to_string(version));
    raw.exec("COMMIT");
}

std::vector<std::string> physicalColumns(DbConnection &c, const char *table) {
    std::vector<std::string> names;
    c.query(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {QString::fromLatin1(table)},
            [&](DbStatement &row) { names.push_back(row.text(0).toStdString()); });
    return names;
}

// Holds plain values, so the result outlives the database job that read it. The sets in columns
// serve checks where order does not matter, while itemColumns and billColumns keep the physical
// order.
struct Upgraded {
    int version = 0;
    std::map<std::string, std::set<std::string>> columns;
    std::set<std::string> indexes;
    std::vector<std::string> itemColumns, billColumns;
    std::vector<RstOrderItem> items;
    std::vector<RstBill> bills;
};

Upgraded inspect(DbConnection &c) {
    Upgraded u;
    u.version = c.userVersion();
    for (const auto *table : db::restaurantTables()) {
        const auto names = physicalColumns(c, table->entityName);
        // The order is dropped here because an upgraded table may have its columns at other places
        // than the definition declares.
        u.columns[table->entityName] = {names.begin(), names.end()};
    }
    // The pattern would also match core indexes such as idx_products_barcode. They stay out of the
    // compared sets only because makeFile() creates none. The automatic primary key indexes start
    // with sqlite_ and do not match.
    c.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx_%'"), {},
            [&](DbStatement &row) { u.indexes.insert(row.text(0).toStdString()); });
    u.itemColumns = physicalColumns(c, "rst_order_items");
    u.billColumns = physicalColumns(c, "rst_bills");
    u.items = AppDatabase::rstOrderItems().select(c);
    u.bills = AppDatabase::rstBills().select(c);
    return u;
}

} // namespace

using RestaurantUpgrade = DbTest;

TEST_F(RestaurantUpgrade, Versions18To22ReachTheCurrentRestaurantSchema) {
    // The same rows in a file made new, for comparison.
    const auto fresh = await(db().run([](DbConnection &c) {
        c.execute(QString::fromLatin1(kItemRow));
        c.execute(QString::fromLatin1(kBillRow));
        return inspect(c);
    }));
    // These assertions stop the test before front() is called on an empty vector further down.
    ASSERT_EQ(fresh.items.size(), 1u);
    ASSERT_EQ(fresh.bills.size(), 1u);

    for (int version : {18, 19, 20, 21, 22}) {
        SCOPED_TRACE("from version " + std::to_string(version));
        const QString file = path(QStringLiteral("v%1.sqlite").arg(version));
        makeFile(file, version);
        // No upgrade is asked for explicitly: it has to happen through opening the file, before
        // the job's inspect() reads it.
        auto database = openDb(file);
        const Upgraded out = await(database->run([](DbConnection &c) { return inspect(c); }));

        EXPECT_EQ(out.version, 21);
        for (const auto *table : db::restaurantTables()) {
            std::set<std::string> expected;
            for (const auto &column : table->columns) expected.insert(column.sqlName);
            // Comparing whole sets catches surplus columns as well as absent ones. inspect() makes
            // an entry for each restaurant table, so at() finds its key even if the table is
            // absent; the set is then empty and the check fails.
            EXPECT_EQ(out.columns.at(table->entityName), expected) << table->entityName;
        }
        // This index is made by the constraint SQL and is not in restaurantIndexes(), so it is put
        // in by hand.
        std::set<std::string> expectedIndexes{"idx_rst_session_tables_active"};
        for (const auto *index : db::restaurantIndexes()) expectedIndexes.insert(index->name);
        EXPECT_EQ(out.indexes, expectedIndexes);

        if (version == 18) {
            // Made whole by step 19: every column at its declared place, no rows.
            EXPECT_EQ(out.itemColumns, fresh.itemColumns);
            EXPECT_EQ(out.billColumns, fresh.billColumns);
            EXPECT_TRUE(out.items.empty());
            EXPECT_TRUE(out.bills.empty());
            // Without this, the row checks below would call front() on empty vectors.
            continue;
        }
        // Added by steps 20 and 21 (or by the program that wrote the file), at the end, in step order.
        EXPECT_EQ(out.itemColumns.back(), "takeaway");
        // Keeps end() - 3 below from pointing before the start of the vector.
        ASSERT_GE(out.billColumns.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(out.billColumns.end() - 3, out.billColumns.end()),
                  (std::vector<std::string>{"version", "party_id", "customer_name"}));
        // The rows kept read as from a new file: takeaway false, no customer.
        ASSERT_EQ(out.items.size(), 1u);
        ASSERT_EQ(out.bills.size(), 1u);
        EXPECT_EQ(out.items.front(), fresh.items.front());
        EXPECT_EQ(out.bills.front(), fresh.bills.front());
        EXPECT_FALSE(out.items.front().takeaway);
        EXPECT_FALSE(out.bills.front().partyId);
        EXPECT_FALSE(out.bills.front().customerName);
        EXPECT_EQ(out.bills.front().version, 3);
    }
}

TEST_F(RestaurantUpgrade, AFileAtVersion22FromANewFileEndsTextForTextAsANewFile) {
    // A file made new, and the same file as the release at version 22 left it, with its rows.
    const QString fresh = path(QStringLiteral("fresh.sqlite")), released = path(QStringLiteral("v22.sqlite"));
    // Both files come from the same calls. The database object of each round goes out of scope at
    // the end of that round, before the raw connections below open the files.
    for (const QString &file : {fresh, released}) {
        auto database = openDb(file);
        await(database->run([](DbConnection &c) {
            c.execute(QString::fromLatin1(kItemRow));
            c.execute(QString::fromLatin1(kBillRow));
            return 0;
        }));
    }
    {
        // The version number has to change along with the indexes: a file still marked 21 would
        // count as current, no step would run, and the two indexes would stay away. The block ends
        // the raw connection before the program reopens the file.
        RawDb raw(released);
        raw.exec("DROP INDEX idx_rst_items_station; DROP INDEX idx_rst_events_entity; PRAGMA user_version = 22");
    }
    const Upgraded out = await(openDb(released)->run([](DbConnection &c) { return inspect(c); }));
    EXPECT_EQ(out.version, 21);
    ASSERT_EQ(out.items.size(), 1u);
    ASSERT_EQ(out.bills.size(), 1u);

    RawDb a(fresh), b(released);
    EXPECT_EQ(storedStatements(b, "table"), storedStatements(a, "table"));
    EXPECT_EQ(storedStatements(b, "index"), storedStatements(a, "index"));
    // Reads the number from the file over a separate connection, not through the program that has
    // just upgraded it.
    EXPECT_EQ(b.number("PRAGMA user_version"), 21);
}

TEST_F(RestaurantUpgrade, TheUpgradedOpenLinkConstraintStillHolds) {
    const QString file = path();
    // Version 18 has no restaurant tables at all, so the constraint tested here can only come from
    // the upgrade.
    makeFile(file, 18);
    auto database = openDb(file);
    const int code = await(database->run([](DbConnection &c) {
        const auto &links = AppDatabase::rstSessionTables();
        const QDateTime from = QDateTime::fromSecsSinceEpoch(1700000000);
        // This insert stands outside the try block, so a failure here is not mistaken for the
        // refusal that is expected of the second one.
        links.insert(c, RstSessionTablesCompanion::insert(QStringLiteral("a"), QStringLiteral("s1"), 4, from));
        try {
            // The two links differ in their first two values and share the 4 and the start time,
            // so it is not the key that collides but the rule against a second open link.
            links.insert(c, RstSessionTablesCompanion::insert(QStringLiteral("b"), QStringLiteral("s2"), 4, from));
        } catch (const DbError &e) {
            // SQLite keeps the primary result code in the low byte of an extended one.
            // SQLITE_CONSTRAINT_UNIQUE is 2067, or 0x813; masked, it gives 0x13, which is 19,
            // SQLITE_CONSTRAINT.
            return e.engineCode() & 0xff;
        }
        // Reached when the second link was accepted; 0 differs from SQLITE_CONSTRAINT, so the test
        // then fails.
        return 0;
    }));
    EXPECT_EQ(code, SQLITE_CONSTRAINT);
}

}  // namespace kelu

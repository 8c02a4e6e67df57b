// The restaurant's part of a new file: its 34 tables and 24 indexes in schema order, the exact
// statements of a few telling tables, and the constraints the database itself enforces (one
// open link per dining table, unique idempotency keys and event ids, boolean checks).
#include "data/db/db_test_support.h"

#include "data/db/table_sql.h"
#include "data/db/tables/restaurant/bill_tables.h"
#include "data/db/tables/restaurant/floor_tables.h"
#include "data/db/tables/restaurant/hub_log_tables.h"
#include "data/db/tables/restaurant/kitchen_tables.h"
#include "data/db/tables/restaurant/order_tables.h"
#include "data/db/tables/restaurant/payment_tables.h"
#include "data/db/tables/restaurant/restaurant_schema.h"
#include "data/db/tables/restaurant/session_tables.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace kelu {

namespace {

// Pins the restaurant part of the schema at three levels: the list of entities the program
// declares, the statements found in a new file, and the writes the engine itself refuses. The
// constants come first and hold the expected names, statements and column counts. Table names and
// column counts are matched by position with the declared list, so a table added in the middle
// shifts both. The tests of refused writes send them through resultOf, which turns an exception
// into a plain SQLite code that can be collected and compared at the end.
const std::vector<std::string> kRestaurantTables = {"rst_areas",
                                                    "rst_tables",
                                                    "rst_table_seats",
                                                    "rst_stations",
                                                    "rst_product_stations",
                                                    "rst_group_stations",
                                                    "rst_settings",
                                                    "product_option_groups",
                                                    "product_option_values",
                                                    "rst_staff",
                                                    "rst_devices",
                                                    "rst_sessions",
                                                    "rst_session_tables",
                                                    "rst_table_groups",
                                                    "rst_orders",
                                                    "rst_order_items",
                                                    "rst_order_item_options",
                                                    "rst_kitchen_tickets",
                                                    "rst_kitchen_ticket_items",
                                                    "rst_print_jobs",
                                                    "rst_bills",
                                                    "rst_bill_parts",
                                                    "rst_bill_part_items",
                                                    "rst_payments",
                                                    "rst_payment_allocations",
                                                    "rst_delivery_orders",
                                                    "rst_reservations",
                                                    "rst_qr_requests",
                                                    "rst_qr_request_items",
                                                    "rst_events",
                                                    "rst_outbox",
                                                    "rst_command_log",
                                                    "rst_counters",
                                                    "rst_unavailable_products"};

// Index name and its exact statement, in schema order.
const std::vector<std::pair<std::string, std::string>> kRestaurantIndexes = {
    {"idx_rst_tables_area", "CREATE INDEX idx_rst_tables_area ON rst_tables (area_id)"},
    {"idx_rst_seats_table", "CREATE INDEX idx_rst_seats_table ON rst_table_seats (table_id)"},
    {"idx_option_groups_product",
     "CREATE INDEX idx_option_groups_product ON product_option_groups (product_id, active, sort_order)"},
    {"idx_option_values_group", "CREATE INDEX idx_option_values_group ON product_option_values (option_group_id)"},
    {"idx_rst_sessions_status", "CREATE INDEX idx_rst_sessions_status ON rst_sessions (status)"},
    {"idx_rst_session_tables_session",
     "CREATE INDEX idx_rst_session_tables_session ON rst_session_tables (session_uuid)"},
    {"idx_rst_orders_session", "CREATE INDEX idx_rst_orders_session ON rst_orders (session_uuid, created_at)"},
    {"idx_rst_orders_status", "CREATE INDEX idx_rst_orders_status ON rst_orders (status)"},
    {"idx_rst_items_order", "CREATE INDEX idx_rst_items_order ON rst_order_items (order_uuid)"},
    {"idx_rst_items_station", "CREATE INDEX idx_rst_items_station ON rst_order_items (station_id, kitchen_status)"},
    {"idx_rst_item_options_item", "CREATE INDEX idx_rst_item_options_item ON rst_order_item_options (item_uuid)"},
    {"idx_rst_tickets_station", "CREATE INDEX idx_rst_tickets_station ON rst_kitchen_tickets (station_id, status)"},
    {"idx_rst_print_jobs_status", "CREATE INDEX idx_rst_print_jobs_status ON rst_print_jobs (status, created_at)"},
    {"idx_rst_bills_session", "CREATE INDEX idx_rst_bills_session ON rst_bills (session_uuid)"},
    {"idx_rst_bills_order", "CREATE INDEX idx_rst_bills_order ON rst_bills (order_uuid)"},
    {"idx_rst_bill_parts_bill", "CREATE INDEX idx_rst_bill_parts_bill ON rst_bill_parts (bill_uuid)"},
    {"idx_rst_payments_bill", "CREATE INDEX idx_rst_payments_bill ON rst_payments (bill_uuid)"},
    {"idx_rst_alloc_payment", "CREATE INDEX idx_rst_alloc_payment ON rst_payment_allocations (payment_uuid)"},
    {"idx_rst_alloc_item", "CREATE INDEX idx_rst_alloc_item ON rst_payment_allocations (item_uuid)"},
    {"idx_rst_reservations_at", "CREATE INDEX idx_rst_reservations_at ON rst_reservations (reserved_at)"},
    {"idx_rst_qr_requests_status", "CREATE INDEX idx_rst_qr_requests_status ON rst_qr_requests (status)"},
    {"idx_rst_qr_items_request", "CREATE INDEX idx_rst_qr_items_request ON rst_qr_request_items (request_uuid)"},
    {"idx_rst_events_entity", "CREATE INDEX idx_rst_events_entity ON rst_events (entity_type, entity_uuid)"},
    {"idx_rst_outbox_due", "CREATE INDEX idx_rst_outbox_due ON rst_outbox (status, next_attempt_at)"},
};

// Held apart from the list above because it is not one of the declared schema indexes. The WHERE
// clause leaves rows with a to_at out of the index, so table_id has to be unique among open links
// but may repeat freely among released ones.
const char *kOpenLinkIndex =
    "CREATE UNIQUE INDEX idx_rst_session_tables_active ON rst_session_tables (table_id) WHERE to_at IS NULL";

// Stored statements of tables whose definitions carry each kind of column and constraint.
const std::map<std::string, std::string> kTellingTables = {
    {"rst_tables",
     R"(CREATE TABLE "rst_tables" ("id" INTEGER NOT NULL, "area_id" INTEGER NOT NULL, "number" TEXT NOT NULL, "capacity" INTEGER NOT NULL DEFAULT 2, "shape" TEXT NOT NULL DEFAULT 'RECT', "x" REAL NOT NULL DEFAULT 0.0, "y" REAL NOT NULL DEFAULT 0.0, "w" REAL NOT NULL DEFAULT 90.0, "h" REAL NOT NULL DEFAULT 60.0, "rotation" REAL NOT NULL DEFAULT 0.0, "out_of_service" INTEGER NOT NULL DEFAULT 0 CHECK ("out_of_service" IN (0, 1)), "active" INTEGER NOT NULL DEFAULT 1 CHECK ("active" IN (0, 1)), "cleaning_since" INTEGER NULL, PRIMARY KEY ("id")))"},
    {"rst_settings",
     R"(CREATE TABLE "rst_settings" ("key" TEXT NOT NULL, "value_json" TEXT NOT NULL DEFAULT 'null', PRIMARY KEY ("key")))"},
    {"rst_kitchen_ticket_items",
     R"(CREATE TABLE "rst_kitchen_ticket_items" ("ticket_uuid" TEXT NOT NULL, "item_uuid" TEXT NOT NULL, "qty" REAL NOT NULL DEFAULT 1.0, PRIMARY KEY ("ticket_uuid", "item_uuid")))"},
    {"rst_payment_allocations",
     R"(CREATE TABLE "rst_payment_allocations" ("uuid" TEXT NOT NULL, "payment_uuid" TEXT NOT NULL, "item_uuid" TEXT NOT NULL, "amount" REAL NOT NULL DEFAULT 0.0, PRIMARY KEY ("uuid")))"},
    {"rst_events",
     R"(CREATE TABLE "rst_events" ("seq" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "event_id" TEXT NOT NULL UNIQUE, "event_type" TEXT NOT NULL, "entity_type" TEXT NOT NULL, "entity_uuid" TEXT NOT NULL, "session_uuid" TEXT NULL, "user_id" INTEGER NULL, "device_uuid" TEXT NULL, "payload_json" TEXT NOT NULL DEFAULT '{}', "audience" TEXT NOT NULL DEFAULT 'ALL', "created_at" INTEGER NOT NULL))"},
    {"rst_counters",
     R"(CREATE TABLE "rst_counters" ("key" TEXT NOT NULL, "next_value" INTEGER NOT NULL DEFAULT 1, PRIMARY KEY ("key")))"},
};

// Column counts of every restaurant table, in schema order.
const std::vector<std::size_t> kColumnCounts = {10, 13, 6,  10, 2, 2, 2,  11, 8, 6,  11, 14, 7,  5,  17, 26, 11,
                                                7,  3,  11, 27, 6, 3, 15, 4,  9, 12, 11, 10, 11, 13, 5,  2,  2};

// A fixed day in local time, so that rows differ in nothing but the hour and minute a test gives.
QDateTime at(int hour, int minute) { return QDateTime(QDate(2025, 3, 5), QTime(hour, minute)); }

// Makes a link of a dining table to session s1. Without `released` the toAt slot stays absent, the
// column becomes NULL, and the link counts as open.
RstSessionTablesCompanion link(const char *uuid, std::int64_t table, std::optional<QDateTime> released = {}) {
    auto row = RstSessionTablesCompanion::insert(QString::fromLatin1(uuid), QStringLiteral("s1"), table, at(19, 0));
    // The column is nullable, so its slot takes an optional; a filled one stores the time of
    // release.
    if (released) row.toAt = std::optional<QDateTime>(*released);
    return row;
}

// The engine's result code of a write, SQLITE_OK when it went through.
int resultOf(const std::function<void()> &write) {
    // Runs the write at once. An exception other than DbError is not caught and fails the test.
    try {
        write();
        return SQLITE_OK;
    } catch (const DbError &e) {
        // SQLite puts the primary code in the low byte of an extended one. A broken UNIQUE gives
        // 2067 and a broken primary key 1555; both become 19, SQLITE_CONSTRAINT, so the tests need
        // not tell them apart.
        return e.engineCode() & 0xff;
    }
}

} // namespace

using RestaurantSchema = DbTest;

// Positions count from zero. The 34 restaurant tables take 14 to 47 and their 24 indexes 55 to 78,
// which is the end of the list.
TEST_F(RestaurantSchema, SchemaOrderHoldsTheRestaurantTablesAndIndexesInPlace) {
    const auto &entities = AppDatabase::allSchemaEntities();
    // 48 tables and 31 indexes. Fatal, because the loops below index the list by fixed offsets.
    ASSERT_EQ(entities.size(), 79u);
    ASSERT_EQ(AppDatabase::allTables().size(), 48u);
    for (std::size_t i = 0; i < kRestaurantTables.size(); ++i) {
        // The table pointer is read two lines down, so an entry that is not a table has to stop
        // the test here.
        ASSERT_TRUE(entities[14 + i].table) << i;
        EXPECT_EQ(entities[14 + i].name().toStdString(), kRestaurantTables[i]);
        // For example, i = 1 is entry 15, rst_tables, with 13 columns.
        EXPECT_EQ(entities[14 + i].table->columns.size(), kColumnCounts[i]) << kRestaurantTables[i];
    }
    // Marks the end of the tables: 14 + 33 is 47, the last of the 34 names.
    EXPECT_EQ(entities[47].name(), QStringLiteral("rst_unavailable_products"));
    for (std::size_t i = 0; i < kRestaurantIndexes.size(); ++i) {
        // An entry of another kind in this range means that the order of the schema has shifted,
        // and the names that follow would all be off.
        ASSERT_TRUE(entities[55 + i].index) << i;
        EXPECT_EQ(entities[55 + i].name().toStdString(), kRestaurantIndexes[i].first);
    }
    // The 22 service tables (entries 26 to 47) have 229 columns between them.
    std::size_t serviceColumns = 0;
    // Runs from rst_sessions at 11 to rst_counters at 32, which are entries 26 to 47 when counted
    // from one. rst_unavailable_products at 33 is left out of the sum.
    for (std::size_t i = 11; i < 33; ++i) serviceColumns += kColumnCounts[i];
    EXPECT_EQ(serviceColumns, 229u);
}

// Looks at the file from outside, with plain SQLite calls, so that the check does not lean on the
// record classes it is meant to confirm.
TEST_F(RestaurantSchema, ANewFileHasEveryTableIndexAndTheOpenLinkConstraint) {
    // The version is kept in the file's user_version. A change of the schema version has to be
    // followed here.
    EXPECT_EQ(await(db().run([](DbConnection &c) { return c.userVersion(); })), 21);
    // The database object goes before the file is opened again, so the checks below see what was
    // really written to the file.
    _db.reset();

    RawDb raw(path());
    // A map from the name to the CREATE statement that SQLite keeps for it.
    const auto tables = storedStatements(raw, "table");
    const auto indexes = storedStatements(raw, "index");
    EXPECT_EQ(tables.size(), 48u);
    // 24 of them belong to the restaurant tables, 7 to other tables, and the last is the open link
    // index.
    EXPECT_EQ(indexes.size(), 32u); // 31 schema indexes and the partial unique one
    for (const auto *table : AppDatabase::allTables())
        EXPECT_TRUE(tables.count(table->entityName)) << table->entityName;
    for (const auto &[name, sql] : kRestaurantIndexes) {
        // Fatal because at() on the next line throws for a name that is not there.
        ASSERT_TRUE(indexes.count(name)) << name;
        // SQLite keeps the statement's text much as it was given, so a change in spacing, quoting
        // or column order fails here even where the meaning is the same.
        EXPECT_EQ(indexes.at(name), sql);
    }
    ASSERT_TRUE(indexes.count("idx_rst_session_tables_active"));
    EXPECT_EQ(indexes.at("idx_rst_session_tables_active"), kOpenLinkIndex);
    // These statements are compared in full; the other restaurant tables are checked by their
    // column names further down.
    for (const auto &[name, sql] : kTellingTables) {
        ASSERT_TRUE(tables.count(name)) << name;
        EXPECT_EQ(tables.at(name), sql);
    }
    // Every table reads back with the columns of its declaration, in declaration order.
    for (const auto *table : db::restaurantTables()) {
        std::vector<std::string> stored;
        sqlite3_stmt *stmt = nullptr;
        const std::string sql = std::string("SELECT name FROM pragma_table_info('") + table->entityName + "')";
        ASSERT_EQ(sqlite3_prepare_v2(raw.handle(), sql.c_str(), -1, &stmt, nullptr), SQLITE_OK);
        // The text pointer is valid until the next step or the finalize, so the name is copied
        // into a string right away.
        while (sqlite3_step(stmt) == SQLITE_ROW)
            stored.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        // A new statement is prepared for each table, so this one is released before the next turn
        // of the loop.
        sqlite3_finalize(stmt);
        std::vector<std::string> declared;
        for (const auto &column : table->columns) declared.emplace_back(column.sqlName);
        // Compares vectors and not sets, so columns in another order fail as well.
        EXPECT_EQ(stored, declared) << table->entityName;
    }
}

// Follows table 5 through held, refused, released and held again. The codes are gathered in the
// order of the writes and compared as one list, so a write added here needs its code at the same
// place below.
TEST_F(RestaurantSchema, ADiningTableHasAtMostOneOpenLink) {
    const auto &links = AppDatabase::rstSessionTables();
    const auto outcome = await(db().run([&](DbConnection &c) {
        std::vector<int> codes;
        // Row a is open and holds table 5 from here on.
        codes.push_back(resultOf([&] { links.insert(c, link("a", 5)); }));
        // A second holding row for table 5, by insert and by reopening a released row.
        codes.push_back(resultOf([&] { links.insert(c, link("b", 5)); }));
        // Row c has a release time from the start, so it stays out of the partial index and goes
        // in beside the open row a.
        codes.push_back(resultOf([&] { links.insert(c, link("c", 5, at(19, 30))); }));
        RstSessionTablesCompanion reopen;
        // This writes NULL. An absent slot would leave the old release time in place, and the
        // update would not reopen the row.
        reopen.toAt = db::sqlNull<QDateTime>();
        codes.push_back(resultOf([&] { links.update(c, reopen, links.uuid.eq(QStringLiteral("c"))); }));
        // Released, the table takes a new holding row; released rows never clash.
        RstSessionTablesCompanion release;
        release.toAt = std::optional<QDateTime>(at(20, 0));
        // Not wrapped in resultOf, since it is preparation: the inserts below depend on row a no
        // longer holding the table.
        links.update(c, release, links.uuid.eq(QStringLiteral("a")));
        // Row d is now the one open link of table 5.
        codes.push_back(resultOf([&] { links.insert(c, link("d", 5)); }));
        // Row e is released like a and c, so three released rows share a table without a clash.
        codes.push_back(resultOf([&] { links.insert(c, link("e", 5, at(21, 0))); }));
        // Other tables are free.
        codes.push_back(resultOf([&] { links.insert(c, link("f", 6)); }));
        // Making the constraint again changes nothing.
        db::createRestaurantConstraints(c);
        // Table 5 has the rows a, c, d and e by now, and d alone has no release time, so the count
        // is 1. The refused row b was never written.
        const auto held = links.count(c, links.tableId.eq(std::int64_t(5)) && links.toAt.isNull());
        return std::make_pair(codes, held);
    }));
    const auto &[codes, held] = outcome;
    // In order: a goes in, b is refused, c goes in, reopening c is refused, then d, e and f go in.
    EXPECT_EQ(codes, (std::vector<int>{SQLITE_OK, SQLITE_CONSTRAINT, SQLITE_OK, SQLITE_CONSTRAINT, SQLITE_OK, SQLITE_OK,
                                       SQLITE_OK}));
    EXPECT_EQ(held, 1);
}

// Shows that the rules hold in the database and not just in the records: unique keys are tried
// through the records, the boolean checks through plain SQL that passes them by.
TEST_F(RestaurantSchema, UniqueKeysAndBooleanChecksAreTheDatabases) {
    const auto codes = await(db().run([](DbConnection &c) {
        // Keyed by a label, or by the statement itself for the plain SQL writes. The final loop
        // tells the two apart by how the key begins.
        std::map<std::string, int> out;
        const auto &payments = AppDatabase::rstPayments();
        payments.insert(c, RstPaymentsCompanion::insert(QStringLiteral("p1"), QStringLiteral("b1"),
                                                        QStringLiteral("key-1"), at(19, 0)));
        // The uuid is new, so the primary key is not what refuses this row; the repeated
        // idempotency key is.
        out["payment, same key"] = resultOf([&] {
            payments.insert(c, RstPaymentsCompanion::insert(QStringLiteral("p2"), QStringLiteral("b1"),
                                                            QStringLiteral("key-1"), at(19, 1)));
        });
        out["payment, other key"] = resultOf([&] {
            payments.insert(c, RstPaymentsCompanion::insert(QStringLiteral("p3"), QStringLiteral("b1"),
                                                            QStringLiteral("key-2"), at(19, 1)));
        });
        const auto &events = AppDatabase::rstEvents();
        // Everything but the event id is the same, and seq is left to the engine, so a clash can
        // come from the event id alone.
        auto event = [](const char *id) {
            return RstEventsCompanion::insert(QString::fromLatin1(id), QStringLiteral("ORDER_CREATED"),
                                              QStringLiteral("order"), QStringLiteral("o1"), at(19, 0));
        };
        events.insert(c, event("e1"));
        out["event, same id"] = resultOf([&] { events.insert(c, event("e1")); });
        // With this mode the engine skips the clashing row without an error, so the code is
        // SQLITE_OK though nothing is written.
        out["event, same id, ignored"] =
            resultOf([&] { events.insert(c, event("e1"), db::InsertMode::InsertOrIgnore); });
        const auto &outbox = AppDatabase::rstOutbox();
        auto entry = [] {
            return RstOutboxCompanion::insert(QStringLiteral("EVENT"), QStringLiteral("evt:e1"), at(19, 0));
        };
        outbox.insert(c, entry());
        out["outbox, same key"] = resultOf([&] { outbox.insert(c, entry()); });
        // Replacing removes the old row with that key and writes the new one, so the table still
        // holds one row afterwards.
        out["outbox, same key, replaced"] =
            resultOf([&] { outbox.insert(c, entry(), db::InsertMode::InsertOrReplace); });
        // The key is the pair of ticket and item. The second row shares the item but not the
        // ticket and is accepted; the third repeats the first pair.
        out["ticket item, same pair"] = resultOf([&] {
            const auto &items = AppDatabase::rstKitchenTicketItems();
            items.insert(c, RstKitchenTicketItemsCompanion::insert(QStringLiteral("t1"), QStringLiteral("i1")));
            items.insert(c, RstKitchenTicketItemsCompanion::insert(QStringLiteral("t2"), QStringLiteral("i1")));
            items.insert(c, RstKitchenTicketItemsCompanion::insert(QStringLiteral("t1"), QStringLiteral("i1")));
        });
        // Booleans hold 0 or 1 only, whatever the writer.
        for (const char *sql : {"INSERT INTO rst_order_items (uuid, order_uuid, product_id, created_at, takeaway) "
                                "VALUES ('i', 'o', 'p', 0, 2)",
                                "INSERT INTO rst_order_items (uuid, order_uuid, product_id, created_at, tax_inclusive) "
                                "VALUES ('j', 'o', 'p', 0, -1)",
                                "INSERT INTO rst_print_jobs (uuid, created_at, is_reprint) VALUES ('j', 0, 2)",
                                "INSERT INTO rst_bills (uuid, created_at, service_charge_taxable) VALUES ('b', 0, 2)",
                                "INSERT INTO rst_tables (id, area_id, number, out_of_service) VALUES (1, 1, '1', 3)"})
            out[sql] = resultOf([&] { c.execute(QString::fromLatin1(sql)); });
        // Packs three counts into one number, a decimal digit for each, which works while each
        // count stays below ten.
        out["rows kept"] = int(payments.count(c) * 100 + events.count(c) * 10 + outbox.count(c));
        return out;
    }));
    EXPECT_EQ(codes.at("payment, same key"), SQLITE_CONSTRAINT);
    EXPECT_EQ(codes.at("payment, other key"), SQLITE_OK);
    EXPECT_EQ(codes.at("event, same id"), SQLITE_CONSTRAINT);
    EXPECT_EQ(codes.at("event, same id, ignored"), SQLITE_OK);
    EXPECT_EQ(codes.at("outbox, same key"), SQLITE_CONSTRAINT);
    EXPECT_EQ(codes.at("outbox, same key, replaced"), SQLITE_OK);
    EXPECT_EQ(codes.at("ticket item, same pair"), SQLITE_CONSTRAINT);
    // Two payments, p1 and p3, one event and one outbox entry: 2 * 100 + 1 * 10 + 1. A refused or
    // ignored write that left a row behind would change a digit.
    EXPECT_EQ(codes.at("rows kept"), 211);
    // rfind with position 0 asks whether the key begins with INSERT, which picks out the plain SQL
    // writes.
    for (const auto &[what, code] : codes)
        if (what.rfind("INSERT", 0) == 0) {
            // The statements give the required columns of their tables, so the value outside 0 and
            // 1 is what the engine objects to.
            EXPECT_EQ(code, SQLITE_CONSTRAINT) << what;
        }
}

// The seq column is AUTOINCREMENT, so SQLite remembers the highest number it has given out even
// after the rows are gone. A reader that keeps the last seq it has seen can therefore trust that a
// later event has a higher one.
TEST_F(RestaurantSchema, EventAndOutboxNumbersAreNeverHandedOutTwice) {
    const auto seqs = await(db().run([](DbConnection &c) {
        const auto &events = AppDatabase::rstEvents();
        // MAX over an empty table is NULL, which is no std::int64_t and would make std::get throw;
        // COALESCE turns it into 0.
        auto newest = [&] {
            return std::get<std::int64_t>(
                c.queryValue(QStringLiteral("SELECT COALESCE(MAX(seq), 0) AS s FROM rst_events")));
        };
        std::vector<std::int64_t> out{newest()};
        // The insert returns the number the engine gave the new row, here 1 and then 2.
        for (const char *id : {"e1", "e2"})
            out.push_back(
                events.insert(c, RstEventsCompanion::insert(QString::fromLatin1(id), QStringLiteral("X"),
                                                            QStringLiteral("order"), QStringLiteral("o"), at(19, 0))));
        // Without a condition this removes all rows, so the next number cannot come from the rows
        // still in the table.
        events.deleteWhere(c);
        // A plain integer key would start again at 1 on the emptied table. With the remembered
        // number the new event gets 3.
        out.push_back(
            events.insert(c, RstEventsCompanion::insert(QStringLiteral("e3"), QStringLiteral("X"),
                                                        QStringLiteral("order"), QStringLiteral("o"), at(19, 0))));
        out.push_back(newest());
        return out;
    }));
    // The empty table, the inserts of e1 and e2, the insert of e3 after the delete, and the
    // highest number at the end.
    EXPECT_EQ(seqs, (std::vector<std::int64_t>{0, 1, 2, 3, 3}));
}

}  // namespace kelu

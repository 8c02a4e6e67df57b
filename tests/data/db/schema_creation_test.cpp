// A new file gets the whole current schema: every table and index exactly as written below,
// schema version 21 and the settings of every opening.
#include "db_test_support.h"

#include "data/db/tables/sync_meta.h"

#include <map>

namespace kelu {

namespace {

// The statements that make each table and index, as the schema defines them.
const std::map<std::string, std::string> kExpectedDdl = {
    {"product_groups",
     R"(CREATE TABLE IF NOT EXISTS "product_groups" ("id" INTEGER NOT NULL, "name" TEXT NOT NULL DEFAULT '', "name_en" TEXT NULL, "name_he" TEXT NULL, "image_url" TEXT NULL, "synced_at" INTEGER NULL, PRIMARY KEY ("id"));)"},
    {"customers",
     R"(CREATE TABLE IF NOT EXISTS "customers" ("id" INTEGER NOT NULL, "code" TEXT NOT NULL DEFAULT '', "name" TEXT NOT NULL DEFAULT '', "mobile" TEXT NULL, "currency" TEXT NULL, "price_list_id" INTEGER NULL, "credit_limit" TEXT NULL, "credit_policy" TEXT NOT NULL DEFAULT 'allow', "balance" TEXT NOT NULL DEFAULT '0', "synced_at" INTEGER NULL, PRIMARY KEY ("id"));)"},
    {"price_types",
     R"(CREATE TABLE IF NOT EXISTS "price_types" ("id" INTEGER NOT NULL, "name" TEXT NOT NULL DEFAULT '', PRIMARY KEY ("id"));)"},
    {"products",
     R"(CREATE TABLE IF NOT EXISTS "products" ("id" TEXT NOT NULL, "name" TEXT NOT NULL DEFAULT '', "name_en" TEXT NULL, "name_he" TEXT NULL, "barcode" TEXT NULL, "alt_barcodes" TEXT NULL, "unit" TEXT NULL, "unit_en" TEXT NULL, "sale_price" REAL NOT NULL DEFAULT 0.0, "min_sale_price" REAL NULL, "quantity" REAL NULL, "thumbnail" TEXT NULL, "group_id" INTEGER NULL, "packing" TEXT NULL, "sort_value" INTEGER NULL, "is_parent" INTEGER NOT NULL DEFAULT 0 CHECK ("is_parent" IN (0, 1)), "sub_products" TEXT NULL, "can_bonas" INTEGER NOT NULL DEFAULT 0 CHECK ("can_bonas" IN (0, 1)), "parent_id" TEXT NULL, "tax_rate" REAL NOT NULL DEFAULT 0.0, "track_stock" INTEGER NOT NULL DEFAULT 1 CHECK ("track_stock" IN (0, 1)), "units_json" TEXT NOT NULL DEFAULT '[]', "prices_json" TEXT NOT NULL DEFAULT '[]', "synced_at" INTEGER NULL, PRIMARY KEY ("id"));)"},
    {"product_prices",
     R"(CREATE TABLE IF NOT EXISTS "product_prices" ("product_id" TEXT NOT NULL, "price_id" INTEGER NOT NULL, "sale_price" REAL NOT NULL DEFAULT 0.0, "min_sale_price" REAL NULL, "discount" REAL NULL, "vat_type" TEXT NULL, PRIMARY KEY ("product_id", "price_id"));)"},
    {"quick_products",
     R"(CREATE TABLE IF NOT EXISTS "quick_products" ("id" INTEGER NOT NULL, "sort_order" INTEGER NOT NULL DEFAULT 0, "product_id" TEXT NOT NULL, PRIMARY KEY ("id"));)"},
    {"sequences",
     R"(CREATE TABLE IF NOT EXISTS "sequences" ("type" TEXT NOT NULL, "prefix" TEXT NOT NULL DEFAULT '', "next_number" INTEGER NOT NULL DEFAULT 1, "padding" INTEGER NOT NULL DEFAULT 4, PRIMARY KEY ("type"));)"},
    {"sale_invoices",
     R"(CREATE TABLE IF NOT EXISTS "sale_invoices" ("client_uuid" TEXT NOT NULL, "manual_number" TEXT NOT NULL DEFAULT '', "system_number" TEXT NULL, "system_id" INTEGER NULL, "doc_type" TEXT NOT NULL DEFAULT 'sale', "customer_name" TEXT NULL, "customer_mobile" TEXT NULL, "customer_id" INTEGER NULL, "payment_status" TEXT NULL, "discount_p" REAL NOT NULL DEFAULT 0.0, "discount_v" REAL NOT NULL DEFAULT 0.0, "subtotal" REAL NOT NULL DEFAULT 0.0, "tax_amount" REAL NULL, "grand_total" REAL NOT NULL DEFAULT 0.0, "paid_amount" REAL NULL, "paid_card" REAL NOT NULL DEFAULT 0.0, "cashier_id" INTEGER NULL, "notes" TEXT NULL, "items_json" TEXT NOT NULL DEFAULT '[]', "promo_json" TEXT NOT NULL DEFAULT '{}', "payments_json" TEXT NOT NULL DEFAULT '[]', "synced" INTEGER NOT NULL DEFAULT 0 CHECK ("synced" IN (0, 1)), "status" TEXT NOT NULL DEFAULT 'pending', "last_error" TEXT NULL, "created_at" INTEGER NOT NULL, PRIMARY KEY ("client_uuid"));)"},
    {"sale_receipts",
     R"(CREATE TABLE IF NOT EXISTS "sale_receipts" ("client_uuid" TEXT NOT NULL, "manual_number" TEXT NOT NULL DEFAULT '', "system_number" TEXT NULL, "invoice_client_uuid" TEXT NULL, "payment_method" TEXT NOT NULL DEFAULT 'cash', "amount" REAL NOT NULL DEFAULT 0.0, "is_offline" INTEGER NOT NULL DEFAULT 1 CHECK ("is_offline" IN (0, 1)), "synced" INTEGER NOT NULL DEFAULT 0 CHECK ("synced" IN (0, 1)), "status" TEXT NOT NULL DEFAULT 'pending', "last_error" TEXT NULL, "created_at" INTEGER NOT NULL, PRIMARY KEY ("client_uuid"));)"},
    {"promotions",
     R"(CREATE TABLE IF NOT EXISTS "promotions" ("prom_id" INTEGER NOT NULL, "prom_name" TEXT NOT NULL DEFAULT '', "prom_type" INTEGER NOT NULL DEFAULT 0, "is_active" INTEGER NOT NULL DEFAULT 1 CHECK ("is_active" IN (0, 1)), "prio" INTEGER NOT NULL DEFAULT 0, "x" REAL NULL, "y" REAL NULL, "z" REAL NULL, "from_date" INTEGER NULL, "to_date" INTEGER NULL, "last_udate" INTEGER NULL, "set1_all_items" INTEGER NOT NULL DEFAULT 0 CHECK ("set1_all_items" IN (0, 1)), "card_only" INTEGER NOT NULL DEFAULT 0 CHECK ("card_only" IN (0, 1)), "exclude_other" INTEGER NOT NULL DEFAULT 0 CHECK ("exclude_other" IN (0, 1)), "only_one_per_inv" INTEGER NOT NULL DEFAULT 0 CHECK ("only_one_per_inv" IN (0, 1)), "prom_count_per_inv" REAL NULL, "synced_at" INTEGER NULL, PRIMARY KEY ("prom_id"));)"},
    {"promotion_items",
     R"(CREATE TABLE IF NOT EXISTS "promotion_items" ("prom_id" INTEGER NOT NULL, "product_id" TEXT NOT NULL, PRIMARY KEY ("prom_id", "product_id"));)"},
    {"print_templates",
     R"(CREATE TABLE IF NOT EXISTS "print_templates" ("id" INTEGER NOT NULL, "name" TEXT NOT NULL DEFAULT '', "doc_type" TEXT NOT NULL DEFAULT 'invoice', "paper_size" TEXT NOT NULL DEFAULT '80mm', "lang" TEXT NOT NULL DEFAULT 'ar', "is_default" INTEGER NOT NULL DEFAULT 0 CHECK ("is_default" IN (0, 1)), "definition_json" TEXT NOT NULL DEFAULT '{}', "html" TEXT NULL, "synced_at" INTEGER NULL, PRIMARY KEY ("id"));)"},
    {"held_orders",
     R"(CREATE TABLE IF NOT EXISTS "held_orders" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "doc_type" TEXT NOT NULL DEFAULT 'sale', "lines_json" TEXT NOT NULL DEFAULT '[]', "customer_id" INTEGER NULL, "created_at" INTEGER NOT NULL);)"},
    {"sync_meta",
     R"(CREATE TABLE IF NOT EXISTS "sync_meta" ("key" TEXT NOT NULL, "value" TEXT NULL, PRIMARY KEY ("key"));)"},
    {"idx_products_barcode", "CREATE INDEX idx_products_barcode ON products (barcode)"},
    {"idx_products_group", "CREATE INDEX idx_products_group ON products (group_id)"},
    {"idx_products_name", "CREATE INDEX idx_products_name ON products (name)"},
    {"idx_invoices_synced", "CREATE INDEX idx_invoices_synced ON sale_invoices (synced)"},
    {"idx_receipts_synced", "CREATE INDEX idx_receipts_synced ON sale_receipts (synced)"},
    {"idx_promo_items_product", "CREATE INDEX idx_promo_items_product ON promotion_items (product_id)"},
    {"idx_print_templates_lookup",
     "CREATE INDEX idx_print_templates_lookup ON print_templates (doc_type, paper_size, lang)"},
};

// The engine keeps a statement's text without "IF NOT EXISTS" and the closing semicolon.
std::string asStored(std::string ddl) {
    // The trailing space is part of the search text, so that erasing it leaves a single space:
    // CREATE TABLE IF NOT EXISTS "customers" becomes CREATE TABLE "customers".
    const std::string ifNotExists = "IF NOT EXISTS ";
    // The index statements do not contain the phrase; find() then returns npos and they pass
    // through unchanged. Only the first occurrence is removed, which is enough for one statement.
    if (const auto at = ddl.find(ifNotExists); at != std::string::npos) ddl.erase(at, ifNotExists.size());
    // back() on an empty string is undefined, so emptiness is tested first. The argument was
    // passed by value, so the expected map keeps its own text.
    if (!ddl.empty() && ddl.back() == ';') ddl.pop_back();
    return ddl;
}

} // namespace

using SchemaCreation = DbTest;

// Compares the text SQLite stored, not just names and columns. A change in spacing, quoting,
// default or column order in the generated SQL therefore fails here, even where the table would
// behave the same.
TEST_F(SchemaCreation, NewFileHoldsTheWholeSchemaTextForText) {
    // The first job opens and creates the file.
    EXPECT_EQ(await(db().run([](DbConnection &c) { return c.userVersion(); })), 21);
    // Drops the program's database object before the file is read over a raw connection, so what
    // follows is checked against the file and not against a database still in use.
    _db.reset();

    RawDb raw(path());
    EXPECT_EQ(raw.number("PRAGMA user_version"), 21);
    // Keyed by name alone, which is enough because tables and indexes share one namespace within
    // an SQLite database.
    std::map<std::string, std::string> stored;
    sqlite3_stmt *stmt = nullptr;
    // The first condition leaves out the automatic indexes behind primary keys, whose sql is NULL.
    // The second leaves out internal tables such as sqlite_sequence, which SQLite makes because
    // held_orders uses AUTOINCREMENT. With either one let in, the count below would be off or a
    // null pointer would be turned into a string. The assertion ends the test before a statement
    // that failed to prepare is stepped.
    ASSERT_EQ(sqlite3_prepare_v2(raw.handle(),
                                 "SELECT name, sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE "
                                 "'sqlite_%'",
                                 -1, &stmt, nullptr),
              SQLITE_OK);
    // The pointers from sqlite3_column_text hold only until the next step, so each name and
    // statement is copied into a std::string within its own round.
    while (sqlite3_step(stmt) == SQLITE_ROW)
        stored[reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))] =
            reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1));
    // An unfinished statement would keep sqlite3_close from closing the connection, so it is
    // released before raw goes out of scope.
    sqlite3_finalize(stmt);

    // Beside these, the restaurant's 34 tables, 24 indexes and its open-link index
    // (tests/data/db/restaurant/).
    EXPECT_EQ(stored.size(), kExpectedDdl.size() + 34 + 24 + 1);
    for (const auto &[name, ddl] : kExpectedDdl) {
        SCOPED_TRACE(name);
        // Looked up with count() first, because stored[name] would quietly insert an empty text
        // for an absent name. A failed assertion ends the whole test, so entries after the first
        // absent one are not checked in that run.
        ASSERT_TRUE(stored.count(name));
        EXPECT_EQ(stored[name], asStored(ddl));
    }
}

// The order matters because an index can only be created once its table exists. A new table or
// index shifts the positions below, so the counts and the offset have to be changed with it.
TEST_F(SchemaCreation, EntityOrderIsTablesThenIndexes) {
    const auto &entities = AppDatabase::allSchemaEntities();
    // 14 core tables, 34 restaurant tables, 7 core indexes and 24 restaurant indexes make 79; the
    // open-link index is not among the entities. Being an assertion, it also keeps the highest
    // position read below, 20 + 34 = 54, inside the list.
    ASSERT_EQ(entities.size(), 79u);
    // The first 14 names are compared with entities 0 to 13. From there the position jumps by 34:
    // idx_products_barcode, number 14 here, is entity 48, and idx_print_templates_lookup, number
    // 20, is entity 54.
    const char *expected[] = {"product_groups", "customers",      "price_types",     "products",
                              "product_prices", "quick_products", "sequences",       "sale_invoices",
                              "sale_receipts",  "promotions",     "promotion_items", "print_templates",
                              "held_orders",    "sync_meta",      "idx_products_barcode", "idx_products_group",
                              "idx_products_name", "idx_invoices_synced", "idx_receipts_synced",
                              "idx_promo_items_product", "idx_print_templates_lookup"};
    // The core's 14 tables come first, its 7 indexes after the restaurant's 34 tables (15 to 48).
    for (std::size_t i = 0; i < 21; ++i)
        EXPECT_EQ(entities[i < 14 ? i : i + 34].name().toStdString(), expected[i]);
    // The 14 core tables plus the 34 of the restaurant; indexes are not counted in this list.
    EXPECT_EQ(AppDatabase::allTables().size(), 48u);
}

// The journal mode is recorded in the file, but synchronous, temp_store and cache_size belong to a
// connection and fall back to their defaults when it closes. They must therefore be set again at
// each opening, not just when the file is created.
TEST_F(SchemaCreation, EveryOpeningAppliesTheConnectionSettings) {
    // Carries the four values out of the database job, so they can be checked after it has ended.
    struct Settings {
        QString journal;
        std::int64_t synchronous, tempStore, cacheSize;
    };
    auto read = [](DbConnection &c) {
        auto number = [&](const char *pragma) {
            // std::get throws if the value is not held as an integer, so an unexpected kind of
            // answer fails the test and is not taken for a number.
            return std::get<std::int64_t>(c.queryValue(QString::fromLatin1(pragma)));
        };
        return Settings{std::get<QString>(c.queryValue(QStringLiteral("PRAGMA journal_mode"))),
                        number("PRAGMA synchronous"), number("PRAGMA temp_store"), number("PRAGMA cache_size")};
    };
    // Round 0 creates the file and round 1 finds it there. The database object is local to the
    // loop body, so the second round really opens the file anew.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        auto database = openDb(path());
        const Settings s = await(database->run(read));
        EXPECT_EQ(s.journal, QStringLiteral("wal"));
        EXPECT_EQ(s.synchronous, 1); // NORMAL
        EXPECT_EQ(s.tempStore, 2);   // MEMORY
        // A negative cache_size is an amount in KiB, so this is 16000 KiB whatever the page size;
        // a positive number would count pages.
        EXPECT_EQ(s.cacheSize, -16000);
    }
}

// Uses two marks: a row that must still be there, and a dropped index that must stay away. The row
// shows that the same file was opened and kept; the absent index shows that no creating step ran.
TEST_F(SchemaCreation, OpeningAFileAtTheCurrentVersionRunsNoSchemaStep) {
    await(db().run([](DbConnection &c) {
        c.execute(QStringLiteral("INSERT INTO sync_meta (key, value) VALUES ('a', 'b')"));
    }));
    // Ends the first opening, so that the index is dropped behind the program's back and the next
    // openDb() has to look at the version number again.
    _db.reset();
    // Were the create step run again, it would bring the index back.
    RawDb(path()).exec("DROP INDEX idx_products_name");
    auto again = openDb(path());
    // The first job on the reopened database, so a schema step tied to the opening would have run
    // by the time the count is taken. The count is 0 if the index stayed away and 1 if it was
    // created again.
    const auto indexes = await(again->run([](DbConnection &c) {
        return std::get<std::int64_t>(
            c.queryValue(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_products_name'")));
    }));
    EXPECT_EQ(indexes, 0);
    const auto value = await(again->run([](DbConnection &c) {
        const auto &t = AppDatabase::syncMeta();
        // Reads the row back through the typed table, although it was written with plain SQL. The
        // result can be empty, so it is asserted before its value is used.
        return t.selectOne(c, t.key.eq(QStringLiteral("a")));
    }));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->value, QStringLiteral("b"));
}

}  // namespace kelu

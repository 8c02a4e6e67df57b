// Files written by older versions of the program are brought to version 21: every table and
// column of the current schema, the catalog emptied where step 16 says so, sales kept. A
// failed upgrade leaves the file at its old version; a file of a newer program is refused and
// left as it was.
#include "db_test_support.h"

#include "data/db/schema.h"
#include "data/db/table_sql.h"
#include "data/db/tables/held_orders.h"
#include "data/db/tables/price_types.h"
#include "data/db/tables/print_templates.h"
#include "data/db/tables/product_groups.h"
#include "data/db/tables/products.h"
#include "data/db/tables/sale_invoices.h"
#include "data/db/tables/sale_receipts.h"
#include "data/db/tables/sequences.h"
#include "data/db/tables/sync_meta.h"

#include <QFile>

#include <set>
#include <vector>

namespace kelu {

namespace {

// The tables as older versions of the program made them: each column with the version that
// first had it. Columns added by an upgrade stand at the end, as the old program left them.
struct OldColumn {
    // The full column definition in SQL, name already quoted. It goes into the CREATE TABLE text
    // as it stands.
    const char *ddl;
    // A column is written when this is not above the wanted version: "alt_barcodes" with 11 is
    // missing from a version 10 file and present in a version 11 file.
    int since;
};
struct OldTable {
    const char *name;
    // The table exists in files of this version and later. In an older file it is left out
    // altogether, and the upgrade has to make it.
    int createdAt;
    std::vector<OldColumn> columns;
    const char *key; // the table constraint, or nullptr
};

// This list is frozen history, so a change of the current schema does not belong here. A `since`
// above the table's `createdAt` marks a column that an upgrade step has to add. For
// "sale_invoices" at version 12 the columns of 3, 4, 8 and 12 are written, and those of 14 and
// later are left to the upgrade. The late NOT NULL columns each carry a default, which SQLite
// demands of a NOT NULL column added to an existing table.
const std::vector<OldTable> kHistory = {
    {"product_groups", 1,
     {{R"("id" INTEGER NOT NULL)", 1},
      {R"("name" TEXT NOT NULL DEFAULT '')", 1},
      {R"("image_url" TEXT NULL)", 1},
      {R"("synced_at" INTEGER NULL)", 1},
      {R"("name_en" TEXT NULL)", 9},
      {R"("name_he" TEXT NULL)", 9}},
     R"(PRIMARY KEY ("id"))"},
    {"price_types", 1, {{R"("id" INTEGER NOT NULL)", 1}, {R"("name" TEXT NOT NULL DEFAULT '')", 1}}, R"(PRIMARY KEY ("id"))"},
    {"products", 1,
     {{R"("id" TEXT NOT NULL)", 1},           {R"("name" TEXT NOT NULL DEFAULT '')", 1},
      {R"("name_en" TEXT NULL)", 1},          {R"("name_he" TEXT NULL)", 1},
      {R"("barcode" TEXT NULL)", 1},          {R"("unit" TEXT NULL)", 1},
      {R"("unit_en" TEXT NULL)", 1},          {R"("sale_price" REAL NOT NULL DEFAULT 0.0)", 1},
      {R"("min_sale_price" REAL NULL)", 1},   {R"("quantity" REAL NULL)", 1},
      {R"("thumbnail" TEXT NULL)", 1},        {R"("group_id" INTEGER NULL)", 1},
      {R"("packing" TEXT NULL)", 1},          {R"("sort_value" INTEGER NULL)", 1},
      {R"("is_parent" INTEGER NOT NULL DEFAULT 0 CHECK ("is_parent" IN (0, 1)))", 1},
      {R"("sub_products" TEXT NULL)", 1},
      {R"("can_bonas" INTEGER NOT NULL DEFAULT 0 CHECK ("can_bonas" IN (0, 1)))", 1},
      {R"("parent_id" TEXT NULL)", 1},        {R"("synced_at" INTEGER NULL)", 1},
      {R"("alt_barcodes" TEXT NULL)", 11},    {R"("tax_rate" REAL NOT NULL DEFAULT 0.0)", 16},
      {R"("track_stock" INTEGER NOT NULL DEFAULT 1 CHECK ("track_stock" IN (0, 1)))", 16},
      {R"("units_json" TEXT NOT NULL DEFAULT '[]')", 16},
      {R"("prices_json" TEXT NOT NULL DEFAULT '[]')", 16}},
     R"(PRIMARY KEY ("id"))"},
    {"product_prices", 1,
     {{R"("product_id" TEXT NOT NULL)", 1},
      {R"("price_id" INTEGER NOT NULL)", 1},
      {R"("sale_price" REAL NOT NULL DEFAULT 0.0)", 1},
      {R"("min_sale_price" REAL NULL)", 1},
      {R"("discount" REAL NULL)", 1},
      {R"("vat_type" TEXT NULL)", 1}},
     R"(PRIMARY KEY ("product_id", "price_id"))"},
    {"sync_meta", 1, {{R"("key" TEXT NOT NULL)", 1}, {R"("value" TEXT NULL)", 1}}, R"(PRIMARY KEY ("key"))"},
    {"quick_products", 2,
     {{R"("id" INTEGER NOT NULL)", 2},
      {R"("sort_order" INTEGER NOT NULL DEFAULT 0)", 2},
      {R"("product_id" TEXT NOT NULL)", 2}},
     R"(PRIMARY KEY ("id"))"},
    {"sequences", 3,
     {{R"("type" TEXT NOT NULL)", 3},
      {R"("prefix" TEXT NOT NULL DEFAULT '')", 3},
      {R"("next_number" INTEGER NOT NULL DEFAULT 1)", 3},
      {R"("padding" INTEGER NOT NULL DEFAULT 4)", 3}},
     R"(PRIMARY KEY ("type"))"},
    {"sale_invoices", 3,
     {{R"("client_uuid" TEXT NOT NULL)", 3},
      {R"("manual_number" TEXT NOT NULL DEFAULT '')", 3},
      {R"("system_number" TEXT NULL)", 3},
      {R"("doc_type" TEXT NOT NULL DEFAULT 'sale')", 3},
      {R"("customer_name" TEXT NULL)", 3},
      {R"("customer_mobile" TEXT NULL)", 3},
      {R"("discount_p" REAL NOT NULL DEFAULT 0.0)", 3},
      {R"("discount_v" REAL NOT NULL DEFAULT 0.0)", 3},
      {R"("subtotal" REAL NOT NULL DEFAULT 0.0)", 3},
      {R"("tax_amount" REAL NULL)", 3},
      {R"("grand_total" REAL NOT NULL DEFAULT 0.0)", 3},
      {R"("notes" TEXT NULL)", 3},
      {R"("items_json" TEXT NOT NULL DEFAULT '[]')", 3},
      {R"("synced" INTEGER NOT NULL DEFAULT 0 CHECK ("synced" IN (0, 1)))", 3},
      {R"("status" TEXT NOT NULL DEFAULT 'pending')", 3},
      {R"("last_error" TEXT NULL)", 3},
      {R"("created_at" INTEGER NOT NULL)", 3},
      {R"("system_id" INTEGER NULL)", 4},
      {R"("promo_json" TEXT NOT NULL DEFAULT '{}')", 8},
      {R"("paid_amount" REAL NULL)", 12},
      {R"("paid_card" REAL NOT NULL DEFAULT 0.0)", 14},
      {R"("cashier_id" INTEGER NULL)", 15},
      {R"("payments_json" TEXT NOT NULL DEFAULT '[]')", 17},
      {R"("customer_id" INTEGER NULL)", 18},
      {R"("payment_status" TEXT NULL)", 18}},
     R"(PRIMARY KEY ("client_uuid"))"},
    {"sale_receipts", 3,
     {{R"("client_uuid" TEXT NOT NULL)", 3},
      {R"("manual_number" TEXT NOT NULL DEFAULT '')", 3},
      {R"("system_number" TEXT NULL)", 3},
      {R"("invoice_client_uuid" TEXT NULL)", 3},
      {R"("payment_method" TEXT NOT NULL DEFAULT 'cash')", 3},
      {R"("amount" REAL NOT NULL DEFAULT 0.0)", 3},
      {R"("is_offline" INTEGER NOT NULL DEFAULT 1 CHECK ("is_offline" IN (0, 1)))", 3},
      {R"("synced" INTEGER NOT NULL DEFAULT 0 CHECK ("synced" IN (0, 1)))", 3},
      {R"("status" TEXT NOT NULL DEFAULT 'pending')", 3},
      {R"("last_error" TEXT NULL)", 3},
      {R"("created_at" INTEGER NOT NULL)", 3}},
     R"(PRIMARY KEY ("client_uuid"))"},
    {"promotions", 5,
     {{R"("prom_id" INTEGER NOT NULL)", 5},
      {R"("prom_name" TEXT NOT NULL DEFAULT '')", 5},
      {R"("prom_type" INTEGER NOT NULL DEFAULT 0)", 5},
      {R"("is_active" INTEGER NOT NULL DEFAULT 1 CHECK ("is_active" IN (0, 1)))", 5},
      {R"("prio" INTEGER NOT NULL DEFAULT 0)", 5},
      {R"("x" REAL NULL)", 5},
      {R"("y" REAL NULL)", 5},
      {R"("z" REAL NULL)", 5},
      {R"("from_date" INTEGER NULL)", 5},
      {R"("to_date" INTEGER NULL)", 5},
      {R"("last_udate" INTEGER NULL)", 5},
      {R"("set1_all_items" INTEGER NOT NULL DEFAULT 0 CHECK ("set1_all_items" IN (0, 1)))", 5},
      {R"("card_only" INTEGER NOT NULL DEFAULT 0 CHECK ("card_only" IN (0, 1)))", 5},
      {R"("exclude_other" INTEGER NOT NULL DEFAULT 0 CHECK ("exclude_other" IN (0, 1)))", 5},
      {R"("only_one_per_inv" INTEGER NOT NULL DEFAULT 0 CHECK ("only_one_per_inv" IN (0, 1)))", 5},
      {R"("prom_count_per_inv" REAL NULL)", 5},
      {R"("synced_at" INTEGER NULL)", 5}},
     R"(PRIMARY KEY ("prom_id"))"},
    {"promotion_items", 5,
     {{R"("prom_id" INTEGER NOT NULL)", 5}, {R"("product_id" TEXT NOT NULL)", 5}},
     R"(PRIMARY KEY ("prom_id", "product_id"))"},
    {"print_templates", 6,
     {{R"("id" INTEGER NOT NULL)", 6},
      {R"("name" TEXT NOT NULL DEFAULT '')", 6},
      {R"("doc_type" TEXT NOT NULL DEFAULT 'invoice')", 6},
      {R"("paper_size" TEXT NOT NULL DEFAULT '80mm')", 6},
      {R"("is_default" INTEGER NOT NULL DEFAULT 0 CHECK ("is_default" IN (0, 1)))", 6},
      {R"("definition_json" TEXT NOT NULL DEFAULT '{}')", 6},
      {R"("synced_at" INTEGER NULL)", 6},
      {R"("lang" TEXT NOT NULL DEFAULT 'ar')", 7},
      {R"("html" TEXT NULL)", 10}},
     R"(PRIMARY KEY ("id"))"},
    {"held_orders", 13,
     {{R"("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT)", 13},
      {R"("doc_type" TEXT NOT NULL DEFAULT 'sale')", 13},
      {R"("lines_json" TEXT NOT NULL DEFAULT '[]')", 13},
      {R"("created_at" INTEGER NOT NULL)", 13},
      {R"("customer_id" INTEGER NULL)", 18}},
     nullptr},
    {"customers", 16,
     {{R"("id" INTEGER NOT NULL)", 16},
      {R"("code" TEXT NOT NULL DEFAULT '')", 16},
      {R"("name" TEXT NOT NULL DEFAULT '')", 16},
      {R"("mobile" TEXT NULL)", 16},
      {R"("currency" TEXT NULL)", 16},
      {R"("price_list_id" INTEGER NULL)", 16},
      {R"("credit_limit" TEXT NULL)", 16},
      {R"("credit_policy" TEXT NOT NULL DEFAULT 'allow')", 16},
      {R"("balance" TEXT NOT NULL DEFAULT '0')", 16},
      {R"("synced_at" INTEGER NULL)", 16}},
     R"(PRIMARY KEY ("id"))"},
};

// Seconds since the epoch, written raw into the "created_at" columns and compared again through
// QDateTime.
constexpr long long kSavedAt = 1700000000;

// Each of these keys is also among the marks that makeOldFile writes. A key added only here would
// fail the check for files from version 16 on, which expects the row to be still there.
const std::vector<std::string> kDeletedBy16 = {"last_products_sync", "last_products_page", "last_promotions_sync",
                                               "last_print_templates_sync", "catalog_version"};

// Tells only whether the version had the table. Tables that a test leaves out on purpose are
// checked separately by the callers.
bool exists(const OldTable &t, int version) { return t.createdAt <= version; }

// Writes a file as the program of `version` would have left it, with a row in every table.
void makeOldFile(const QString &file, int version, const std::set<std::string> &leaveOut = {}) {
    // A plain connection that lives until the function returns, so a test opens the file through
    // the program's own code only after this one is gone.
    RawDb raw(file);
    // SQLite need not wait for the disk here, since a lost test file costs nothing. The setting
    // has to come before BEGIN because SQLite does not let it change inside a transaction.
    raw.exec("PRAGMA synchronous = OFF");
    // One transaction holds the tables, the rows and the version number, so the file is committed
    // once and not after each statement.
    raw.exec("BEGIN");
    for (const auto &table : kHistory) {
        // A left-out table is neither created here nor filled below, while the version number
        // still claims that it exists. That is how a damaged old file is made.
        if (!exists(table, version) || leaveOut.count(table.name)) continue;
        std::string ddl = std::string("CREATE TABLE \"") + table.name + "\" (";
        bool first = true;
        for (const auto &column : table.columns) {
            if (column.since > version) continue;
            // The std::string on the right is needed: two character pointers cannot be joined with
            // a plus sign. `first` drops the comma before the first column that is really written.
            ddl += (first ? "" : ", ") + std::string(column.ddl);
            first = false;
        }
        // SQL wants table constraints after the last column. "held_orders" has none, because
        // AUTOINCREMENT is allowed only in the column's own PRIMARY KEY clause.
        if (table.key) ddl += std::string(", ") + table.key;
        raw.exec(ddl + ")");
    }
    // Runs a statement only if this version has the table and the test did not leave it out, so
    // one list of inserts serves all versions. The names are compared as std::string because
    // comparing two character pointers would compare addresses. An insert passed here may name
    // only columns that the table had from its first version, otherwise it would fail on the older
    // files.
    auto ifHas = [&](const char *table, const std::string &sql) {
        for (const auto &t : kHistory)
            if (t.name == std::string(table) && exists(t, version) && !leaveOut.count(table)) raw.exec(sql);
    };
    ifHas("product_groups", "INSERT INTO product_groups (id, name) VALUES (7, 'Drinks')");
    ifHas("price_types", "INSERT INTO price_types (id, name) VALUES (1, 'retail')");
    // The id 'p1' is used again by the price, quick product and promotion rows, so the catalog
    // rows belong together.
    ifHas("products", "INSERT INTO products (id, name, sale_price) VALUES ('p1', 'Tea', 2.5)");
    ifHas("product_prices", "INSERT INTO product_prices (product_id, price_id, sale_price) VALUES ('p1', 1, 2.5)");
    // Two of these keys, "v2_company" and "last_full_sync_at", are not in kDeletedBy16. They show
    // that the upgrade deletes chosen marks and does not clear the table.
    for (const char *key : {"last_print_templates_sync", "last_products_sync", "last_products_page",
                            "last_promotions_sync", "catalog_version", "v2_company", "last_full_sync_at"})
        ifHas("sync_meta", std::string("INSERT INTO sync_meta (key, value) VALUES ('") + key + "', 'x')");
    ifHas("quick_products", "INSERT INTO quick_products (id, sort_order, product_id) VALUES (1, 0, 'p1')");
    // The next number is 5, one after the invoice S-0004 below. It differs from the column default
    // of 1, so a sequence that was made anew would be noticed.
    ifHas("sequences", "INSERT INTO sequences (type, prefix, next_number, padding) VALUES ('sales', 'S-', 5, 4)");
    // Columns that came later, such as "promo_json" and "paid_card", are not named. Their values
    // must come from the defaults, whether the old table had the column or an upgrade step adds
    // it.
    ifHas("sale_invoices", "INSERT INTO sale_invoices (client_uuid, manual_number, subtotal, grand_total, "
                           "items_json, created_at) VALUES ('inv-1', 'S-0004', 10, 10, '[{\"q\":1}]', " +
                               std::to_string(kSavedAt) + ")");
    ifHas("sale_receipts", "INSERT INTO sale_receipts (client_uuid, invoice_client_uuid, amount, created_at) "
                           "VALUES ('rc-1', 'inv-1', 10, " + std::to_string(kSavedAt) + ")");
    ifHas("promotions", "INSERT INTO promotions (prom_id, prom_name) VALUES (3, 'Two for one')");
    ifHas("promotion_items", "INSERT INTO promotion_items (prom_id, product_id) VALUES (3, 'p1')");
    // "lang" is not named either: a version 6 file gets 'ar' when the column is added, a version 7
    // file already at this insert.
    ifHas("print_templates", "INSERT INTO print_templates (id, name) VALUES (1, 'Receipt')");
    // The id is left to AUTOINCREMENT, and the tests do not rely on its value.
    ifHas("held_orders", "INSERT INTO held_orders (lines_json, created_at) VALUES ('[1]', " +
                             std::to_string(kSavedAt) + ")");
    ifHas("customers", "INSERT INTO customers (id, name) VALUES (9, 'Ann')");
    // SQLite keeps this number in the file header and it takes part in the transaction. It is what
    // marks the file as an old one that needs upgrading.
    raw.exec("PRAGMA user_version = " + std::to_string(version));
    raw.exec("COMMIT");
}

std::set<std::string> columnsOf(DbConnection &c, const char *table) {
    std::set<std::string> names;
    c.query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {QString::fromLatin1(table)},
            [&](DbStatement &row) { names.insert(row.text(0).toStdString()); });
    return names;
}

// A table name cannot be a bound value, so it is put into the text in quotes. A missing table
// makes the statement fail, so a count of 0 means that the table is there and empty. COUNT(*)
// gives one integer, which is the type std::get asks for.
std::int64_t countOf(DbConnection &c, const char *table) {
    return std::get<std::int64_t>(c.queryValue(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QLatin1String(table))));
}

} // namespace

using SchemaUpgrade = DbTest;

// Version 18 is the highest `since` in kHistory and so the last layout the list can reproduce. A
// new version needs its tables and columns there before this loop can go further.
TEST_F(SchemaUpgrade, EveryOlderVersionReachesTheCurrentSchemaKeepingSales) {
    for (int version = 1; version <= 18; ++version) {
        // Puts the starting version into each failure message of this round. Without it the checks
        // would not tell which of the 18 files failed.
        SCOPED_TRACE("from version " + std::to_string(version));
        // Each version gets a file of its own name, so no round finds tables or rows of an earlier
        // one.
        const QString file = path(QStringLiteral("v%1.sqlite").arg(version));
        makeOldFile(file, version);
        auto database = openDb(file);

        // Everything is read in one callback and checked afterwards without the connection. The
        // starting values of `version` and `coreIndex` are ones that the checks reject, so a field
        // that is no longer filled in shows up as a failure.
        struct Outcome {
            int version = 0;
            std::map<std::string, std::set<std::string>> columns;
            std::map<std::string, std::int64_t> counts;
            std::set<std::string> metaKeys;
            std::vector<SaleInvoice> invoices;
            std::vector<SaleReceipt> receipts;
            std::vector<Sequence> sequences;
            std::vector<HeldOrder> held;
            std::vector<ProductGroup> groups;
            std::vector<PrintTemplate> templates;
            std::vector<Product> products;
            bool coreIndex = true;
        };
        const Outcome out = await(database->run([](DbConnection &c) {
            Outcome o;
            o.version = c.userVersion();
            // Goes through the current schema's own list, so a table added to it later is covered
            // here without a change. A table that the upgrade forgot makes countOf fail.
            for (const auto *table : AppDatabase::allTables()) {
                o.columns[table->entityName] = columnsOf(c, table->entityName);
                o.counts[table->entityName] = countOf(c, table->entityName);
            }
            for (const auto &row : AppDatabase::syncMeta().select(c)) o.metaKeys.insert(row.key.toStdString());
            // These are reads through the typed table classes, so the upgraded tables must also
            // fit the code that the program itself reads with.
            o.invoices = AppDatabase::saleInvoices().select(c);
            o.receipts = AppDatabase::saleReceipts().select(c);
            o.sequences = AppDatabase::sequences().select(c);
            o.held = AppDatabase::heldOrders().select(c);
            o.groups = AppDatabase::productGroups().select(c);
            o.templates = AppDatabase::printTemplates().select(c);
            o.products = AppDatabase::products().select(c);
            o.coreIndex = std::get<std::int64_t>(c.queryValue(
                              QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_products_barcode'"))) > 0;
            return o;
        }));

        EXPECT_EQ(out.version, 21);
        // Every column of the current schema, whatever the physical order.
        for (const auto *table : AppDatabase::allTables()) {
            // The sets must be equal, so the check works both ways: a column the upgrade forgot
            // fails, and so does an old column that the current schema no longer has.
            std::set<std::string> expected;
            for (const auto &column : table->columns) expected.insert(column.sqlName);
            EXPECT_EQ(out.columns.at(table->entityName), expected) << table->entityName;
        }
        // Sales, receipts, numbering and parked carts survive, read by column name.
        if (version >= 3) {
            // An ASSERT and not an EXPECT, because calling front() on an empty vector is
            // undefined. The test has to stop here if the row is gone.
            ASSERT_EQ(out.invoices.size(), 1u);
            const SaleInvoice &inv = out.invoices.front();
            EXPECT_EQ(inv.clientUuid, QStringLiteral("inv-1"));
            EXPECT_EQ(inv.manualNumber, QStringLiteral("S-0004"));
            EXPECT_EQ(inv.itemsJson, QStringLiteral("[{\"q\":1}]"));
            EXPECT_EQ(inv.grandTotal, 10.0);
            // The raw integer from the old file must come back as the same second after its way
            // through QDateTime.
            EXPECT_EQ(inv.createdAt.toSecsSinceEpoch(), kSavedAt);
            // makeOldFile did not write this field. From version 3 the value comes from the column
            // that step 8 adds, from version 8 from the old table's own default, and both must
            // read the same.
            EXPECT_EQ(inv.promoJson, QStringLiteral("{}"));
            EXPECT_EQ(inv.paymentsJson, QStringLiteral("[]"));
            EXPECT_EQ(inv.paidCard, 0.0);
            // The nullable columns hold no value in an old sale: an upgrade must not invent an id
            // for them.
            EXPECT_FALSE(inv.systemId);
            EXPECT_FALSE(inv.customerId);
            ASSERT_EQ(out.receipts.size(), 1u);
            EXPECT_EQ(out.receipts.front().invoiceClientUuid, QStringLiteral("inv-1"));
            EXPECT_EQ(out.receipts.front().amount, 10.0);
            ASSERT_EQ(out.sequences.size(), 1u);
            // If the sequence started again at 1, numbers that were already given out would be
            // used twice.
            EXPECT_EQ(out.sequences.front().nextNumber, 5);
        } else {
            // Versions 1 and 2 had no sales tables, so the upgrade creates them and they must be
            // empty.
            EXPECT_TRUE(out.invoices.empty());
        }
        // Version 13 brought the table. A file of version 12 gets a new empty one, a file of
        // version 13 keeps its one parked cart.
        EXPECT_EQ(out.held.size(), version >= 13 ? 1u : 0u);
        if (version >= 13) {
            EXPECT_EQ(out.held.front().linesJson, QStringLiteral("[1]"));
        }
        // Groups and price types are never emptied; added columns read as NULL.
        ASSERT_EQ(out.groups.size(), 1u);
        EXPECT_EQ(out.groups.front().name, QStringLiteral("Drinks"));
        EXPECT_FALSE(out.groups.front().nameEn);
        EXPECT_EQ(out.counts.at("price_types"), 1);
        EXPECT_EQ(out.templates.size(), version >= 6 ? 1u : 0u);
        if (version >= 6) {
            EXPECT_EQ(out.templates.front().lang, QStringLiteral("ar"));
        }
        // Step 16 empties the catalog for the next synchronisation.
        const std::int64_t catalogRows = version >= 16 ? 1 : 0;
        // From version 15 step 16 still runs and the product goes, giving 0. From version 16 that
        // step is already behind the file and the row stays, giving 1.
        EXPECT_EQ(out.counts.at("products"), catalogRows);
        EXPECT_EQ(out.counts.at("product_prices"), catalogRows);
        // A version 1 file gets this table new and empty, files of 2 to 15 lose their row in step
        // 16, and files from 16 on keep it: 0, 0 and 1.
        EXPECT_EQ(out.counts.at("quick_products"), version >= 2 ? catalogRows : 0);
        EXPECT_EQ(out.counts.at("promotions"), version >= 5 ? catalogRows : 0);
        EXPECT_EQ(out.counts.at("promotion_items"), version >= 5 ? catalogRows : 0);
        // Only files from version 16 on still have a product. The insert named just id, name and
        // price, so the other two values checked here are column defaults.
        if (!out.products.empty()) {
            EXPECT_EQ(out.products.front().salePrice, 2.5);
            EXPECT_TRUE(out.products.front().trackStock);
            EXPECT_EQ(out.products.front().unitsJson, QStringLiteral("[]"));
        }
        // The table itself came with version 16, so older files have no customer to keep.
        EXPECT_EQ(out.counts.at("customers"), version >= 16 ? 1 : 0);
        // The sync marks that the steps drop, and only those.
        EXPECT_TRUE(out.metaKeys.count("v2_company"));
        EXPECT_TRUE(out.metaKeys.count("last_full_sync_at"));
        // The keys stand or fall together: a file from version 15 must have lost all five, a file
        // from version 16 must still have them. The key is printed because the line is the same
        // for each.
        for (const auto &key : kDeletedBy16)
            EXPECT_EQ(out.metaKeys.count(key), version >= 16 ? 1u : 0u) << key;
        // Core indexes come only with the create step.
        EXPECT_FALSE(out.coreIndex);
    }
}

TEST_F(SchemaUpgrade, AFailedUpgradeLeavesTheOldVersionAndIsRetriedAtTheNextOpening) {
    // A version 8 file that lacks "print_templates": step 9 works, step 10 fails on it.
    const QString file = path();
    // The number says 8, but a table that version 6 brought is missing. The sales tables are
    // complete, so the test can also see that a failure does not harm them.
    makeOldFile(file, 8, {"print_templates"});
    {
        // The block ends the life of the database object before RawDb looks at the file. openDb
        // stands outside the try because the failure is expected from the first statement and not
        // from openDb itself.
        auto database = openDb(file);
        try {
            // The callback's result does not matter. The call only makes the opening, and with it
            // the upgrade, happen and report.
            await(database->run([](DbConnection &) { return 0; }));
            // FAIL returns from the test and throws nothing, so it does not end up in the handler
            // below.
            FAIL() << "the opening should fail";
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Open);
            // The message has to name the version the file started from, here 8, and not the step
            // that was reached.
            EXPECT_NE(std::string(e.what()).find("from schema version 8"), std::string::npos) << e.what();
        }
        // Every later statement fails the same way.
        EXPECT_THROW(await(database->run([](DbConnection &) { return 0; })), DbError);
    }
    {
        // The file is read with a raw connection because opening it through the program would
        // start the upgrade again.
        RawDb raw(file);
        // The version number must not move ahead of the tables. If it stood at 9 or 10 now, the
        // next opening would skip steps whose work was undone.
        EXPECT_EQ(raw.number("PRAGMA user_version"), 8);
        // Step 9's columns went with the rollback; the sales are where they were.
        EXPECT_EQ(raw.number("SELECT COUNT(*) FROM pragma_table_info('product_groups') WHERE name = 'name_en'"), 0);
        EXPECT_EQ(raw.number("SELECT COUNT(*) FROM sale_invoices"), 1);
        // An upgrade that succeeds from a version below 16 removes this mark. Its presence shows
        // that deletions were undone along with the new columns.
        EXPECT_EQ(raw.number("SELECT COUNT(*) FROM sync_meta WHERE key = 'last_print_templates_sync'"), 1);
        // The table is made as version 8 had it: with "lang" from version 7 and without "html"
        // from version 10. So the step that failed now has its table and its column still to add.
        raw.exec(R"(CREATE TABLE "print_templates" ("id" INTEGER NOT NULL, "name" TEXT NOT NULL DEFAULT '', )"
                 R"("doc_type" TEXT NOT NULL DEFAULT 'invoice', "paper_size" TEXT NOT NULL DEFAULT '80mm', )"
                 R"("is_default" INTEGER NOT NULL DEFAULT 0 CHECK ("is_default" IN (0, 1)), )"
                 R"("definition_json" TEXT NOT NULL DEFAULT '{}', "synced_at" INTEGER NULL, )"
                 R"("lang" TEXT NOT NULL DEFAULT 'ar', PRIMARY KEY ("id")))");
    }
    // The second opening starts once more from version 8 and repeats step 9, which works only
    // because the first attempt left no columns behind.
    auto database = openDb(file);
    const auto columns = await(database->run([](DbConnection &c) {
        // An EXPECT is needed inside this callback: ASSERT returns without a value and would not
        // compile in a lambda that returns the column set.
        EXPECT_EQ(c.userVersion(), 21);
        return columnsOf(c, "print_templates");
    }));
    // "html" is the column the failed step was to add, so its presence shows that the retry really
    // ran that step.
    EXPECT_TRUE(columns.count("html"));
}

TEST_F(SchemaUpgrade, AColumnAlreadyAddedByAnInterruptedOlderUpgradeIsNotAddedAgain) {
    // An older program upgraded without a transaction: "alt_barcodes" was added, the version
    // write never happened.
    const QString file = path();
    makeOldFile(file, 10);
    // SQLite refuses to add a column whose name is already there, so a step that did not look
    // first would fail on this file at each opening. The temporary connection ends with the
    // statement, before the database is opened.
    RawDb(file).exec(R"(ALTER TABLE "products" ADD COLUMN "alt_barcodes" TEXT NULL)");
    auto database = openDb(file);
    EXPECT_EQ(await(database->run([](DbConnection &c) { return c.userVersion(); })), 21);
}

TEST_F(SchemaUpgrade, AFileOfANewerProgramIsRefusedAndLeftUntouched) {
    const QString file = path();
    makeOldFile(file, 18);
    // Only the number makes the file newer, since the tables are still those of version 18. 23
    // lies above the 21 this program knows.
    RawDb(file).exec("PRAGMA user_version = 23");
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    // The bytes are taken after the version was changed and before the program touches the file,
    // so any difference later comes from the opening.
    const QByteArray bytes = before.readAll();
    before.close();
    {
        // The database object must be gone before the bytes are compared, so that whatever it does
        // on closing is covered as well.
        auto database = openDb(file);
        try {
            await(database->run([](DbConnection &) { return 0; }));
            FAIL() << "a newer file must be refused";
        } catch (const DbError &e) {
            // A kind of its own, different from the Open of a failed upgrade, lets callers tell a
            // file that is too new from one that could not be upgraded.
            EXPECT_EQ(e.kind(), DbError::Kind::NewerFile);
            EXPECT_NE(std::string(e.what()).find("schema version 23"), std::string::npos) << e.what();
        }
    }
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // Comparing whole contents also catches changes that no query would show, such as a switch of
    // the journal mode, which SQLite records in the file header.
    EXPECT_EQ(after.readAll(), bytes);
    // In WAL mode SQLite writes changes to this second file first, so the comparison of the main
    // file alone could miss them.
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal")));
}

TEST_F(SchemaUpgrade, RestaurantStepsNeedTheirTablesDeclared) {
    // Steps 20 and 21 alter restaurant tables, which the schema declares with the restaurant.
    // Until then a file at version 19 cannot be brought forward and says why.
    if (db::schemaHasTable("rst_bills")) GTEST_SKIP() << "the restaurant tables are declared";
    const QString file = path();
    // kHistory ends at 18, so the file is built as version 18 and only its number is raised. The
    // upgrade then begins with step 20, and what step 19 would have done is not in the file.
    makeOldFile(file, 18);
    RawDb(file).exec("PRAGMA user_version = 19");
    auto database = openDb(file);
    try {
        await(database->run([](DbConnection &) { return 0; }));
        FAIL() << "the upgrade should fail";
    } catch (const DbError &e) {
        // The message must name the table that is lacking, as this is the only hint at the reason.
        EXPECT_NE(std::string(e.what()).find("rst_order_items"), std::string::npos) << e.what();
    }
    // As with the other failed upgrade, the number stays where it was and a later opening can try
    // again.
    EXPECT_EQ(RawDb(file).number("PRAGMA user_version"), 19);
}

}  // namespace kelu

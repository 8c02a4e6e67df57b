/*
 * Holds the schema upgrade as an ordered list of steps and runs those that fit a file's old
 * version. Steps create tables from the current declarations, so a table missing from an old file
 * is made with today's columns at once. Later steps that add columns to that table must then be
 * skipped, which is done by a step's fromVersion or by a check of oldVersion inside it. oldVersion
 * stays the version the file had at the start, however many steps have run.
 */
#include "data/db/upgrade_steps.h"

#include "data/db/db_connection.h"
#include "data/db/migrator.h"
#include "data/db/schema.h"
#include "data/db/tables/customers.h"
#include "data/db/tables/held_orders.h"
#include "data/db/tables/print_templates.h"
#include "data/db/tables/product_groups.h"
#include "data/db/tables/product_prices.h"
#include "data/db/tables/products.h"
#include "data/db/tables/promotion_items.h"
#include "data/db/tables/promotions.h"
#include "data/db/tables/quick_products.h"
#include "data/db/tables/restaurant/restaurant_schema.h"
#include "data/db/tables/sale_invoices.h"
#include "data/db/tables/sale_receipts.h"
#include "data/db/tables/sequences.h"
#include "data/db/tables/sync_meta.h"

namespace kelu {

namespace {

const db::TableInfo &invoices() { return SaleInvoicesTable::tableInfo(); }

// A key without a row is simply not matched, so a step may name keys that a file never stored.
void deleteSyncMetaKeys(Migrator &m, const std::vector<QString> &keys) {
    const auto &syncMeta = SyncMetaTable::instance();
    syncMeta.deleteWhere(m.connection(), syncMeta.key.isIn(keys));
}

// Step 19 chooses its tables by these prefixes. A table added to the schema later under one of
// them is created there too, so its own step should start from version 19.
bool isRestaurantTable(const char *name) {
    const QLatin1String n(name);
    return n.startsWith(QLatin1String("rst_")) || n.startsWith(QLatin1String("product_option_"));
}

bool isRestaurantIndex(const char *name) {
    const QLatin1String n(name);
    return n.startsWith(QLatin1String("idx_rst_")) || n.startsWith(QLatin1String("idx_option_"));
}

// Each entry gives version, then fromVersion, and the list must stay in ascending order because it
// is run front to back unsorted. Example: a file at version 5 runs step 6, which creates the print
// templates with "lang" included, and skips step 7, which starts from 6.
const std::vector<UpgradeStep> kSteps = {
    {2, 1, [](Migrator &m, int) { m.createTable(QuickProductsTable::tableInfo()); }},
    {3, 1,
     [](Migrator &m, int) {
         m.createTable(SequencesTable::tableInfo());
         m.createTable(SaleInvoicesTable::tableInfo());
         m.createTable(SaleReceiptsTable::tableInfo());
     }},
    {4, 3, [](Migrator &m, int) { m.addColumn(invoices(), "system_id"); }},
    {5, 1,
     [](Migrator &m, int) {
         m.createTable(PromotionsTable::tableInfo());
         m.createTable(PromotionItemsTable::tableInfo());
     }},
    {6, 1, [](Migrator &m, int) { m.createTable(PrintTemplatesTable::tableInfo()); }},
    {7, 6, [](Migrator &m, int) { m.addColumn(PrintTemplatesTable::tableInfo(), "lang"); }},
    {8, 3, [](Migrator &m, int) { m.addColumn(invoices(), "promo_json"); }},
    {9, 1,
     [](Migrator &m, int) {
         m.addColumn(ProductGroupsTable::tableInfo(), "name_en");
         m.addColumn(ProductGroupsTable::tableInfo(), "name_he");
     }},
    {10, 1,
     [](Migrator &m, int oldVersion) {
         // Below version 6, step 6 has just created this table with "html" in it. The check sits
         // here and not in fromVersion because the key below is deleted for every older file.
         if (oldVersion >= 6) m.addColumn(PrintTemplatesTable::tableInfo(), "html");
         deleteSyncMetaKeys(m, {QStringLiteral("last_print_templates_sync")});
     }},
    {11, 1, [](Migrator &m, int) { m.addColumn(ProductsTable::tableInfo(), "alt_barcodes"); }},
    {12, 3, [](Migrator &m, int) { m.addColumn(invoices(), "paid_amount"); }},
    {13, 1, [](Migrator &m, int) { m.createTable(HeldOrdersTable::tableInfo()); }},
    {14, 3, [](Migrator &m, int) { m.addColumn(invoices(), "paid_card"); }},
    {15, 3, [](Migrator &m, int) { m.addColumn(invoices(), "cashier_id"); }},
    {16, 1,
     [](Migrator &m, int) {
         const auto &products = ProductsTable::tableInfo();
         m.addColumn(products, "tax_rate");
         m.addColumn(products, "track_stock");
         m.addColumn(products, "units_json");
         m.addColumn(products, "prices_json");
         m.createTable(CustomersTable::tableInfo());
         // These keys go together with the catalog rows deleted below, so that none is left
         // describing rows that are gone.
         deleteSyncMetaKeys(m, {QStringLiteral("last_products_sync"), QStringLiteral("last_products_page"),
                                QStringLiteral("last_promotions_sync"),
                                QStringLiteral("last_print_templates_sync"), QStringLiteral("catalog_version")});
         // The catalog comes again with the next synchronisation; sales stay.
         ProductPricesTable::instance().deleteWhere(m.connection());
         QuickProductsTable::instance().deleteWhere(m.connection());
         PromotionItemsTable::instance().deleteWhere(m.connection());
         PromotionsTable::instance().deleteWhere(m.connection());
         ProductsTable::instance().deleteWhere(m.connection());
     }},
    {17, 3, [](Migrator &m, int) { m.addColumn(invoices(), "payments_json"); }},
    {18, 1,
     [](Migrator &m, int oldVersion) {
         // The two tables appeared at different versions, which one fromVersion cannot express. A
         // file at version 10 gets the invoice columns here, while its held orders were made whole
         // by step 13.
         if (oldVersion >= 3) {
             m.addColumn(invoices(), "customer_id");
             m.addColumn(invoices(), "payment_status");
         }
         if (oldVersion >= 13) m.addColumn(HeldOrdersTable::tableInfo(), "customer_id");
     }},
    // The restaurant's tables and indexes, each made whole, in schema order.
    {19, 1,
     [](Migrator &m, int) {
         // Two passes, because an index needs its table to exist already; the constraints follow
         // once both are in place.
         for (const auto &entity : db::allSchemaEntities())
             if (entity.table && isRestaurantTable(entity.table->entityName)) m.createTable(*entity.table);
         for (const auto &entity : db::allSchemaEntities())
             if (entity.index && isRestaurantIndex(entity.index->name)) m.createIndex(*entity.index);
         db::createRestaurantConstraints(m.connection());
     }},
    {20, 19, [](Migrator &m, int) { m.addColumn(db::schemaTable("rst_order_items"), "takeaway"); }},
    {21, 19,
     [](Migrator &m, int) {
         // A file below version 19 got this table whole from step 19, so this step starts from 19.
         const auto &bills = db::schemaTable("rst_bills");
         m.addColumn(bills, "party_id");
         m.addColumn(bills, "customer_name");
     }},
};

} // namespace

const std::vector<UpgradeStep> &upgradeSteps() { return kSteps; }

void runUpgradeSteps(Migrator &migrator, int oldVersion) {
    // Both tests use the starting version: a file at 17 runs steps 18 and 19 and skips 20 and 21,
    // and a file at 21 runs none.
    for (const auto &step : kSteps)
        if (oldVersion < step.version && oldVersion >= step.fromVersion) step.run(migrator, oldVersion);
}

// No step has a version above 21, so runUpgradeSteps does nothing for a file at
// kDroppedIndexesVersion, which is 22. This function handles such a file instead; it creates the
// two indexes and does not itself set a version number.
void restoreDroppedIndexes(Migrator &migrator) {
    migrator.createIndex(db::idxRstItemsStation);
    migrator.createIndex(db::idxRstEventsEntity);
}

}  // namespace kelu

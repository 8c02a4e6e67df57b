/*
 * Holds the ordered list of the database's tables and indexes and the lookups over it.
 * buildEntities() runs once, on the first call of allSchemaEntities(); allTables() filters that
 * list into a second cache, which schemaTable() and schemaHasTable() search by SQL name. The
 * entries are pointers to shared descriptions, so callers never own them. The restaurant's unique
 * index is not in the list and is made separately by createRestaurantConstraints().
 */
#include "data/db/schema.h"

#include "data/db/db_connection.h"
#include "data/db/db_error.h"
#include "data/db/tables/customers.h"
#include "data/db/tables/held_orders.h"
#include "data/db/tables/price_types.h"
#include "data/db/tables/print_templates.h"
#include "data/db/tables/product_groups.h"
#include "data/db/tables/product_prices.h"
#include "data/db/tables/products.h"
#include "data/db/tables/promotion_items.h"
#include "data/db/tables/promotions.h"
#include "data/db/tables/restaurant/restaurant_schema.h"
#include "data/db/tables/quick_products.h"
#include "data/db/tables/sale_invoices.h"
#include "data/db/tables/sale_receipts.h"
#include "data/db/tables/sequences.h"
#include "data/db/tables/sync_meta.h"

#include <string_view>

namespace kelu {

namespace db {

namespace {

// Each entry sets one pointer and leaves the other null; readers tell tables from indexes by
// testing table.
std::vector<SchemaEntity> buildEntities() {
    std::vector<SchemaEntity> entities;
    for (const TableInfo *table : {
             &ProductGroupsTable::tableInfo(),  // 1
             &CustomersTable::tableInfo(),      // 2
             &PriceTypesTable::tableInfo(),     // 3
             &ProductsTable::tableInfo(),       // 4
             &ProductPricesTable::tableInfo(),  // 5
             &QuickProductsTable::tableInfo(),  // 6
             &SequencesTable::tableInfo(),      // 7
             &SaleInvoicesTable::tableInfo(),   // 8
             &SaleReceiptsTable::tableInfo(),   // 9
             &PromotionsTable::tableInfo(),     // 10
             &PromotionItemsTable::tableInfo(), // 11
             &PrintTemplatesTable::tableInfo(), // 12
             &HeldOrdersTable::tableInfo(),     // 13
             &SyncMetaTable::tableInfo(),       // 14
         })
        entities.push_back({table, nullptr});
    // 15 to 48: the restaurant's tables ("rst_…", "product_option_…").
    for (const TableInfo *table : restaurantTables()) entities.push_back({table, nullptr});
    // Indexes must follow the tables, because the create step runs the list front to back and
    // CREATE INDEX fails without its table.
    for (const IndexDefinition *index : {
             &idxProductsBarcode,      // 49
             &idxProductsGroup,        // 50
             &idxProductsName,         // 51
             &idxInvoicesSynced,       // 52
             &idxReceiptsSynced,       // 53
             &idxPromoItemsProduct,    // 54
             &idxPrintTemplatesLookup, // 55
         })
        entities.push_back({nullptr, index});
    // 56 to 79: the restaurant's indexes ("idx_rst_…", "idx_option_…").
    for (const IndexDefinition *index : restaurantIndexes()) entities.push_back({nullptr, index});
    return entities;
}

} // namespace

QString createIndexSql(const IndexDefinition &index) {
    // For idxProductsBarcode this gives CREATE INDEX idx_products_barcode ON products (barcode).
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
        .arg(QLatin1String(index.name), QLatin1String(index.table), QLatin1String(index.columns));
}

QString SchemaEntity::name() const {
    return QLatin1String(table ? table->entityName : index->name);
}

// Never destroyed: a database worker may still read the schema while the process ends (a
// download of stopped services finishing its step), after static objects are gone.
const std::vector<SchemaEntity> &allSchemaEntities() {
    // A function-local static is initialised once even when several threads make the first call
    // together.
    static const auto *entities = new std::vector<SchemaEntity>(buildEntities());
    return *entities;
}

const std::vector<const TableInfo *> &allTables() {
    // Left undestroyed for the same reason as the list it is drawn from.
    static const auto *tables = new std::vector<const TableInfo *>([] {
        std::vector<const TableInfo *> out;
        for (const auto &entity : allSchemaEntities())
            if (entity.table) out.push_back(entity.table);
        return out;
    }());
    return *tables;
}

bool schemaHasTable(const char *sqlName) {
    // Wrapping one side in string_view compares the characters, not the pointers; the match is
    // case-sensitive and sqlName must not be null.
    for (const TableInfo *table : allTables())
        if (std::string_view(table->entityName) == sqlName) return true;
    return false;
}

const TableInfo &schemaTable(const char *sqlName) {
    for (const TableInfo *table : allTables())
        if (std::string_view(table->entityName) == sqlName) return *table;
    throw DbError(DbError::Kind::Open, std::string("the schema declares no table ") + sqlName);
}

void createRestaurantConstraints(DbConnection &connection) {
    // Without the table nothing is made and no error is raised. The index covers just rows whose
    // to_at is NULL: a second open row for table_id 5 is refused, while closed rows for 5 may
    // repeat.
    if (schemaHasTable("rst_session_tables"))
        connection.executeScript(QLatin1String(kRestaurantConstraintSql));
}

} // namespace db

}  // namespace kelu

// The schema of the local database: its version, and its entities (tables, then indexes) in
// the one order in which the create step makes them and upgrade step 19 walks them. The list is
// kept in schema.cpp: a table (declared in tables/, see table_declaration.h) or an index joins
// the schema by one entry there, at its place in the order.
#pragma once

#include "data/db/column_info.h"

#include <QString>

#include <vector>

namespace kelu {

class DbConnection;

namespace db {

inline constexpr int kSchemaVersion = 21;

// An ordinary, non-unique index, made by exactly "CREATE INDEX name ON table (columns)".
struct IndexDefinition {
    const char *name;
    const char *table;
    const char *columns; // "doc_type, paper_size, lang"
};
QString createIndexSql(const IndexDefinition &index);

// The index definitions, named after each index (entries 49 to 55 of the schema order; the
// restaurant's, 56 to 79, join them with the restaurant's tables).
inline constexpr IndexDefinition idxProductsBarcode{"idx_products_barcode", "products", "barcode"};
inline constexpr IndexDefinition idxProductsGroup{"idx_products_group", "products", "group_id"};
inline constexpr IndexDefinition idxProductsName{"idx_products_name", "products", "name"};
inline constexpr IndexDefinition idxInvoicesSynced{"idx_invoices_synced", "sale_invoices", "synced"};
inline constexpr IndexDefinition idxReceiptsSynced{"idx_receipts_synced", "sale_receipts", "synced"};
inline constexpr IndexDefinition idxPromoItemsProduct{"idx_promo_items_product", "promotion_items", "product_id"};
inline constexpr IndexDefinition idxPrintTemplatesLookup{"idx_print_templates_lookup", "print_templates",
                                                         "doc_type, paper_size, lang"};

struct SchemaEntity {
    const TableInfo *table = nullptr;       // a table, or
    const IndexDefinition *index = nullptr; // an index
    QString name() const;
};

// The tables, then the indexes, in schema order.
const std::vector<SchemaEntity> &allSchemaEntities();
// The table entries of allSchemaEntities, in the same order.
const std::vector<const TableInfo *> &allTables();
// The table with that SQL name; throws DbError (Open) when the schema holds none.
const TableInfo &schemaTable(const char *sqlName);
bool schemaHasTable(const char *sqlName);

// The restaurant's partial unique index: at most one open link per dining table. Made after
// the create step and at the end of upgrade step 19, once the schema holds "rst_session_tables".
inline constexpr const char *kRestaurantConstraintSql =
    "CREATE UNIQUE INDEX IF NOT EXISTS idx_rst_session_tables_active ON rst_session_tables (table_id) "
    "WHERE to_at IS NULL";
void createRestaurantConstraints(DbConnection &connection);

} // namespace db

}  // namespace kelu

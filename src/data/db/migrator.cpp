/*
 * Runs single schema statements on a borrowed connection, first asking the database itself whether
 * a column or index is already there. That makes repeating a step harmless, while createTable
 * leaves the check to its own SQL.
 */
#include "data/db/migrator.h"

#include "data/db/db_connection.h"
#include "data/db/db_error.h"
#include "data/db/table_sql.h"

namespace kelu {

void Migrator::createTable(const db::TableInfo &table) { _connection.executeScript(db::createTableSql(table)); }

void Migrator::addColumn(const db::TableInfo &table, const char *sqlName) {
    const int index = table.columnIndex(sqlName);
    // An undeclared name stops here, since index is used below to pick the column definition.
    if (index < 0)
        throw DbError(DbError::Kind::Open,
                      std::string("table ") + table.entityName + " declares no column " + sqlName);
    if (columnExists(table, sqlName)) return;
    _connection.executeScript(db::addColumnSql(table, table.columns[std::size_t(index)]));
}

void Migrator::createIndex(const db::IndexDefinition &index) {
    // createIndexSql has no IF NOT EXISTS, so creating an existing index would fail.
    if (indexExists(index.name)) return;
    _connection.executeScript(db::createIndexSql(index));
}

bool Migrator::columnExists(const db::TableInfo &table, const char *sqlName) {
    bool found = false;
    _connection.query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {QString::fromLatin1(table.entityName)},
                      [&](DbStatement &row) { found = found || row.text(0) == QLatin1String(sqlName); });
    return found;
}

bool Migrator::indexExists(const char *name) {
    const auto value = _connection.queryValue(
        QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?"),
        {QString::fromLatin1(name)});
    return std::get<std::int64_t>(value) > 0;
}

}  // namespace kelu

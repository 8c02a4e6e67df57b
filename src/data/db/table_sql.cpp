/*
 * Builds SQL text for one table from its TableInfo and runs none of it. The schema functions share
 * columnDefinitionSql, so a column reads the same in CREATE TABLE and ALTER TABLE. The row
 * functions take a presence mask and write one ? per present column, in declaration order with the
 * row id last. Values must be bound in that same order, because the marks are positional.
 */
#include "data/db/table_sql.h"

#include <QStringList>

namespace kelu {

namespace db {

namespace {

QString quoted(const char *name) { return QStringLiteral("\"%1\"").arg(QLatin1String(name)); }

// i must stay below 64, as a wider shift is undefined; with the row id's bit, a table can have at
// most 63 columns.
bool has(std::uint64_t columns, std::size_t i) { return (columns >> i) & 1U; }

void presentNames(const TableInfo &table, std::uint64_t columns, QStringList &names) {
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        if (has(columns, i)) names << quoted(table.columns[i].sqlName);
    if (has(columns, table.columns.size())) names << QStringLiteral("\"rowid\"");
}

// For customers, mask 0b101 gives INSERT INTO "customers" ("id", "name") VALUES (?, ?). An empty
// mask needs DEFAULT VALUES, since SQLite accepts no empty column list.
QString insertHead(const TableInfo &table, std::uint64_t columns, const char *verb) {
    QStringList names;
    presentNames(table, columns, names);
    const QString target = QLatin1String(verb) + QStringLiteral(" INTO ") + quoted(table.entityName);
    if (names.isEmpty()) return target + QStringLiteral(" DEFAULT VALUES");
    QStringList marks;
    for (qsizetype i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
    return target + QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
           marks.join(QStringLiteral(", ")) + QStringLiteral(")");
}

} // namespace

QString columnDefinitionSql(const ColumnInfo &column) {
    QString sql = quoted(column.sqlName) + QLatin1Char(' ') + QLatin1String(sqlTypeName(column.kind)) +
                  (column.nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL"));
    // The default is pasted as SQL, so a text default must carry its own single quotes, as 'allow'
    // does.
    if (column.defaultSql) sql += QStringLiteral(" DEFAULT ") + QLatin1String(column.defaultSql);
    if (column.kind == Kind::Bool)
        sql += QStringLiteral(" CHECK (%1 IN (0, 1))").arg(quoted(column.sqlName));
    else if (column.constraint == Constraint::AutoIncrement)
        sql += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
    else if (column.constraint == Constraint::Unique)
        sql += QStringLiteral(" UNIQUE");
    return sql;
}

QString createTableSql(const TableInfo &table) {
    QStringList parts;
    for (const auto &column : table.columns) parts << columnDefinitionSql(column);
    // An AutoIncrement column already says PRIMARY KEY in its own definition, and SQLite rejects a
    // second primary key on the table.
    if (!table.hasAutoIncrementKey()) {
        QStringList key;
        for (int index : table.primaryKey) key << quoted(table.columns[index].sqlName);
        parts << QStringLiteral("PRIMARY KEY (") + key.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + quoted(table.entityName) + QStringLiteral(" (") +
           parts.join(QStringLiteral(", ")) + QStringLiteral(");");
}

// SQLite refuses to add a PRIMARY KEY or UNIQUE column, and a NOT NULL one needs a default that is
// not NULL.
QString addColumnSql(const TableInfo &table, const ColumnInfo &column) {
    return QStringLiteral("ALTER TABLE ") + quoted(table.entityName) + QStringLiteral(" ADD COLUMN ") +
           columnDefinitionSql(column) + QLatin1Char(';');
}

QString insertSql(const TableInfo &table, std::uint64_t columns, InsertMode mode) {
    switch (mode) {
    // REPLACE deletes the conflicting row first, so absent columns fall back to their defaults;
    // upsertSql keeps their stored values.
    case InsertMode::InsertOrReplace: return insertHead(table, columns, "INSERT OR REPLACE");
    case InsertMode::InsertOrIgnore: return insertHead(table, columns, "INSERT OR IGNORE");
    case InsertMode::Insert: break;
    }
    return insertHead(table, columns, "INSERT");
}

// excluded names the row that failed to insert, so the update part needs no further bound values.
// For price_types, mask 0b11 ends in ON CONFLICT ("id") DO UPDATE SET "name" = excluded."name",
// while 0b01 leaves nothing to set and ends in DO NOTHING.
QString upsertSql(const TableInfo &table, std::uint64_t columns) {
    QStringList key;
    for (int index : table.primaryKey) key << quoted(table.columns[index].sqlName);
    QStringList sets;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        if (!has(columns, i)) continue;
        bool isKey = false;
        for (int index : table.primaryKey) isKey = isKey || index == int(i);
        if (isKey) continue;
        const QString name = quoted(table.columns[i].sqlName);
        sets << name + QStringLiteral(" = excluded.") + name;
    }
    QString sql = insertHead(table, columns, "INSERT");
    // A change record with no present column inserts a row of defaults; DEFAULT VALUES takes no
    // upsert clause, and such a row has no key of its own to conflict on but the row id.
    if (sql.endsWith(QStringLiteral("DEFAULT VALUES"))) return sql;
    sql += QStringLiteral(" ON CONFLICT (") + key.join(QStringLiteral(", ")) + QStringLiteral(") DO ");
    sql += sets.isEmpty() ? QStringLiteral("NOTHING") : QStringLiteral("UPDATE SET ") + sets.join(QStringLiteral(", "));
    return sql;
}

// At least one bit must be set, since SET needs an assignment. The condition is pasted as given,
// its own values bind after the SET values, and an empty one updates every row.
QString updateSql(const TableInfo &table, std::uint64_t columns, const QString &where) {
    QStringList sets;
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        if (has(columns, i)) sets << quoted(table.columns[i].sqlName) + QStringLiteral(" = ?");
    if (has(columns, table.columns.size())) sets << QStringLiteral("\"rowid\" = ?");
    QString sql = QStringLiteral("UPDATE ") + quoted(table.entityName) + QStringLiteral(" SET ") +
                  sets.join(QStringLiteral(", "));
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    return sql;
}

} // namespace db

}  // namespace kelu

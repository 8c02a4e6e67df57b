// The statements the typed layer and the schema steps write for a table, from its description.
#pragma once

#include "data/db/column_info.h"

#include <QString>

#include <cstdint>

namespace kelu {

namespace db {

// "name" TYPE NULL|NOT NULL [DEFAULT literal] [constraint]
QString columnDefinitionSql(const ColumnInfo &column);
// CREATE TABLE IF NOT EXISTS "t" (columns[, PRIMARY KEY (…)]);
QString createTableSql(const TableInfo &table);
// ALTER TABLE "t" ADD COLUMN definition;
QString addColumnSql(const TableInfo &table, const ColumnInfo &column);

enum class InsertMode { Insert, InsertOrReplace, InsertOrIgnore };

// `columns` has bit i set for each present column i, and bit (column count) for the row id.
QString insertSql(const TableInfo &table, std::uint64_t columns, InsertMode mode);
// An insert that, when a row with the same primary key exists, sets that row's present
// non-key columns instead.
QString upsertSql(const TableInfo &table, std::uint64_t columns);
// UPDATE "t" SET present columns [WHERE condition]
QString updateSql(const TableInfo &table, std::uint64_t columns, const QString &where);

} // namespace db

}  // namespace kelu

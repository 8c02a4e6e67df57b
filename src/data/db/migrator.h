// The three schema operations that the create and upgrade steps use. Each is safe to repeat
// over what an earlier, interrupted attempt of an older program may have left: a table that
// exists stays, a column or index that exists is not made again.
#pragma once

#include "data/db/column_info.h"
#include "data/db/schema.h"

namespace kelu {

class DbConnection;

class Migrator {
public:
    explicit Migrator(DbConnection &connection) : _connection(connection) {}

    DbConnection &connection() { return _connection; }

    // CREATE TABLE IF NOT EXISTS with every current column and the key.
    void createTable(const db::TableInfo &table);
    // ALTER TABLE … ADD COLUMN with the column's current definition.
    void addColumn(const db::TableInfo &table, const char *sqlName);
    // The index's own statement.
    void createIndex(const db::IndexDefinition &index);

private:
    bool columnExists(const db::TableInfo &table, const char *sqlName);
    bool indexExists(const char *name);

    DbConnection &_connection;
};

}  // namespace kelu

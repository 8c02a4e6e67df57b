// One prepared statement on the connection: binding by position, stepping, and reading the
// current row's columns by name (a table's columns are looked up once per statement).
#pragma once

#include "data/db/sql_value.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kelu {

namespace db {
struct TableInfo;
}

class DbStatement {
public:
    // Prepares `sql`; throws DbError (Engine) when the engine refuses it.
    DbStatement(sqlite3 *db, const QByteArray &sql);
    ~DbStatement();
    DbStatement(const DbStatement &) = delete;
    DbStatement &operator=(const DbStatement &) = delete;

    sqlite3_stmt *handle() const { return _stmt; }
    QString sql() const { return QString::fromUtf8(_sql); }

    // Parameters count from 1.
    void bindNull(int index);
    void bindInt64(int index, std::int64_t value);
    void bindDouble(int index, double value);
    void bindText(int index, const QString &value);
    // The same (the text is converted to UTF-8 and kept until the statement is reset).
    void bindTextInPlace(int index, const QString &value);
    // The same for a text already in UTF-8.
    void bindUtf8InPlace(int index, std::string_view value);
    void bindValue(int index, const db::SqlValue &value);
    void bindAll(const std::vector<db::SqlValue> &values);

    // Runs to the next row: true when a row is ready, false when the statement is done.
    // Throws DbError (Engine) on failure.
    bool step();
    // Resets the statement and clears its parameters.
    void reset();

    // The current row.
    int columnCount() const;
    int columnIndex(std::string_view name) const; // -1 when the result has no such column
    bool isNull(int column) const;
    std::int64_t int64(int column) const;
    double real(int column) const;
    QString text(int column) const;
    db::SqlValue value(int column) const;

    // For each column of `table` (in column order) its position in this result, found by the
    // name (prefixed "prefix." when a prefix is given). Throws DbError when one is missing.
    const std::vector<int> &layoutFor(const db::TableInfo &table, const QString &prefix = {});

    bool busy = false; // held by a StatementLease

private:
    void check(int rc) const;
    void buildNames() const;

    sqlite3 *_db;
    sqlite3_stmt *_stmt = nullptr;
    QByteArray _sql;
    mutable QHash<QByteArray, int> _names;
    mutable bool _namesBuilt = false;
    struct Layout {
        const db::TableInfo *table;
        QString prefix;
        std::vector<int> columns;
    };
    std::vector<Layout> _layouts;
    std::vector<QByteArray> _texts; // the UTF-8 forms of the bound texts, until the reset
};

// Use of a statement for one run: resets it when the use ends. A statement already in use (a
// nested run of the same SQL) is prepared afresh for the inner use.
class StatementLease {
public:
    StatementLease(DbStatement *cached, std::unique_ptr<DbStatement> owned);
    ~StatementLease();
    StatementLease(StatementLease &&other) noexcept;
    StatementLease(const StatementLease &) = delete;
    StatementLease &operator=(const StatementLease &) = delete;

    DbStatement &operator*() const { return *_statement; }
    DbStatement *operator->() const { return _statement; }

private:
    DbStatement *_statement;
    std::unique_ptr<DbStatement> _owned;
};

}  // namespace kelu

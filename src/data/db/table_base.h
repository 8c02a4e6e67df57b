// The operations every table description offers, written once for all tables: integrity check,
// mapping a result row to the row record (columns found by name), selects, counts, inserts,
// upserts, updates and deletes over the connection. Each table's description derives from
// TableBase<Row, Companion> (see table_declaration.h), and its .cpp instantiates it once.
#pragma once

#include "data/db/column_info.h"
#include "data/db/db_connection.h"
#include "data/db/db_error.h"
#include "data/db/field_codec.h"
#include "data/db/sql_expr.h"
#include "data/db/table_sql.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kelu {

namespace db {

struct IntegrityProblem {
    QString field; // the column's field name
    QString message;
};

QString describeProblems(const QString &record, const std::vector<IntegrityProblem> &problems);
QString selectSql(const QString &from, const Expr &where, const std::vector<OrderTerm> &order,
                  std::optional<std::int64_t> limit, const char *what = "*");

enum StatementForm { FormInsert = 0, FormInsertOrReplace, FormInsertOrIgnore, FormUpsert };

template <typename RowT, typename CompanionT>
class TableBase {
public:
    using Row = RowT;
    using Companion = CompanionT;

    const TableInfo &info() const { return *_info; }
    const char *entityName() const { return _info->entityName; }
    const QString &aliasedName() const { return _aliasedName; }
    bool hasAlias() const { return _aliasedName != QLatin1String(_info->entityName); }
    const std::vector<ColumnRef> &$columns() const { return _columnRefs; }
    std::vector<ColumnRef> $primaryKey() const {
        std::vector<ColumnRef> key;
        for (int index : _info->primaryKey) key.push_back(_columnRefs[std::size_t(index)]);
        return key;
    }
    // FROM-clause form: "t" or "t" AS "alias".
    QString fromSql() const {
        const QString table = QStringLiteral("\"%1\"").arg(QLatin1String(_info->entityName));
        return hasAlias() ? table + QStringLiteral(" AS \"%1\"").arg(_aliasedName) : table;
    }

    bool operator==(const TableBase &other) const {
        return _info == other._info && _aliasedName == other._aliasedName;
    }

    // The row record of the current row of `row`, each column read by its name ("prefix.name"
    // when a prefix is given). Throws DbError for a missing column or a NULL where none may be.
    Row map(DbStatement &row, const QString &prefix = {}) const;

    std::vector<IntegrityProblem> validateIntegrity(const Companion &change, bool isInserting) const;

    std::vector<IntegrityProblem> validateIntegrity(const Row &row, bool isInserting) const {
        return validateIntegrity(row.toCompanion(), isInserting);
    }

    friend std::size_t qHash(const TableBase &table, std::size_t seed = 0) {
        return hashCombine(qHash(table._aliasedName, seed), qHash(QLatin1String(table._info->entityName)));
    }

    // Inserts the change record; returns the new row's row id (for an insert that was ignored,
    // the row id of the connection's last insert).
    std::int64_t insert(DbConnection &c, const Companion &change, InsertMode mode = InsertMode::Insert) const;

    // Inserts, or when a row with the same primary key exists sets its present columns.
    void upsert(DbConnection &c, const Companion &change) const;

    // Writes the present columns to every row that `where` selects; returns the rows changed.
    std::int64_t update(DbConnection &c, const Companion &change, const Expr &where = {}) const;

    // Deletes the rows that `where` selects (every row when it is empty); returns their count.
    std::int64_t deleteWhere(DbConnection &c, const Expr &where = {}) const;

    std::vector<Row> select(DbConnection &c, const Expr &where = {}, const std::vector<OrderTerm> &order = {},
                            std::optional<std::int64_t> limit = {}) const;

    // The one row that `where` selects, or none; more than one is an error.
    std::optional<Row> selectOne(DbConnection &c, const Expr &where) const;

    std::int64_t count(DbConnection &c, const Expr &where = {}) const;

protected:
    TableBase(const TableInfo &info, const QString &alias)
        : _info(&info), _aliasedName(alias.isEmpty() ? QString::fromLatin1(info.entityName) : alias) {
        _columnRefs.reserve(info.columns.size());
        for (const auto &column : info.columns) _columnRefs.emplace_back(&column, _aliasedName);
    }

    void checkIntegrity(const Companion &change, bool isInserting) const;

    int bindPresent(DbStatement &st, const Companion &change, int next) const;

    const TableInfo *_info;
    QString _aliasedName;
    std::vector<ColumnRef> _columnRefs;
};

// The members that do the work are defined out of the class: a table's .cpp instantiates them
// once (KELU_DB_TABLE_DEFINITIONS), and every other file that uses the table links to that.

template <typename RowT, typename CompanionT>
typename TableBase<RowT, CompanionT>::Row TableBase<RowT, CompanionT>::map(DbStatement &row,
                                                                      const QString &prefix) const {
    const std::vector<int> &layout = row.layoutFor(*_info, prefix);
    Row out;
    out.forEachField([&](int i, auto &field) {
        readField(row, layout[std::size_t(i)], field, *_info, _info->columns[std::size_t(i)]);
    });
    return out;
}

template <typename RowT, typename CompanionT>
std::vector<IntegrityProblem> TableBase<RowT, CompanionT>::validateIntegrity(const CompanionT &change,
                                                                           bool isInserting) const {
    std::vector<IntegrityProblem> problems;
    change.forEachField([&](int i, const auto &value) {
        const ColumnInfo &column = _info->columns[std::size_t(i)];
        if (value) {
            if (!column.nullable && holdsNull(*value))
                problems.push_back({QLatin1String(column.fieldName),
                                    QStringLiteral("a non-null column was given NULL")});
        } else if (isInserting && column.required) {
            problems.push_back({QLatin1String(column.fieldName), QStringLiteral("a required value is missing")});
        }
    });
    return problems;
}

template <typename RowT, typename CompanionT>
std::int64_t TableBase<RowT, CompanionT>::insert(DbConnection &c, const CompanionT &change,
                                                 InsertMode mode) const {
    checkIntegrity(change, true);
    const std::uint64_t present = change.presence();
    const int form = mode == InsertMode::Insert ? FormInsert
                     : mode == InsertMode::InsertOrReplace ? FormInsertOrReplace
                                                           : FormInsertOrIgnore;
    auto st = c.statement({_info, form, present}, [&] { return insertSql(*_info, present, mode); });
    bindPresent(*st, change, 1);
    st->step();
    c.markChanged(_info->entityName);
    return c.lastInsertRowid();
}

template <typename RowT, typename CompanionT>
void TableBase<RowT, CompanionT>::upsert(DbConnection &c, const CompanionT &change) const {
    checkIntegrity(change, true);
    const std::uint64_t present = change.presence();
    auto st = c.statement({_info, FormUpsert, present}, [&] { return upsertSql(*_info, present); });
    bindPresent(*st, change, 1);
    st->step();
    c.markChanged(_info->entityName);
}

template <typename RowT, typename CompanionT>
std::int64_t TableBase<RowT, CompanionT>::update(DbConnection &c, const CompanionT &change,
                                                 const Expr &where) const {
    checkIntegrity(change, false);
    const std::uint64_t present = change.presence();
    if (present == 0) return 0;
    auto st = c.statement(updateSql(*_info, present, where.sql));
    const int next = bindPresent(*st, change, 1);
    for (std::size_t i = 0; i < where.args.size(); ++i) st->bindValue(next + int(i), where.args[i]);
    st->step();
    c.markChanged(_info->entityName);
    return c.changes();
}

template <typename RowT, typename CompanionT>
std::int64_t TableBase<RowT, CompanionT>::deleteWhere(DbConnection &c, const Expr &where) const {
    QString sql = QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(_info->entityName));
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.sql;
    const std::int64_t n = c.execute(sql, where.args);
    c.markChanged(_info->entityName);
    return n;
}

template <typename RowT, typename CompanionT>
std::vector<typename TableBase<RowT, CompanionT>::Row>
TableBase<RowT, CompanionT>::select(DbConnection &c, const Expr &where, const std::vector<OrderTerm> &order,
                                    std::optional<std::int64_t> limit) const {
    auto st = c.statement(selectSql(fromSql(), where, order, limit));
    st->bindAll(where.args);
    std::vector<Row> rows;
    while (st->step()) rows.push_back(map(*st));
    return rows;
}

template <typename RowT, typename CompanionT>
std::optional<typename TableBase<RowT, CompanionT>::Row>
TableBase<RowT, CompanionT>::selectOne(DbConnection &c, const Expr &where) const {
    auto rows = select(c, where, {}, 2);
    if (rows.size() > 1)
        throw DbError(DbError::Kind::Engine,
                      std::string("more than one row of ") + _info->entityName + " matched");
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

template <typename RowT, typename CompanionT>
std::int64_t TableBase<RowT, CompanionT>::count(DbConnection &c, const Expr &where) const {
    const auto value = c.queryValue(selectSql(fromSql(), where, {}, {}, "COUNT(*)"), where.args);
    return std::get<std::int64_t>(value);
}

template <typename RowT, typename CompanionT>
void TableBase<RowT, CompanionT>::checkIntegrity(const CompanionT &change, bool isInserting) const {
    const auto problems = validateIntegrity(change, isInserting);
    if (!problems.empty())
        throw DbError(DbError::Kind::InvalidData, describeProblems(change.toString(), problems).toStdString());
}

template <typename RowT, typename CompanionT>
int TableBase<RowT, CompanionT>::bindPresent(DbStatement &st, const CompanionT &change, int next) const {
    change.forEachField([&](int i, const auto &value) {
        if (value) bindField(st, next++, *value, _info->columns[std::size_t(i)]);
    });
    if constexpr (Companion::kHasRowid) {
        if (change.rowid) st.bindInt64(next++, *change.rowid);
    }
    return next;
}

} // namespace db

}  // namespace kelu

// Conditions and orderings for the typed queries: built from a table description's columns,
// e.g. `t.type.eq(QStringLiteral("sales")) && t.nextNumber.gt(1)`, `t.name.asc()`. Values are
// always bound as parameters, never written into the SQL text.
#pragma once

#include "data/db/column_info.h"
#include "data/db/field_codec.h"
#include "data/db/sql_value.h"

#include <QString>

#include <vector>

namespace kelu {

namespace db {

struct Expr {
    QString sql; // empty: no condition
    std::vector<SqlValue> args;

    bool isEmpty() const { return sql.isEmpty(); }
};

Expr operator&&(Expr a, Expr b);
Expr operator||(Expr a, Expr b);
Expr operator!(Expr a);

struct OrderTerm {
    QString sql;
};

// A column of a table description, qualified by the table's aliased name.
class ColumnRef {
public:
    ColumnRef(const ColumnInfo *info, const QString &qualifier);

    const ColumnInfo &info() const { return *_info; }
    const char *name() const { return _info->sqlName; }
    // "table"."column"
    const QString &qualifiedName() const { return _qualified; }

    Expr isNull() const;
    Expr isNotNull() const;
    OrderTerm asc() const;
    OrderTerm desc() const;

protected:
    Expr compare(const char *op, SqlValue value) const;
    Expr in(std::vector<SqlValue> values) const;

    const ColumnInfo *_info;
    QString _qualified;
};

template <typename T>
class Column : public ColumnRef {
public:
    using ColumnRef::ColumnRef;

    Expr eq(const T &v) const { return compare("=", toSqlValue(v, *_info)); }
    Expr ne(const T &v) const { return compare("<>", toSqlValue(v, *_info)); }
    Expr lt(const T &v) const { return compare("<", toSqlValue(v, *_info)); }
    Expr le(const T &v) const { return compare("<=", toSqlValue(v, *_info)); }
    Expr gt(const T &v) const { return compare(">", toSqlValue(v, *_info)); }
    Expr ge(const T &v) const { return compare(">=", toSqlValue(v, *_info)); }
    // SQLite's LIKE with its default rules; the pattern is bound as it is.
    Expr like(const QString &pattern) const { return compare("LIKE", pattern); }
    Expr isIn(const std::vector<T> &values) const {
        std::vector<SqlValue> bound;
        bound.reserve(values.size());
        for (const auto &v : values) bound.push_back(toSqlValue(v, *_info));
        return in(std::move(bound));
    }
};

} // namespace db

}  // namespace kelu

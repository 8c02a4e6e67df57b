/*
 * Builds SQL condition text together with the values for its ? marks. Column comparisons create
 * small Expr pieces, and the operators merge them. The rule throughout is that args holds one
 * value per mark, in the order the marks appear, since binding goes by position.
 */
#include "data/db/sql_expr.h"

namespace kelu {

namespace db {

namespace {

Expr join(Expr a, Expr b, const char *op) {
    // An empty side means no condition and is dropped, for OR as well: empty || x gives x, not
    // every row.
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    QString sql;
    sql.reserve(a.sql.size() + b.sql.size() + 10);
    // Parentheses keep each side whole: a OR b, joined with c by AND, becomes ((a) OR (b)) AND
    // (c).
    sql += QLatin1Char('(');
    sql += a.sql;
    sql += QLatin1String(") ");
    sql += QLatin1String(op);
    sql += QLatin1String(" (");
    sql += b.sql;
    sql += QLatin1Char(')');
    Expr out{std::move(sql), std::move(a.args)};
    out.args.insert(out.args.end(), std::make_move_iterator(b.args.begin()),
                    std::make_move_iterator(b.args.end()));
    return out;
}

} // namespace

Expr operator&&(Expr a, Expr b) { return join(std::move(a), std::move(b), "AND"); }
Expr operator||(Expr a, Expr b) { return join(std::move(a), std::move(b), "OR"); }
Expr operator!(Expr a) {
    // Negating no condition stays no condition, so it still selects every row.
    if (a.isEmpty()) return a;
    return Expr{QStringLiteral("NOT (%1)").arg(a.sql), std::move(a.args)};
}

ColumnRef::ColumnRef(const ColumnInfo *info, const QString &qualifier)
    : _info(info), _qualified(QStringLiteral("\"%1\".\"%2\"").arg(qualifier, QLatin1String(info->sqlName))) {}

Expr ColumnRef::isNull() const { return Expr{_qualified + QStringLiteral(" IS NULL"), {}}; }
Expr ColumnRef::isNotNull() const { return Expr{_qualified + QStringLiteral(" IS NOT NULL"), {}}; }
OrderTerm ColumnRef::asc() const { return OrderTerm{_qualified + QStringLiteral(" ASC")}; }
OrderTerm ColumnRef::desc() const { return OrderTerm{_qualified + QStringLiteral(" DESC")}; }

Expr ColumnRef::compare(const char *op, SqlValue value) const {
    QString sql;
    sql.reserve(_qualified.size() + 8);
    sql += _qualified;
    sql += QLatin1Char(' ');
    sql += QLatin1String(op);
    sql += QLatin1String(" ?");
    return Expr{std::move(sql), {std::move(value)}};
}

Expr ColumnRef::in(std::vector<SqlValue> values) const {
    // The text 0 is false for every row; an empty Expr here would instead mean no filter and match
    // them all.
    if (values.empty()) return Expr{QStringLiteral("0"), {}};
    QString marks;
    for (std::size_t i = 0; i < values.size(); ++i) marks += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return Expr{QStringLiteral("%1 IN (%2)").arg(_qualified, marks), std::move(values)};
}

} // namespace db

}  // namespace kelu

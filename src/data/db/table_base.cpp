/*
 * Composes the text of an integrity error and of a SELECT. selectSql() places the condition's ?
 * marks in the text but not its values, so the caller must bind where.args afterwards.
 */
#include "data/db/table_base.h"

namespace kelu {

namespace db {

QString describeProblems(const QString &record, const std::vector<IntegrityProblem> &problems) {
    QStringList lines;
    for (const auto &p : problems) lines << p.field + QStringLiteral(": ") + p.message;
    // Both placeholders are filled in one call, so a %2 inside the record's text is not taken for
    // a placeholder.
    return QStringLiteral("invalid data for %1: %2").arg(record, lines.join(QStringLiteral("; ")));
}

QString selectSql(const QString &from, const Expr &where, const std::vector<OrderTerm> &order,
                  std::optional<std::int64_t> limit, const char *what) {
    // Built by appending (every typed select makes its text before the statement cache finds it).
    QString sql;
    sql.reserve(48 + from.size() + where.sql.size() + qsizetype(order.size()) * 40);
    sql += QLatin1String("SELECT ");
    sql += QLatin1String(what);
    sql += QLatin1String(" FROM ");
    sql += from;
    if (!where.isEmpty()) {
        sql += QLatin1String(" WHERE ");
        sql += where.sql;
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        sql += i == 0 ? QLatin1String(" ORDER BY ") : QLatin1String(", ");
        sql += order[i].sql;
    }
    if (limit) {
        sql += QLatin1String(" LIMIT ");
        // The limit is part of the text, so each different limit makes a different statement;
        // selectOne() passes 2 to detect a second match.
        sql += QString::number(*limit);
    }
    return sql;
}

} // namespace db

}  // namespace kelu

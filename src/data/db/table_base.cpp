#include "data/db/table_base.h"

namespace kelu {

namespace db {

QString describeProblems(const QString &record, const std::vector<IntegrityProblem> &problems) {
    QStringList lines;
    for (const auto &p : problems) lines << p.field + QStringLiteral(": ") + p.message;
    return QStringLiteral("invalid data for %1: %2").arg(record, lines.join(QStringLiteral("; ")));
}

QString selectSql(const QString &from, const Expr &where, const std::vector<OrderTerm> &order,
                  std::optional<std::int64_t> limit, const char *what) {
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(what), from);
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.sql;
    if (!order.empty()) {
        QStringList terms;
        for (const auto &term : order) terms << term.sql;
        sql += QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
    }
    if (limit) sql += QStringLiteral(" LIMIT %1").arg(*limit);
    return sql;
}

} // namespace db

}  // namespace kelu

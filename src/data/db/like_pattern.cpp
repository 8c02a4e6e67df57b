/*
 * Turns literal text into an escaped LIKE pattern and pairs a pattern with its column in a
 * condition that binds it as an argument.
 */
#include "data/db/like_pattern.h"

namespace kelu {

namespace db {

QString escapeLike(const QString &text) {
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar ch : text) {
        // The backslash is escaped too: `5%\` becomes `5\%\\`.
        if (ch == QChar(kLikeEscape) || ch == u'%' || ch == u'_') out += QChar(kLikeEscape);
        out += ch;
    }
    return out;
}

QString likeContaining(const QString &text) {
    return QLatin1Char('%') + escapeLike(text) + QLatin1Char('%');
}

Expr likeEscaped(const ColumnRef &column, const QString &pattern) {
    return Expr{column.qualifiedName() + QStringLiteral(" LIKE ? ESCAPE '\\'"), {pattern}};
}

} // namespace db

}  // namespace kelu

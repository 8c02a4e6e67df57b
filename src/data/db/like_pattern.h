// LIKE conditions over text the user typed: the text is always bound as a parameter and its
// wildcard characters are escaped, so "%" or "_" typed at the till only ever match themselves.
#pragma once

#include "data/db/sql_expr.h"

#include <QString>

namespace kelu {

namespace db {

// The escape character of every pattern built here.
inline constexpr char16_t kLikeEscape = u'\\';

// `text` with the escape character, "%" and "_" each preceded by the escape character.
QString escapeLike(const QString &text);
// The pattern that matches any text holding `text` literally: "%" + escaped text + "%".
QString likeContaining(const QString &text);
// `column LIKE ? ESCAPE '\'` with `pattern` bound (a pattern built with escapeLike).
Expr likeEscaped(const ColumnRef &column, const QString &pattern);

} // namespace db

}  // namespace kelu

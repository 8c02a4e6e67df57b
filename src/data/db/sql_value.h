// One value as SQLite stores it: NULL, a 64-bit integer, a 64-bit float or a text.
#pragma once

#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

namespace kelu {

namespace db {

using SqlValue = std::variant<std::monostate, std::int64_t, double, QString>;

// Column name and stored value, in column order: the raw form of a row.
using ColumnValues = std::vector<std::pair<QString, SqlValue>>;

inline bool isNull(const SqlValue &value) { return std::holds_alternative<std::monostate>(value); }

} // namespace db

}  // namespace kelu

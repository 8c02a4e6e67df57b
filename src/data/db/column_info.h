// What the schema knows of a table and its columns, fixed at compile time from the table's one
// declaration (see table_declaration.h): SQL names, field names, kinds, NULL, defaults, the one
// column constraint and the primary key.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace kelu {

namespace db {

// How a column's value is stored and read back.
//   Text      TEXT                      the text
//   Integer   INTEGER                   a 64-bit integer
//   Real      REAL                      a 64-bit float
//   Bool      INTEGER CHECK (IN (0, 1)) 1 or 0; any value but 0 reads as true
//   DateTime  INTEGER                   whole seconds since the Unix epoch, read as local time
enum class Kind { Text, Integer, Real, Bool, DateTime };

// The one column constraint a column may carry besides the boolean check.
enum class Constraint { Plain, Unique, AutoIncrement };

struct ColumnInfo {
    const char *sqlName;
    const char *fieldName;
    Kind kind;
    bool nullable;
    bool required;          // an insert must give it (NOT NULL, no default, not the integer key)
    const char *defaultSql; // the default as an SQL literal, or nullptr
    Constraint constraint;
};

constexpr const char *sqlTypeName(Kind kind) {
    switch (kind) {
    case Kind::Text: return "TEXT";
    case Kind::Real: return "REAL";
    case Kind::Integer:
    case Kind::Bool:
    case Kind::DateTime: return "INTEGER";
    }
    return "TEXT";
}

constexpr bool sameName(const char *a, const char *b) {
    return std::string_view(a) == std::string_view(b);
}

struct TableInfo {
    const char *entityName;    // the SQL name
    const char *rowClass;      // the row record's class name
    const char *companionClass; // the change record's class name
    std::span<const ColumnInfo> columns;
    std::span<const int> primaryKey; // column indices, in key order
    // The change record carries `rowid`: the key is not a single INTEGER column.
    bool hasRowidField;

    constexpr int columnIndex(std::string_view sqlName) const {
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (sqlName == columns[i].sqlName) return static_cast<int>(i);
        return -1;
    }
    constexpr bool hasAutoIncrementKey() const {
        for (const auto &c : columns)
            if (c.constraint == Constraint::AutoIncrement) return true;
        return false;
    }
};

// Compile-time checks and derived facts of a declaration.
template <std::size_t N, std::size_t K>
constexpr std::array<int, K> keyIndices(const ColumnInfo (&columns)[N], const char *const (&names)[K]) {
    std::array<int, K> out{};
    for (std::size_t k = 0; k < K; ++k) {
        out[k] = -1;
        for (std::size_t i = 0; i < N; ++i)
            if (sameName(columns[i].sqlName, names[k])) out[k] = static_cast<int>(i);
    }
    return out;
}

template <std::size_t N, std::size_t K>
constexpr bool keyIsSingleInteger(const ColumnInfo (&columns)[N], const std::array<int, K> &key) {
    return K == 1 && key[0] >= 0 && columns[key[0]].kind == Kind::Integer;
}

// Every key name is a column, and each column's "required" mark agrees with the rule: NOT NULL,
// no default, not an auto-increment key and not the single INTEGER key.
template <std::size_t N, std::size_t K>
constexpr bool declarationIsSound(const ColumnInfo (&columns)[N], const std::array<int, K> &key) {
    for (int k : key)
        if (k < 0) return false;
    const bool singleInteger = keyIsSingleInteger(columns, key);
    for (std::size_t i = 0; i < N; ++i) {
        const auto &c = columns[i];
        const bool isIntegerKey = singleInteger && key[0] == static_cast<int>(i);
        const bool mustGive = !c.nullable && c.defaultSql == nullptr &&
                              c.constraint != Constraint::AutoIncrement && !isIntegerKey;
        if (mustGive != c.required) return false;
        if (c.constraint == Constraint::AutoIncrement && !isIntegerKey) return false;
    }
    return N < 63;
}

} // namespace db

}  // namespace kelu

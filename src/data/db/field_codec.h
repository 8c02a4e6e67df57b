// How one field of a row or change record is compared, hashed, shown, bound and read back, for
// each C++ type that a column kind maps to (see column_info.h):
//   Text -> QString, Integer -> std::int64_t, Real -> double, Bool -> bool,
//   DateTime -> QDateTime (local time, whole seconds); a nullable column wraps it in
//   std::optional.
#pragma once

#include "data/db/column_info.h"
#include "data/db/db_statement.h"
#include "data/db/sql_value.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QString>

#include <cstdint>
#include <optional>

namespace kelu {

namespace db {

template <Kind K> struct KindType;
template <> struct KindType<Kind::Text> { using type = QString; };
template <> struct KindType<Kind::Integer> { using type = std::int64_t; };
template <> struct KindType<Kind::Real> { using type = double; };
template <> struct KindType<Kind::Bool> { using type = bool; };
template <> struct KindType<Kind::DateTime> { using type = QDateTime; };

template <Kind K, bool Nullable>
using FieldType = std::conditional_t<Nullable, std::optional<typename KindType<K>::type>,
                                     typename KindType<K>::type>;

// A field of a change record: absent (std::nullopt) or present. For a nullable column the
// present value is itself optional, and present-but-empty writes NULL:
//     change.value = std::nullopt;           // absent: not written
//     change.value = db::sqlNull<QString>(); // present: writes NULL
//     change.value = QStringLiteral("x");    // present: writes 'x'
template <typename T> using Value = std::optional<T>;

template <typename T> std::optional<T> sqlNull() { return std::nullopt; }

// Whole seconds since the epoch, rounding toward the past. Throws DbError for an invalid value.
std::int64_t dateTimeToSeconds(const QDateTime &value, const ColumnInfo &column);
QDateTime dateTimeFromSeconds(std::int64_t seconds);

// Equality: date-times compare as instants with the same local/UTC flag.
inline bool fieldEqual(const QDateTime &a, const QDateTime &b) {
    return a == b && (!a.isValid() || a.timeSpec() == b.timeSpec());
}
template <typename T> bool fieldEqual(const T &a, const T &b) { return a == b; }
template <typename T> bool fieldEqual(const std::optional<T> &a, const std::optional<T> &b) {
    return a.has_value() == b.has_value() && (!a || fieldEqual(*a, *b));
}

inline std::size_t fieldHash(const QString &v) { return qHash(v); }
inline std::size_t fieldHash(std::int64_t v) { return qHash(v); }
inline std::size_t fieldHash(double v) { return qHash(v); }
inline std::size_t fieldHash(bool v) { return v ? 1231 : 1237; }
inline std::size_t fieldHash(const QDateTime &v) { return qHash(v); }
template <typename T> std::size_t fieldHash(const std::optional<T> &v) {
    return v ? fieldHash(*v) : std::size_t(0x5bd1e995);
}
inline std::size_t hashCombine(std::size_t seed, std::size_t h) {
    return seed ^ (h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// The text form of a value in a record's text form.
QString fieldText(const QString &v);
QString fieldText(std::int64_t v);
QString fieldText(double v);
QString fieldText(bool v);
QString fieldText(const QDateTime &v);
template <typename T> QString fieldText(const std::optional<T> &v) {
    return v ? fieldText(*v) : QStringLiteral("null");
}

// The stored form of a value.
inline SqlValue toSqlValue(const QString &v, const ColumnInfo &) { return v; }
inline SqlValue toSqlValue(std::int64_t v, const ColumnInfo &) { return v; }
inline SqlValue toSqlValue(double v, const ColumnInfo &) { return v; }
inline SqlValue toSqlValue(bool v, const ColumnInfo &) { return std::int64_t(v ? 1 : 0); }
inline SqlValue toSqlValue(const QDateTime &v, const ColumnInfo &c) { return dateTimeToSeconds(v, c); }
template <typename T> SqlValue toSqlValue(const std::optional<T> &v, const ColumnInfo &c) {
    return v ? toSqlValue(*v, c) : SqlValue{};
}

// Binding without copying texts: the record must outlive the statement's run.
inline void bindField(DbStatement &s, int i, const QString &v, const ColumnInfo &) { s.bindTextInPlace(i, v); }
inline void bindField(DbStatement &s, int i, std::int64_t v, const ColumnInfo &) { s.bindInt64(i, v); }
inline void bindField(DbStatement &s, int i, double v, const ColumnInfo &) { s.bindDouble(i, v); }
inline void bindField(DbStatement &s, int i, bool v, const ColumnInfo &) { s.bindInt64(i, v ? 1 : 0); }
inline void bindField(DbStatement &s, int i, const QDateTime &v, const ColumnInfo &c) {
    s.bindInt64(i, dateTimeToSeconds(v, c));
}
template <typename T> void bindField(DbStatement &s, int i, const std::optional<T> &v, const ColumnInfo &c) {
    if (v) bindField(s, i, *v, c);
    else s.bindNull(i);
}

// Reading a column of the current row. A NULL in a non-nullable column throws DbError.
[[noreturn]] void throwUnexpectedNull(const TableInfo &table, const ColumnInfo &column);
inline void readValue(const DbStatement &s, int i, QString &out) { out = s.text(i); }
inline void readValue(const DbStatement &s, int i, std::int64_t &out) { out = s.int64(i); }
inline void readValue(const DbStatement &s, int i, double &out) { out = s.real(i); }
inline void readValue(const DbStatement &s, int i, bool &out) { out = s.int64(i) != 0; }
inline void readValue(const DbStatement &s, int i, QDateTime &out) { out = dateTimeFromSeconds(s.int64(i)); }
template <typename T>
void readField(const DbStatement &s, int i, T &out, const TableInfo &table, const ColumnInfo &column) {
    if (s.isNull(i)) throwUnexpectedNull(table, column);
    readValue(s, i, out);
}
template <typename T>
void readField(const DbStatement &s, int i, std::optional<T> &out, const TableInfo &, const ColumnInfo &) {
    if (s.isNull(i)) {
        out.reset();
    } else {
        out.emplace();
        readValue(s, i, *out);
    }
}

// Whether a present field holds NULL (for the integrity check).
template <typename T> bool holdsNull(const T &) { return false; }
template <typename T> bool holdsNull(const std::optional<T> &v) { return !v.has_value(); }

} // namespace db

}  // namespace kelu

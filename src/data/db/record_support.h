// The record operations that every generated row and change record shares, written once over
// their field visitors: column maps and text forms.
#pragma once

#include "data/db/column_info.h"
#include "data/db/field_codec.h"
#include "data/db/sql_value.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kelu {

namespace db {

// The change record's `rowid` field, present only where the key is not a single INTEGER column.
struct NoRowid {
    bool operator==(const NoRowid &) const = default;
};
// Has selects the field's type at compile time: an optional row id when true, otherwise the empty
// NoRowid.
template <bool Has> using RowidField = std::conditional_t<Has, Value<std::int64_t>, NoRowid>;
// The overload pair lets shared code ask about a rowid without knowing which type the record has.
inline bool rowidPresent(const NoRowid &) { return false; }
inline bool rowidPresent(const Value<std::int64_t> &rowid) { return rowid.has_value(); }

// Sets a change record's field from a row's field; a NULL stays absent when asked.
template <typename T> void assignPresent(Value<T> &out, const T &value, bool nullToAbsent) {
    // A skipped NULL leaves out as it was, so out must start absent for the result to be absent.
    if (!(nullToAbsent && holdsNull(value))) out = value;
}

template <typename Row>
ColumnValues rowToColumns(const Row &row, const TableInfo &table, bool nullToAbsent) {
    ColumnValues out;
    out.reserve(table.columns.size());
    row.forEachField([&](int i, const auto &value) {
        // Skipping shortens the result, but i still comes from the visitor, so the columns after a
        // NULL keep their own ColumnInfo.
        if (nullToAbsent && holdsNull(value)) return;
        const ColumnInfo &column = table.columns[std::size_t(i)];
        out.emplace_back(QLatin1String(column.sqlName), toSqlValue(value, column));
    });
    return out;
}

template <typename Row> QString rowToString(const Row &row, const TableInfo &table) {
    QString text = QLatin1String(table.rowClass) + QLatin1Char('(');
    row.forEachField([&](int i, const auto &value) {
        if (i) text += QStringLiteral(", ");
        text += QLatin1String(table.columns[std::size_t(i)].fieldName) + QStringLiteral(": ") + fieldText(value);
    });
    return text + QLatin1Char(')');
}

template <typename Row> std::size_t rowHash(const Row &row, std::size_t seed) {
    // The lambda captures seed by reference, so each field's hash is combined with the result of
    // those before it.
    row.forEachField([&](int, const auto &value) { seed = hashCombine(seed, fieldHash(value)); });
    return seed;
}

template <typename T> QString valueText(const Value<T> &value) {
    // Keeps an absent field distinguishable from a present NULL, which prints inside Value(...).
    return value ? QStringLiteral("Value(") + fieldText(*value) + QLatin1Char(')') : QStringLiteral("Value.absent()");
}

template <typename Companion>
ColumnValues companionToColumns(const Companion &change, const TableInfo &table) {
    ColumnValues out;
    change.forEachField([&](int i, const auto &value) {
        // Only absence drops a column: a present NULL is still emitted, so a write can set the
        // column to NULL.
        if (!value) return;
        const ColumnInfo &column = table.columns[std::size_t(i)];
        out.emplace_back(QLatin1String(column.sqlName), toSqlValue(*value, column));
    });
    // NoRowid has no truth test and no value to read, so this branch has to be discarded at
    // compile time for such records. A present rowid goes last.
    if constexpr (Companion::kHasRowid) {
        if (change.rowid) out.emplace_back(QStringLiteral("rowid"), SqlValue(*change.rowid));
    }
    return out;
}

template <typename Companion> QString companionToString(const Companion &change, const TableInfo &table) {
    QString text = QLatin1String(table.companionClass) + QLatin1Char('(');
    change.forEachField([&](int i, const auto &value) {
        if (i) text += QStringLiteral(", ");
        text += QLatin1String(table.columns[std::size_t(i)].fieldName) + QStringLiteral(": ") + valueText(value);
    });
    // An absent rowid is still printed, as Value.absent(), whereas companionToColumns leaves it
    // out.
    if constexpr (Companion::kHasRowid) text += QStringLiteral(", rowid: ") + valueText(change.rowid);
    return text + QLatin1Char(')');
}

} // namespace db

}  // namespace kelu

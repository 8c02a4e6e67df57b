// The JSON form of a row record: an object from field name to value in column order; texts as
// strings, integers and reals as numbers, booleans as true and false, date-times as integer
// milliseconds since 1970-01-01T00:00:00Z, NULL as null.
//     const auto json = db::rowToJson(area, RstAreasTable::tableInfo());
#pragma once

#include "data/db/column_info.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace kelu {

namespace db {

inline nlohmann::ordered_json fieldJson(const QString &v) { return v.toStdString(); }
inline nlohmann::ordered_json fieldJson(std::int64_t v) { return v; }
inline nlohmann::ordered_json fieldJson(double v) { return v; }
inline nlohmann::ordered_json fieldJson(bool v) { return v; }
inline nlohmann::ordered_json fieldJson(const QDateTime &v) {
    return v.isValid() ? nlohmann::ordered_json(v.toMSecsSinceEpoch()) : nlohmann::ordered_json();
}
template <typename T>
nlohmann::ordered_json fieldJson(const std::optional<T> &v) {
    return v ? fieldJson(*v) : nlohmann::ordered_json();
}

template <typename Row>
nlohmann::ordered_json rowToJson(const Row &row, const TableInfo &table) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    row.forEachField(
        [&](int i, const auto &value) { out[table.columns[std::size_t(i)].fieldName] = fieldJson(value); });
    return out;
}

} // namespace db

}  // namespace kelu

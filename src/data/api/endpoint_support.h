// What the endpoint classes over V2Api share: paths with ids, query values and reading the
// unwrapped data of a reply into models.
#pragma once

#include "base/json/json_utils.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kelu {

namespace endpoint {

// "/" + collection + "/" + id, then "/" + action when one is given: ("items", 7, "toggle")
// gives "/items/7/toggle".
QString idPath(const QString &collection, std::int64_t id, const QString &action = {});

// Query and body values; none gives JSON null, which V2Api leaves out of a query.
Json text(const QString &value);
Json text(const std::optional<QString> &value);
Json number(const std::optional<std::int64_t> &value);
// A yes/no filter as the API takes it: 1 or 0.
Json flag(const std::optional<bool> &value);
// The API date "yyyy-MM-dd".
Json apiDate(const std::optional<QDate> &value);

// The header map of a document form with "lines" appended last (a "lines" entry of the header
// is replaced); a header that is no object counts as an empty one.
Json withLines(Json header, Json lines);

// The data as one model: an object read by the model's reader, anything else as an empty
// object (a model with every default).
template <typename Model>
Model one(const Json &data) {
    return Model::fromJson(asMap(data));
}

// The data as a list of models: each object element read, anything else skipped; data that
// is no list gives an empty list.
template <typename Model>
std::vector<Model> many(const Json &data) {
    return asList(data, [](const Json &element) { return Model::fromJson(element); });
}

// The whole number under `key` of the data object; 0 when absent or unreadable.
std::int64_t count(const Json &data, std::string_view key);

// The text under `key` of the data object; empty when absent.
QString textOf(const Json &data, std::string_view key);

}  // namespace endpoint

}  // namespace kelu

// A report whose columns and rows the server describes (the catalog reports, the margin
// report).
#pragma once

#include "base/json/json_utils.h"

#include <string>
#include <vector>

namespace kelu {

namespace rest {

struct ReportColumn {
    // The key of the column's values in a row.
    std::string key;
    std::string label;
    std::string type = "text";

    static ReportColumn fromJson(const Json &json);
    Json toJson() const;

    // The type is exactly "number", "money", "percent" or "int".
    bool isNumeric() const;

    bool operator==(const ReportColumn &) const = default;
};

struct ReportResult {
    // In display order.
    std::vector<ReportColumn> columns;
    // One raw object per row, keyed by column key.
    std::vector<Json> rows;
    // Totals by column key, raw.
    Json totals = Json::object();

    static ReportResult fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const ReportResult &) const = default;
};

}  // namespace rest

}  // namespace kelu

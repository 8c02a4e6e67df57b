/*
 * Reads and writes a report whose shape comes with its data: columns become typed descriptions,
 * while rows and totals stay raw JSON.
 */
#include "data/models/reports/report_result.h"

#include "data/models/model_fields.h"

namespace kelu {

namespace rest {

#define KELU_REST_REPORT_COLUMN_FIELDS(F) \
    F(key,   "key")    \
    F(label, "label")  \
    F(type,  "type")

KELU_REST_JSON(ReportColumn, KELU_REST_REPORT_COLUMN_FIELDS)

bool ReportColumn::isNumeric() const {
    // Case-sensitive, so the default "text" and any unlisted type count as not numeric.
    return type == "number" || type == "money" || type == "percent" || type == "int";
}

ReportResult ReportResult::fromJson(const Json &json) {
    ReportResult result;
    result.columns = asList(jsonField(json, "columns"), ReportColumn::fromJson);
    // The lambda hands each row back unchanged, so no cell is converted here.
    result.rows = asList(jsonField(json, "rows"), [](const Json &row) { return row; });
    result.totals = asMap(jsonField(json, "totals"));
    return result;
}

Json ReportResult::toJson() const {
    Json json = Json::object();
    json["columns"] = listJson(columns);
    json["rows"] = rows;
    json["totals"] = totals;
    return json;
}

}  // namespace rest

}  // namespace kelu

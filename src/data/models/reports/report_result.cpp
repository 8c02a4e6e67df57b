#include "data/models/reports/report_result.h"

#include "data/models/model_json.h"

namespace rest {

ReportColumn ReportColumn::fromJson(const Json &json) {
    ReportColumn column;
    column.key = asString(jsonField(json, "key"));
    column.label = asString(jsonField(json, "label"));
    column.type = asString(jsonField(json, "type"), "text");
    return column;
}

Json ReportColumn::toJson() const {
    Json json = Json::object();
    json["key"] = key;
    json["label"] = label;
    json["type"] = type;
    return json;
}

bool ReportColumn::isNumeric() const {
    return type == "number" || type == "money" || type == "percent" || type == "int";
}

ReportResult ReportResult::fromJson(const Json &json) {
    ReportResult result;
    result.columns = asList(jsonField(json, "columns"), ReportColumn::fromJson);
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

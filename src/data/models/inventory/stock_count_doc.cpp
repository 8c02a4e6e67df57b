#include "data/models/inventory/stock_count_doc.h"

#include "core/utils/json_date.h"
#include "data/models/model_json.h"

namespace rest {

StockCountLine StockCountLine::fromJson(const Json &json) {
    StockCountLine line;
    line.id = asInt(jsonField(json, "id"));
    line.itemId = asInt(jsonField(json, "item_id"));
    line.itemName = asStringOrNull(jsonField(json, "item_name"));
    line.systemQty = asDouble(jsonField(json, "system_qty"));
    line.countedQty = asDoubleOrNull(jsonField(json, "counted_qty"));
    line.diffQty = asDouble(jsonField(json, "diff_qty"));
    line.unitCost = asDouble(jsonField(json, "unit_cost"));
    return line;
}

Json StockCountLine::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["item_id"] = itemId;
    json["item_name"] = orNull(itemName);
    json["system_qty"] = systemQty;
    json["counted_qty"] = orNull(countedQty);
    json["diff_qty"] = diffQty;
    json["unit_cost"] = unitCost;
    return json;
}

StockCountDoc StockCountDoc::fromJson(const Json &json) {
    StockCountDoc doc;
    doc.id = asInt(jsonField(json, "id"));
    doc.number = asString(jsonField(json, "number"));
    doc.status = asString(jsonField(json, "status"), "draft");
    doc.documentDate = asDate(jsonField(json, "document_date"));
    doc.warehouseId = asIntOrNull(jsonField(json, "warehouse_id"));
    doc.frozenAt = asDate(jsonField(json, "frozen_at"));
    doc.linesCount = asIntOrNull(jsonField(json, "lines_count"));
    doc.lines = asList(jsonField(json, "lines"), StockCountLine::fromJson);
    return doc;
}

Json StockCountDoc::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["number"] = number;
    json["status"] = status;
    json["document_date"] = dateJson(documentDate);
    json["warehouse_id"] = orNull(warehouseId);
    json["frozen_at"] = dateJson(frozenAt);
    json["lines_count"] = orNull(linesCount);
    json["lines"] = listJson(lines);
    return json;
}

}  // namespace rest

#include "data/models/inventory/stock_reports.h"

#include "data/models/model_json.h"

namespace rest {

ValuationRow ValuationRow::fromJson(const Json &json) {
    ValuationRow row;
    row.itemId = asInt(jsonField(json, "item_id"));
    row.name = asString(jsonField(json, "name"));
    row.warehouse = asString(jsonField(json, "warehouse"));
    row.qty = asDouble(jsonField(json, "qty"));
    row.avgCost = asDouble(jsonField(json, "avg_cost"));
    row.totalValue = asDouble(jsonField(json, "total_value"));
    return row;
}

Json ValuationRow::toJson() const {
    Json json = Json::object();
    json["item_id"] = itemId;
    json["name"] = name;
    json["warehouse"] = warehouse;
    json["qty"] = qty;
    json["avg_cost"] = avgCost;
    json["total_value"] = totalValue;
    return json;
}

StockValuation StockValuation::fromJson(const Json &json) {
    StockValuation valuation;
    valuation.rows = asList(jsonField(json, "rows"), ValuationRow::fromJson);
    valuation.stockValue = asDouble(jsonField(json, "stock_value"));
    valuation.ledgerValue = asDouble(jsonField(json, "ledger_value"));
    valuation.difference = asDouble(jsonField(json, "difference"));
    return valuation;
}

Json StockValuation::toJson() const {
    Json json = Json::object();
    json["rows"] = listJson(rows);
    json["stock_value"] = stockValue;
    json["ledger_value"] = ledgerValue;
    json["difference"] = difference;
    return json;
}

BelowMinRow BelowMinRow::fromJson(const Json &json) {
    BelowMinRow row;
    row.itemId = asInt(jsonField(json, "item_id"));
    row.sku = asString(jsonField(json, "sku"));
    row.name = asString(jsonField(json, "name"));
    row.qty = asDouble(jsonField(json, "qty"));
    row.minQty = asDouble(jsonField(json, "min_qty"));
    return row;
}

Json BelowMinRow::toJson() const {
    Json json = Json::object();
    json["item_id"] = itemId;
    json["sku"] = sku;
    json["name"] = name;
    json["qty"] = qty;
    json["min_qty"] = minQty;
    return json;
}

}  // namespace rest

#include "data/models/inventory/stock_balance.h"

namespace rest {

StockBalance StockBalance::fromJson(const Json &json) {
    StockBalance row;
    row.itemId = asInt(jsonField(json, "item_id"));
    row.sku = asString(jsonField(json, "sku"));
    row.name = asString(jsonField(json, "name"));
    row.warehouse = asString(jsonField(json, "warehouse"));
    row.warehouseCode = asString(jsonField(json, "warehouse_code"));
    row.qty = asDouble(jsonField(json, "qty"));
    row.avgCost = asDouble(jsonField(json, "avg_cost"));
    row.totalValue = asDouble(jsonField(json, "total_value"));
    return row;
}

Json StockBalance::toJson() const {
    Json json = Json::object();
    json["item_id"] = itemId;
    json["sku"] = sku;
    json["name"] = name;
    json["warehouse"] = warehouse;
    json["warehouse_code"] = warehouseCode;
    json["qty"] = qty;
    json["avg_cost"] = avgCost;
    json["total_value"] = totalValue;
    return json;
}

ItemWarehouseStock ItemWarehouseStock::fromJson(const Json &json) {
    ItemWarehouseStock row;
    row.code = asString(jsonField(json, "code"));
    row.name = asString(jsonField(json, "name"));
    row.qty = asDouble(jsonField(json, "qty"));
    row.totalValue = asDouble(jsonField(json, "total_value"));
    return row;
}

Json ItemWarehouseStock::toJson() const {
    Json json = Json::object();
    json["code"] = code;
    json["name"] = name;
    json["qty"] = qty;
    json["total_value"] = totalValue;
    return json;
}

}  // namespace rest

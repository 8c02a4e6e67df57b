#include "data/models/inventory/stock_move.h"

#include "core/utils/json_date.h"
#include "data/models/model_json.h"

namespace rest {

StockMove StockMove::fromJson(const Json &json) {
    StockMove move;
    move.id = asInt(jsonField(json, "id"));
    move.moveDate = asDate(jsonField(json, "move_date"));
    move.qty = asDouble(jsonField(json, "qty"));
    move.unitCost = asDouble(jsonField(json, "unit_cost"));
    move.balanceQtyAfter = asDouble(jsonField(json, "balance_qty_after"));
    move.kind = asString(jsonField(json, "kind"));
    move.sourceType = asStringOrNull(jsonField(json, "source_type"));
    move.sourceId = asIntOrNull(jsonField(json, "source_id"));
    return move;
}

Json StockMove::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["move_date"] = dateJson(moveDate);
    json["qty"] = qty;
    json["unit_cost"] = unitCost;
    json["balance_qty_after"] = balanceQtyAfter;
    json["kind"] = kind;
    json["source_type"] = orNull(sourceType);
    json["source_id"] = orNull(sourceId);
    return json;
}

}  // namespace rest

#include "data/models/inventory/stock_transfer_doc.h"

#include "core/utils/json_date.h"
#include "data/models/model_json.h"

namespace rest {

StockDocLine StockDocLine::fromJson(const Json &json) {
    StockDocLine line;
    line.id = asInt(jsonField(json, "id"));
    line.itemId = asInt(jsonField(json, "item_id"));
    line.itemUnitId = asIntOrNull(jsonField(json, "item_unit_id"));
    line.qty = asDouble(jsonField(json, "qty"));
    line.qtyBase = asDouble(jsonField(json, "qty_base"));
    line.receivedQtyBase = asDouble(jsonField(json, "received_qty_base"));
    line.notes = asStringOrNull(jsonField(json, "notes"));
    return line;
}

Json StockDocLine::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["item_id"] = itemId;
    json["item_unit_id"] = orNull(itemUnitId);
    json["qty"] = qty;
    json["qty_base"] = qtyBase;
    json["received_qty_base"] = receivedQtyBase;
    json["notes"] = orNull(notes);
    return json;
}

StockTransferDoc StockTransferDoc::fromJson(const Json &json) {
    StockTransferDoc doc;
    doc.id = asInt(jsonField(json, "id"));
    doc.number = asString(jsonField(json, "number"));
    doc.status = asString(jsonField(json, "status"), "draft");
    doc.documentDate = asDate(jsonField(json, "document_date"));
    doc.fromWarehouseId = asIntOrNull(jsonField(json, "from_warehouse_id"));
    doc.toWarehouseId = asIntOrNull(jsonField(json, "to_warehouse_id"));
    doc.inTransit = asBool(jsonField(json, "in_transit"));
    doc.receivedAt = asDate(jsonField(json, "received_at"));
    doc.notes = asStringOrNull(jsonField(json, "notes"));
    doc.postedAt = asDate(jsonField(json, "posted_at"));
    doc.cancelReason = asStringOrNull(jsonField(json, "cancel_reason"));
    doc.lines = asList(jsonField(json, "lines"), StockDocLine::fromJson);
    return doc;
}

Json StockTransferDoc::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["number"] = number;
    json["status"] = status;
    json["document_date"] = dateJson(documentDate);
    json["from_warehouse_id"] = orNull(fromWarehouseId);
    json["to_warehouse_id"] = orNull(toWarehouseId);
    json["in_transit"] = inTransit;
    json["received_at"] = dateJson(receivedAt);
    json["notes"] = orNull(notes);
    json["posted_at"] = dateJson(postedAt);
    json["cancel_reason"] = orNull(cancelReason);
    json["lines"] = listJson(lines);
    return json;
}

}  // namespace rest

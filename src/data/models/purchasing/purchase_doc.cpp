#include "data/models/purchasing/purchase_doc.h"

#include "core/utils/json_date.h"
#include "data/models/model_json.h"

namespace rest {

PurchaseLine PurchaseLine::fromJson(const Json &json) {
    PurchaseLine line;
    line.id = asInt(jsonField(json, "id"));
    line.itemId = asInt(jsonField(json, "item_id"));
    line.itemName = asStringOrNull(jsonField(json, "item_name"));
    line.itemUnitId = asIntOrNull(jsonField(json, "item_unit_id"));
    line.description = asStringOrNull(jsonField(json, "description"));
    line.qty = asDouble(jsonField(json, "qty"));
    line.qtyBase = asDouble(jsonField(json, "qty_base"));
    line.unitCost = asDouble(jsonField(json, "unit_cost"));
    line.discountAmount = asDouble(jsonField(json, "discount_amount"));
    line.taxAmount = asDouble(jsonField(json, "tax_amount"));
    line.grossAmount = asDouble(jsonField(json, "gross_amount"));
    line.landedCostAlloc = asDouble(jsonField(json, "landed_cost_alloc"));
    line.returnedQtyBase = asDouble(jsonField(json, "returned_qty_base"));
    line.batchNo = asStringOrNull(jsonField(json, "batch_no"));
    return line;
}

Json PurchaseLine::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["item_id"] = itemId;
    json["item_name"] = orNull(itemName);
    json["item_unit_id"] = orNull(itemUnitId);
    json["description"] = orNull(description);
    json["qty"] = qty;
    json["qty_base"] = qtyBase;
    json["unit_cost"] = unitCost;
    json["discount_amount"] = discountAmount;
    json["tax_amount"] = taxAmount;
    json["gross_amount"] = grossAmount;
    json["landed_cost_alloc"] = landedCostAlloc;
    json["returned_qty_base"] = returnedQtyBase;
    json["batch_no"] = orNull(batchNo);
    return json;
}

PurchaseDoc PurchaseDoc::fromJson(const Json &json) {
    PurchaseDoc doc;
    doc.id = asInt(jsonField(json, "id"));
    doc.number = asString(jsonField(json, "number"));
    doc.status = asString(jsonField(json, "status"), "draft");
    doc.documentDate = asDate(jsonField(json, "document_date"));
    doc.partyId = asIntOrNull(jsonField(json, "party_id"));
    doc.partyName = asStringOrNull(jsonField(json, "party_name"));
    doc.warehouseId = asIntOrNull(jsonField(json, "warehouse_id"));
    doc.supplierReference = asStringOrNull(jsonField(json, "supplier_reference"));
    doc.supplierInvoiceDate = asDate(jsonField(json, "supplier_invoice_date"));
    doc.currency = asString(jsonField(json, "currency"), "ILS");
    doc.dueDate = asDate(jsonField(json, "due_date"));
    doc.discountPercent = asDouble(jsonField(json, "discount_percent"));
    doc.discountAmount = asDouble(jsonField(json, "discount_amount"));
    doc.subtotal = asDouble(jsonField(json, "subtotal"));
    doc.discountTotal = asDouble(jsonField(json, "discount_total"));
    doc.taxTotal = asDouble(jsonField(json, "tax_total"));
    doc.landedCostTotal = asDouble(jsonField(json, "landed_cost_total"));
    doc.grandTotal = asDouble(jsonField(json, "grand_total"));
    doc.settledAmount = asDouble(jsonField(json, "settled_amount"));
    doc.settlementStatus = asString(jsonField(json, "settlement_status"), "unpaid");
    doc.notes = asStringOrNull(jsonField(json, "notes"));
    doc.originType = asStringOrNull(jsonField(json, "origin_type"));
    doc.originId = asIntOrNull(jsonField(json, "origin_id"));
    doc.postedAt = asDate(jsonField(json, "posted_at"));
    doc.cancelReason = asStringOrNull(jsonField(json, "cancel_reason"));
    doc.lines = asList(jsonField(json, "lines"), PurchaseLine::fromJson);
    return doc;
}

Json PurchaseDoc::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["number"] = number;
    json["status"] = status;
    json["document_date"] = dateJson(documentDate);
    json["party_id"] = orNull(partyId);
    json["party_name"] = orNull(partyName);
    json["warehouse_id"] = orNull(warehouseId);
    json["supplier_reference"] = orNull(supplierReference);
    json["supplier_invoice_date"] = dateJson(supplierInvoiceDate);
    json["currency"] = currency;
    json["due_date"] = dateJson(dueDate);
    json["discount_percent"] = discountPercent;
    json["discount_amount"] = discountAmount;
    json["subtotal"] = subtotal;
    json["discount_total"] = discountTotal;
    json["tax_total"] = taxTotal;
    json["landed_cost_total"] = landedCostTotal;
    json["grand_total"] = grandTotal;
    json["settled_amount"] = settledAmount;
    json["settlement_status"] = settlementStatus;
    json["notes"] = orNull(notes);
    json["origin_type"] = orNull(originType);
    json["origin_id"] = orNull(originId);
    json["posted_at"] = dateJson(postedAt);
    json["cancel_reason"] = orNull(cancelReason);
    json["lines"] = listJson(lines);
    return json;
}

}  // namespace rest

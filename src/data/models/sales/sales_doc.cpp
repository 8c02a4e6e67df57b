#include "data/models/sales/sales_doc.h"

#include "core/utils/json_date.h"
#include "data/models/model_json.h"

namespace rest {

SalesLine SalesLine::fromJson(const Json &json) {
    SalesLine line;
    line.id = asInt(jsonField(json, "id"));
    line.itemId = asInt(jsonField(json, "item_id"));
    line.itemName = asStringOrNull(jsonField(json, "item_name"));
    line.itemUnitId = asIntOrNull(jsonField(json, "item_unit_id"));
    line.description = asStringOrNull(jsonField(json, "description"));
    line.qty = asDouble(jsonField(json, "qty"));
    line.qtyBase = asDouble(jsonField(json, "qty_base"));
    line.unitPrice = asDouble(jsonField(json, "unit_price"));
    line.priceIncludesTax = asBool(jsonField(json, "price_includes_tax"));
    line.discountPercent = asDouble(jsonField(json, "discount_percent"));
    line.discountAmount = asDouble(jsonField(json, "discount_amount"));
    line.netAmount = asDouble(jsonField(json, "net_amount"));
    line.taxRate = asDouble(jsonField(json, "tax_rate"));
    line.grossAmount = asDouble(jsonField(json, "gross_amount"));
    line.unitCost = asDoubleOrNull(jsonField(json, "unit_cost"));
    line.promotionDiscount = asDouble(jsonField(json, "promotion_discount"));
    line.originLineId = asIntOrNull(jsonField(json, "origin_line_id"));
    line.returnedQtyBase = asDouble(jsonField(json, "returned_qty_base"));
    return line;
}

Json SalesLine::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["item_id"] = itemId;
    json["item_name"] = orNull(itemName);
    json["item_unit_id"] = orNull(itemUnitId);
    json["description"] = orNull(description);
    json["qty"] = qty;
    json["qty_base"] = qtyBase;
    json["unit_price"] = unitPrice;
    json["price_includes_tax"] = priceIncludesTax;
    json["discount_percent"] = discountPercent;
    json["discount_amount"] = discountAmount;
    json["net_amount"] = netAmount;
    json["tax_rate"] = taxRate;
    json["gross_amount"] = grossAmount;
    json["unit_cost"] = orNull(unitCost);
    json["promotion_discount"] = promotionDiscount;
    json["origin_line_id"] = orNull(originLineId);
    json["returned_qty_base"] = returnedQtyBase;
    return json;
}

std::string SalesLine::title() const {
    // asStringOrNull never keeps an empty text, but a line built in code may hold one.
    if (itemName && !itemName->empty()) return *itemName;
    if (description && !description->empty()) return *description;
    return "صنف #" + std::to_string(itemId);
}

SalesDoc SalesDoc::fromJson(const Json &json) {
    SalesDoc doc;
    doc.id = asInt(jsonField(json, "id"));
    doc.number = asString(jsonField(json, "number"));
    doc.status = asString(jsonField(json, "status"), "draft");
    doc.documentDate = asDate(jsonField(json, "document_date"));
    doc.partyId = asIntOrNull(jsonField(json, "party_id"));
    doc.customerName = asStringOrNull(jsonField(json, "customer_name"));
    doc.salesmanId = asIntOrNull(jsonField(json, "salesman_id"));
    doc.warehouseId = asIntOrNull(jsonField(json, "warehouse_id"));
    doc.priceListId = asIntOrNull(jsonField(json, "price_list_id"));
    doc.channel = asString(jsonField(json, "channel"), "admin");
    doc.localNumber = asStringOrNull(jsonField(json, "local_number"));
    doc.currency = asString(jsonField(json, "currency"), "ILS");
    doc.exchangeRate = asDouble(jsonField(json, "exchange_rate"), 1.0);
    doc.dueDate = asDate(jsonField(json, "due_date"));
    doc.paymentTermsDays = asInt(jsonField(json, "payment_terms_days"));
    doc.discountPercent = asDouble(jsonField(json, "discount_percent"));
    doc.discountAmount = asDouble(jsonField(json, "discount_amount"));
    doc.subtotal = asDouble(jsonField(json, "subtotal"));
    doc.discountTotal = asDouble(jsonField(json, "discount_total"));
    doc.taxTotal = asDouble(jsonField(json, "tax_total"));
    doc.rounding = asDouble(jsonField(json, "rounding"));
    doc.grandTotal = asDouble(jsonField(json, "grand_total"));
    doc.settledAmount = asDouble(jsonField(json, "settled_amount"));
    doc.settlementStatus = asString(jsonField(json, "settlement_status"), "unpaid");
    doc.reference = asStringOrNull(jsonField(json, "reference"));
    doc.notes = asStringOrNull(jsonField(json, "notes"));
    doc.originType = asStringOrNull(jsonField(json, "origin_type"));
    doc.originId = asIntOrNull(jsonField(json, "origin_id"));
    doc.cancelReason = asStringOrNull(jsonField(json, "cancel_reason"));
    doc.reasonId = asIntOrNull(jsonField(json, "reason_id"));
    doc.restock = asBoolIfPresent(json, "restock");
    doc.lines = asList(jsonField(json, "lines"), SalesLine::fromJson);
    return doc;
}

Json SalesDoc::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["number"] = number;
    json["status"] = status;
    json["document_date"] = dateJson(documentDate);
    json["party_id"] = orNull(partyId);
    json["customer_name"] = orNull(customerName);
    json["salesman_id"] = orNull(salesmanId);
    json["warehouse_id"] = orNull(warehouseId);
    json["price_list_id"] = orNull(priceListId);
    json["channel"] = channel;
    json["local_number"] = orNull(localNumber);
    json["currency"] = currency;
    json["exchange_rate"] = exchangeRate;
    json["due_date"] = dateJson(dueDate);
    json["payment_terms_days"] = paymentTermsDays;
    json["discount_percent"] = discountPercent;
    json["discount_amount"] = discountAmount;
    json["subtotal"] = subtotal;
    json["discount_total"] = discountTotal;
    json["tax_total"] = taxTotal;
    json["rounding"] = rounding;
    json["grand_total"] = grandTotal;
    json["settled_amount"] = settledAmount;
    json["settlement_status"] = settlementStatus;
    json["reference"] = orNull(reference);
    json["notes"] = orNull(notes);
    json["origin_type"] = orNull(originType);
    json["origin_id"] = orNull(originId);
    json["cancel_reason"] = orNull(cancelReason);
    json["reason_id"] = orNull(reasonId);
    if (restock) json["restock"] = *restock;
    json["lines"] = listJson(lines);
    return json;
}

}  // namespace rest

#include "data/models/sales/doc_line_input.h"

#include "base/text/number_text.h"

namespace kelu {

namespace rest {

Json DocLineInput::toSalesJson() const {
    Json json = Json::object();
    json["item_id"] = itemId;
    json["qty"] = qty;
    if (itemUnitId) json["item_unit_id"] = *itemUnitId;
    if (unitPrice) json["unit_price"] = *unitPrice;
    json["discount_percent"] = discountPercent;
    if (discountAmount) json["discount_amount"] = *discountAmount;
    if (originLineId) json["origin_line_id"] = *originLineId;
    return json;
}

Json DocLineInput::toPurchaseJson() const {
    Json json = Json::object();
    json["item_id"] = itemId;
    json["qty"] = apiQty(qty);
    if (itemUnitId) json["item_unit_id"] = *itemUnitId;
    if (unitCost) json["unit_cost"] = apiAmount(*unitCost);
    json["discount_percent"] = apiAmount(discountPercent);
    if (discountAmount) json["discount_amount"] = apiAmount(*discountAmount);
    if (originLineId) json["origin_line_id"] = *originLineId;
    return json;
}

}  // namespace rest

}  // namespace kelu

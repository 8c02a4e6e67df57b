#include "data/models/catalog/price_list_item.h"

#include "data/models/model_json.h"

namespace rest {

PriceListItem PriceListItem::fromJson(const Json &json) {
    PriceListItem row;
    row.itemId = asInt(jsonField(json, "item_id"));
    row.sku = asStringOrNull(jsonField(json, "sku"));
    row.itemName = asStringOrNull(jsonField(json, "item_name"));
    row.minQty = asDouble(jsonField(json, "min_qty"), 1);
    row.price = asDoubleOrNull(jsonField(json, "price"));
    row.hasVariants = asBool(jsonField(json, "has_variants"));
    row.isVariant = asBool(jsonField(json, "is_variant"));
    row.inheritedPrice = asDoubleOrNull(jsonField(json, "inherited_price"));
    return row;
}

Json PriceListItem::toJson() const {
    Json json = Json::object();
    json["item_id"] = itemId;
    json["sku"] = orNull(sku);
    json["item_name"] = orNull(itemName);
    json["min_qty"] = minQty;
    json["price"] = orNull(price);
    json["has_variants"] = hasVariants;
    json["is_variant"] = isVariant;
    json["inherited_price"] = orNull(inheritedPrice);
    return json;
}

}  // namespace rest

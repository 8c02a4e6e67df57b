#include "data/models/catalog/price_list.h"

#include "data/models/model_json.h"

namespace rest {

PriceList PriceList::fromJson(const Json &json) {
    PriceList list;
    list.id = asInt(jsonField(json, "id"));
    list.name = asString(jsonField(json, "name"));
    list.currency = asString(jsonField(json, "currency"), "ILS");
    list.taxInclusive = asBool(jsonField(json, "tax_inclusive"));
    list.type = asString(jsonField(json, "type"), "sales");
    list.parentId = asIntOrNull(jsonField(json, "parent_id"));
    list.parentAdjustmentPercent = asDoubleOrNull(jsonField(json, "parent_adjustment_percent"));
    list.maxDiscountPercent = asDoubleOrNull(jsonField(json, "max_discount_percent"));
    list.isDefault = asBool(jsonField(json, "is_default"));
    list.isActive = asBool(jsonField(json, "is_active"), true);
    list.itemsCount = asIntOrNull(jsonField(json, "items_count"));
    return list;
}

Json PriceList::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    json["currency"] = currency;
    json["tax_inclusive"] = taxInclusive;
    json["type"] = type;
    json["parent_id"] = orNull(parentId);
    json["parent_adjustment_percent"] = orNull(parentAdjustmentPercent);
    json["max_discount_percent"] = orNull(maxDiscountPercent);
    json["is_default"] = isDefault;
    json["is_active"] = isActive;
    json["items_count"] = orNull(itemsCount);
    return json;
}

}  // namespace rest

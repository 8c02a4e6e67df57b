#include "data/models/restaurant/option_value.h"

#include "data/models/model_json.h"

namespace rest {

OptionValue OptionValue::fromJson(const Json &json) {
    OptionValue value;
    value.id = asIntOrNull(jsonField(json, "id"));
    value.label = asString(jsonField(json, "label"));
    value.priceDelta = asDouble(jsonField(json, "price_delta"));
    value.componentItemId = asIntOrNull(jsonField(json, "component_item_id"));
    value.componentQty = asDoubleOrNull(jsonField(json, "component_qty"));
    value.isActive = asBool(jsonField(json, "is_active"), true);
    return value;
}

Json OptionValue::toJson() const {
    Json json = Json::object();
    if (id) json["id"] = *id;
    json["label"] = trimmedText(label);
    json["price_delta"] = priceDelta;
    json["component_item_id"] = orNull(componentItemId);
    json["component_qty"] = componentItemId ? Json(componentQty.value_or(1.0)) : Json();
    json["is_active"] = isActive;
    return json;
}

bool OptionValue::isValid() const {
    // Written so that a NaN delta fails as well.
    return !trimmedText(label).empty() && priceDelta >= 0;
}

}  // namespace rest

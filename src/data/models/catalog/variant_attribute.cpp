#include "data/models/catalog/variant_attribute.h"

#include "data/models/model_json.h"

namespace rest {

VariantAttributeValue VariantAttributeValue::fromJson(const Json &json) {
    VariantAttributeValue value;
    value.id = asInt(jsonField(json, "id"));
    value.value = asString(jsonField(json, "value"));
    return value;
}

Json VariantAttributeValue::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["value"] = value;
    return json;
}

VariantAttribute VariantAttribute::fromJson(const Json &json) {
    VariantAttribute attribute;
    attribute.id = asInt(jsonField(json, "id"));
    attribute.name = asString(jsonField(json, "name"));
    attribute.values = asList(jsonField(json, "values"), VariantAttributeValue::fromJson);
    return attribute;
}

Json VariantAttribute::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    json["values"] = listJson(values);
    return json;
}

}  // namespace rest

#include "data/models/catalog/brand.h"

namespace rest {

Brand Brand::fromJson(const Json &json) {
    Brand brand;
    brand.id = asInt(jsonField(json, "id"));
    brand.name = asString(jsonField(json, "name"));
    brand.isActive = asBool(jsonField(json, "is_active"), true);
    return brand;
}

Json Brand::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    json["is_active"] = isActive;
    return json;
}

}  // namespace rest

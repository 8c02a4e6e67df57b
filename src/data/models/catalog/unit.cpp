#include "data/models/catalog/unit.h"

namespace rest {

Unit Unit::fromJson(const Json &json) {
    Unit unit;
    unit.id = asInt(jsonField(json, "id"));
    unit.code = asString(jsonField(json, "code"));
    unit.name = asString(jsonField(json, "name"));
    unit.decimalPlaces = asInt(jsonField(json, "decimal_places"), 2);
    return unit;
}

Json Unit::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["code"] = code;
    json["name"] = name;
    json["decimal_places"] = decimalPlaces;
    return json;
}

}  // namespace rest

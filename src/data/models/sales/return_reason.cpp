#include "data/models/sales/return_reason.h"

namespace rest {

ReturnReason ReturnReason::fromJson(const Json &json) {
    ReturnReason reason;
    reason.id = asInt(jsonField(json, "id"));
    reason.name = asString(jsonField(json, "name"));
    reason.isActive = asBool(jsonField(json, "is_active"), true);
    return reason;
}

Json ReturnReason::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    json["is_active"] = isActive;
    return json;
}

}  // namespace rest

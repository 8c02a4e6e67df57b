#include "data/models/platform/role.h"

#include "data/models/model_json.h"

namespace rest {

Role Role::fromJson(const Json &json) {
    Role role;
    role.id = asInt(jsonField(json, "id"));
    role.name = asString(jsonField(json, "name"));
    role.description = asStringOrNull(jsonField(json, "description"));
    role.usersCount = asInt(jsonField(json, "users_count"));
    return role;
}

Json Role::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    json["description"] = orNull(description);
    json["users_count"] = usersCount;
    return json;
}

}  // namespace rest

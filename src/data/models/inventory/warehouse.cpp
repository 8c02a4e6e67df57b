#include "data/models/inventory/warehouse.h"

#include "data/models/model_json.h"

namespace rest {

Warehouse Warehouse::fromJson(const Json &json) {
    Warehouse warehouse;
    warehouse.id = asInt(jsonField(json, "id"));
    warehouse.code = asString(jsonField(json, "code"));
    warehouse.name = asString(jsonField(json, "name"));
    warehouse.branchId = asIntOrNull(jsonField(json, "branch_id"));
    warehouse.type = asString(jsonField(json, "type"), "main");
    warehouse.inventoryAccountId = asIntOrNull(jsonField(json, "inventory_account_id"));
    warehouse.isDefault = asBool(jsonField(json, "is_default"));
    warehouse.isActive = asBool(jsonField(json, "is_active"), true);
    return warehouse;
}

Json Warehouse::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["code"] = code;
    json["name"] = name;
    json["branch_id"] = orNull(branchId);
    json["type"] = type;
    json["inventory_account_id"] = orNull(inventoryAccountId);
    json["is_default"] = isDefault;
    json["is_active"] = isActive;
    return json;
}

}  // namespace rest

#include "data/models/parties/party_lookups.h"

#include "data/models/model_json.h"

namespace rest {

PartyGroup PartyGroup::fromJson(const Json &json) {
    PartyGroup group;
    group.id = asInt(jsonField(json, "id"));
    group.name = asString(jsonField(json, "name"));
    group.priceListId = asIntOrNull(jsonField(json, "price_list_id"));
    group.isActive = asBool(jsonField(json, "is_active"), true);
    return group;
}

Json PartyGroup::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    json["price_list_id"] = orNull(priceListId);
    json["is_active"] = isActive;
    return json;
}

Area Area::fromJson(const Json &json) {
    Area area;
    area.id = asInt(jsonField(json, "id"));
    area.name = asString(jsonField(json, "name"));
    area.parentId = asIntOrNull(jsonField(json, "parent_id"));
    area.isActive = asBool(jsonField(json, "is_active"), true);
    return area;
}

Json Area::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    json["parent_id"] = orNull(parentId);
    json["is_active"] = isActive;
    return json;
}

Salesman Salesman::fromJson(const Json &json) {
    Salesman salesman;
    salesman.id = asInt(jsonField(json, "id"));
    salesman.partyId = asInt(jsonField(json, "party_id"));
    salesman.name = asString(jsonField(json, "name"));
    salesman.code = asStringOrNull(jsonField(json, "code"));
    salesman.userId = asIntOrNull(jsonField(json, "user_id"));
    const Json &rule = jsonField(json, "commission_rule");
    if (rule.is_object()) {
        salesman.commissionType = asStringOrNull(jsonField(rule, "type"));
        salesman.commissionRate = asDoubleOrNull(jsonField(rule, "rate"));
    }
    salesman.isActive = asBool(jsonField(json, "is_active"), true);
    return salesman;
}

Json Salesman::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["party_id"] = partyId;
    json["name"] = name;
    json["code"] = orNull(code);
    json["user_id"] = orNull(userId);
    if (commissionType || commissionRate) {
        json["commission_rule"] = {{"type", orNull(commissionType)},
                                   {"rate", orNull(commissionRate)}};
    } else {
        json["commission_rule"] = nullptr;
    }
    json["is_active"] = isActive;
    return json;
}

}  // namespace rest

/*
 * Reads and writes the lists that classify parties. Groups and areas are flat records, so their
 * field lists generate both directions. Salesman is written by hand because its two commission
 * members sit inside a nested "commission_rule" object; a change to one of its methods needs the
 * same change in the other.
 */
#include "data/models/parties/party_lookups.h"

#include "data/models/model_fields.h"

namespace kelu {

namespace rest {

#define KELU_REST_PARTY_GROUP_FIELDS(F) \
    F(id,          "id")             \
    F(name,        "name")           \
    F(priceListId, "price_list_id")  \
    F(isActive,    "is_active")

KELU_REST_JSON(PartyGroup, KELU_REST_PARTY_GROUP_FIELDS)

#define KELU_REST_AREA_FIELDS(F) \
    F(id,       "id")         \
    F(name,     "name")       \
    F(parentId, "parent_id")  \
    F(isActive, "is_active")

KELU_REST_JSON(Area, KELU_REST_AREA_FIELDS)

Salesman Salesman::fromJson(const Json &json) {
    Salesman salesman;
    salesman.id = asInt(jsonField(json, "id"));
    salesman.partyId = asInt(jsonField(json, "party_id"));
    salesman.name = asString(jsonField(json, "name"));
    salesman.code = asStringOrNull(jsonField(json, "code"));
    salesman.userId = asIntOrNull(jsonField(json, "user_id"));
    const Json &rule = jsonField(json, "commission_rule");
    // A null or missing rule skips this block and leaves both commission members none.
    if (rule.is_object()) {
        salesman.commissionType = asStringOrNull(jsonField(rule, "type"));
        salesman.commissionRate = asDoubleOrNull(jsonField(rule, "rate"));
    }
    // A record without "is_active" counts as active, in line with the member's default.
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
    // Either half is enough to write the rule, with null for the other. With neither, the key
    // stays and holds null, unlike the party's nested rule, which is then left out.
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

}  // namespace kelu

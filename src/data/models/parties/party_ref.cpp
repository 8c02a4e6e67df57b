#include "data/models/parties/party_ref.h"

#include "data/models/model_json.h"
#include "data/models/text_list.h"

namespace rest {

PartyRef PartyRef::fromJson(const Json &json) {
    PartyRef ref;
    ref.id = asInt(jsonField(json, "id"));
    ref.name = asString(jsonField(json, "name"));
    ref.code = asStringOrNull(jsonField(json, "code"));
    ref.mobile = asStringOrNull(jsonField(json, "mobile"));
    ref.currency = asString(jsonField(json, "currency"), "ILS");
    ref.creditLimit = asDouble(jsonField(json, "credit_limit"));
    ref.creditPolicy = asString(jsonField(json, "credit_policy"), "allow");
    ref.priceListId = asIntOrNull(jsonField(json, "price_list_id"));
    ref.roles = textList(jsonField(json, "roles"));
    return ref;
}

Json PartyRef::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    json["code"] = orNull(code);
    json["mobile"] = orNull(mobile);
    json["currency"] = currency;
    json["credit_limit"] = creditLimit;
    json["credit_policy"] = creditPolicy;
    json["price_list_id"] = orNull(priceListId);
    json["roles"] = roles;
    return json;
}

}  // namespace rest

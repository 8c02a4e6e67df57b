#include "data/models/platform/branch.h"

#include "data/models/model_json.h"

namespace rest {

Branch Branch::fromJson(const Json &json) {
    Branch branch;
    branch.id = asInt(jsonField(json, "id"));
    branch.code = asString(jsonField(json, "code"));
    branch.name = asString(jsonField(json, "name"));
    branch.address = asStringOrNull(jsonField(json, "address"));
    branch.phone = asStringOrNull(jsonField(json, "phone"));
    branch.taxNumber = asStringOrNull(jsonField(json, "tax_number"));
    branch.currency = asString(jsonField(json, "currency"), "ILS");
    branch.isDefault = asBool(jsonField(json, "is_default"));
    branch.isActive = asBool(jsonField(json, "is_active"), true);
    return branch;
}

Json Branch::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["code"] = code;
    json["name"] = name;
    json["address"] = orNull(address);
    json["phone"] = orNull(phone);
    json["tax_number"] = orNull(taxNumber);
    json["currency"] = currency;
    json["is_default"] = isDefault;
    json["is_active"] = isActive;
    return json;
}

}  // namespace rest

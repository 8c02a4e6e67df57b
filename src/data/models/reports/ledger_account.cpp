#include "data/models/reports/ledger_account.h"

#include "data/models/model_json.h"

namespace rest {

LedgerAccount LedgerAccount::fromJson(const Json &json) {
    LedgerAccount account;
    account.id = asInt(jsonField(json, "id"));
    account.code = asString(jsonField(json, "code"));
    account.name = asString(jsonField(json, "name"));
    account.parentId = asIntOrNull(jsonField(json, "parent_id"));
    account.type = asString(jsonField(json, "type"));
    account.subtype = asStringOrNull(jsonField(json, "subtype"));
    account.isHeader = asBool(jsonField(json, "is_header"));
    account.currency = asStringOrNull(jsonField(json, "currency"));
    account.partyRole = asStringOrNull(jsonField(json, "party_role"));
    account.systemKey = asStringOrNull(jsonField(json, "system_key"));
    account.sort = asInt(jsonField(json, "sort"));
    account.isActive = asBool(jsonField(json, "is_active"), true);
    account.nature = asString(jsonField(json, "nature"), "debit");
    account.balance = asDoubleOrNull(jsonField(json, "balance"));
    return account;
}

Json LedgerAccount::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["code"] = code;
    json["name"] = name;
    json["parent_id"] = orNull(parentId);
    json["type"] = type;
    json["subtype"] = orNull(subtype);
    json["is_header"] = isHeader;
    json["currency"] = orNull(currency);
    json["party_role"] = orNull(partyRole);
    json["system_key"] = orNull(systemKey);
    json["sort"] = sort;
    json["is_active"] = isActive;
    json["nature"] = nature;
    json["balance"] = orNull(balance);
    return json;
}

}  // namespace rest

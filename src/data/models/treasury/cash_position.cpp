#include "data/models/treasury/cash_position.h"

#include "data/models/model_json.h"

namespace rest {

CashPositionRow CashPositionRow::fromJson(const Json &json) {
    CashPositionRow row;
    row.id = asInt(jsonField(json, "id"));
    row.name = asString(jsonField(json, "name"));
    row.code = asStringOrNull(jsonField(json, "code"));
    row.type = asString(jsonField(json, "type"), "cashbox");
    row.currency = asString(jsonField(json, "currency"), "ILS");
    row.balance = asDouble(jsonField(json, "balance"));
    row.balanceBase = asDouble(jsonField(json, "balance_base"));
    return row;
}

Json CashPositionRow::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    json["code"] = orNull(code);
    json["type"] = type;
    json["currency"] = currency;
    json["balance"] = balance;
    json["balance_base"] = balanceBase;
    return json;
}

CashPosition CashPosition::fromJson(const Json &json) {
    CashPosition position;
    position.accounts = asList(jsonField(json, "accounts"), CashPositionRow::fromJson);
    position.totalBase = asDouble(jsonField(json, "total_base"));
    position.chequesInHandBase = asDouble(jsonField(json, "cheques_in_hand_base"));
    position.chequesIssuedOpenBase = asDouble(jsonField(json, "cheques_issued_open_base"));
    return position;
}

Json CashPosition::toJson() const {
    Json json = Json::object();
    json["accounts"] = listJson(accounts);
    json["total_base"] = totalBase;
    json["cheques_in_hand_base"] = chequesInHandBase;
    json["cheques_issued_open_base"] = chequesIssuedOpenBase;
    return json;
}

}  // namespace rest

#include "data/models/treasury/cash_account.h"

#include "data/models/model_json.h"
#include "data/models/text_list.h"

namespace rest {

CashAccount CashAccount::fromJson(const Json &json) {
    CashAccount account;
    account.id = asInt(jsonField(json, "id"));
    account.name = asString(jsonField(json, "name"));
    account.code = asStringOrNull(jsonField(json, "code"));
    account.type = asString(jsonField(json, "type"), "cashbox");
    account.currency = asString(jsonField(json, "currency"), "ILS");
    account.bankName = asStringOrNull(jsonField(json, "bank_name"));
    account.iban = asStringOrNull(jsonField(json, "iban"));
    account.accountNumber = asStringOrNull(jsonField(json, "account_number"));
    account.isDefaultFor = textList(jsonField(json, "is_default_for"));
    account.isActive = asBool(jsonField(json, "is_active"), true);
    return account;
}

Json CashAccount::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    json["code"] = orNull(code);
    json["type"] = type;
    json["currency"] = currency;
    json["bank_name"] = orNull(bankName);
    json["iban"] = orNull(iban);
    json["account_number"] = orNull(accountNumber);
    json["is_default_for"] = isDefaultFor;
    json["is_active"] = isActive;
    return json;
}

}  // namespace rest

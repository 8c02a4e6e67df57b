#include "data/models/parties/party.h"

#include "core/utils/json_date.h"
#include "data/models/model_json.h"
#include "data/models/text_list.h"

#include <algorithm>

namespace rest {

Party Party::fromJson(const Json &json) {
    Party party;
    const Json &balance = jsonField(json, "balance");
    if (balance.is_object()) {
        for (const auto &[role, value] : balance.items()) {
            party.balance.emplace_back(role, asDouble(value));
        }
    }
    party.id = asInt(jsonField(json, "id"));
    party.name = asString(jsonField(json, "name"));
    party.code = asStringOrNull(jsonField(json, "code"));
    party.nameEn = asStringOrNull(jsonField(json, "name_en"));
    party.kind = asString(jsonField(json, "kind"), "person");
    party.taxNumber = asStringOrNull(jsonField(json, "tax_number"));
    party.idNumber = asStringOrNull(jsonField(json, "id_number"));
    party.email = asStringOrNull(jsonField(json, "email"));
    party.phone = asStringOrNull(jsonField(json, "phone"));
    party.mobile = asStringOrNull(jsonField(json, "mobile"));
    party.areaId = asIntOrNull(jsonField(json, "area_id"));
    party.areaName = asStringOrNull(jsonField(json, "area_name"));
    party.groupId = asIntOrNull(jsonField(json, "group_id"));
    party.groupName = asStringOrNull(jsonField(json, "group_name"));
    party.salesmanId = asIntOrNull(jsonField(json, "salesman_id"));
    const Json &salesman = jsonField(json, "salesman");
    if (salesman.is_object()) {
        party.salesmanIsActive = asBool(jsonField(salesman, "is_active"), true);
        const Json &rule = jsonField(salesman, "commission_rule");
        if (rule.is_object()) {
            party.salesmanCommissionType = asStringOrNull(jsonField(rule, "type"));
            party.salesmanCommissionRate = asDoubleOrNull(jsonField(rule, "rate"));
        }
    }
    party.priceListId = asIntOrNull(jsonField(json, "price_list_id"));
    party.currency = asString(jsonField(json, "currency"), "ILS");
    party.paymentTermsDays = asInt(jsonField(json, "payment_terms_days"));
    party.creditLimit = asDouble(jsonField(json, "credit_limit"));
    party.creditPolicy = asString(jsonField(json, "credit_policy"), "allow");
    party.receivableAccountId = asIntOrNull(jsonField(json, "receivable_account_id"));
    party.payableAccountId = asIntOrNull(jsonField(json, "payable_account_id"));
    party.notes = asStringOrNull(jsonField(json, "notes"));
    party.isActive = asBool(jsonField(json, "is_active"), true);
    party.roles = textList(jsonField(json, "roles"));
    party.contacts = asList(jsonField(json, "contacts"), PartyContact::fromJson);
    party.addresses = asList(jsonField(json, "addresses"), PartyAddress::fromJson);
    party.createdAt = asDate(jsonField(json, "created_at"));
    return party;
}

Json Party::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    json["code"] = orNull(code);
    json["name_en"] = orNull(nameEn);
    json["kind"] = kind;
    json["tax_number"] = orNull(taxNumber);
    json["id_number"] = orNull(idNumber);
    json["email"] = orNull(email);
    json["phone"] = orNull(phone);
    json["mobile"] = orNull(mobile);
    json["area_id"] = orNull(areaId);
    json["area_name"] = orNull(areaName);
    json["group_id"] = orNull(groupId);
    json["group_name"] = orNull(groupName);
    json["salesman_id"] = orNull(salesmanId);
    if (salesmanIsActive) {
        Json salesman = Json::object();
        salesman["is_active"] = *salesmanIsActive;
        if (salesmanCommissionType || salesmanCommissionRate) {
            salesman["commission_rule"] = {{"type", orNull(salesmanCommissionType)},
                                           {"rate", orNull(salesmanCommissionRate)}};
        }
        json["salesman"] = std::move(salesman);
    } else {
        json["salesman"] = nullptr;
    }
    json["price_list_id"] = orNull(priceListId);
    json["currency"] = currency;
    json["payment_terms_days"] = paymentTermsDays;
    json["credit_limit"] = creditLimit;
    json["credit_policy"] = creditPolicy;
    json["receivable_account_id"] = orNull(receivableAccountId);
    json["payable_account_id"] = orNull(payableAccountId);
    json["notes"] = orNull(notes);
    json["is_active"] = isActive;
    json["roles"] = roles;
    json["contacts"] = listJson(contacts);
    json["addresses"] = listJson(addresses);
    Json balances = Json::object();
    for (const auto &[role, amount] : balance) balances[role] = amount;
    json["balance"] = std::move(balances);
    json["created_at"] = dateJson(createdAt);
    return json;
}

bool Party::hasRole(const std::string &role) const {
    return std::find(roles.begin(), roles.end(), role) != roles.end();
}

double Party::balanceOf(const std::string &role) const {
    for (const auto &[key, amount] : balance) {
        if (key == role) return amount;
    }
    return 0;
}

PartyRef Party::toRef() const {
    PartyRef ref;
    ref.id = id;
    ref.name = name;
    ref.code = code;
    ref.mobile = mobile;
    ref.currency = currency;
    ref.creditLimit = creditLimit;
    ref.creditPolicy = creditPolicy;
    ref.priceListId = priceListId;
    ref.roles = roles;
    return ref;
}

}  // namespace rest

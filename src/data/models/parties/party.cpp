/*
 * Converts a party between JSON and the Party struct, and answers questions about its roles and
 * balances. The field list drives both directions, so reading and writing share the same keys.
 * SalesmanState steps in for the nested "salesman" object, which spreads over three members of the
 * party. The role and balance lookups work on the lists that reading filled, and toRef reduces the
 * record to what a picker needs.
 */
#include "data/models/parties/party.h"

#include "data/models/model_fields.h"

#include <algorithm>

namespace kelu {

namespace rest {

namespace {

// "salesman": {"is_active", "commission_rule": {"type", "rate"}} carries three members; null
// when the party has no salesman's state.
struct SalesmanState {
    // Takes the whole party as well as the flag, because the commission type and rate sit beside
    // the flag in Party and have to be filled from the same object. Each early return leaves the
    // members not yet reached as they were, which is none in a new Party.
    static void read(const Json &object, const char *key, std::optional<bool> &isActive,
                     Party &party) {
        const Json &salesman = jsonField(object, key);
        if (!salesman.is_object()) return;
        // True is the fallback here, so a salesman object without "is_active" still reads as an
        // active salesman.
        isActive = asBool(jsonField(salesman, "is_active"), true);
        const Json &rule = jsonField(salesman, "commission_rule");
        if (!rule.is_object()) return;
        party.salesmanCommissionType = asStringOrNull(jsonField(rule, "type"));
        party.salesmanCommissionRate = asDoubleOrNull(jsonField(rule, "rate"));
    }
    static void write(Json &object, const char *key, const std::optional<bool> &isActive,
                      const Party &party) {
        // The flag alone decides whether there is a salesman profile. Without it the key is
        // written as null, and a commission type or rate set on the party does not go out.
        if (!isActive) {
            object[key] = nullptr;
            return;
        }
        Json salesman = Json::object();
        salesman["is_active"] = *isActive;
        // One half of the rule is enough to write it, and the other half becomes null: a rate of 5
        // without a type gives a null "type" beside "rate" 5. With neither, "commission_rule" is
        // left out, which reads back as two empty members.
        if (party.salesmanCommissionType || party.salesmanCommissionRate) {
            salesman["commission_rule"] = {{"type", orNull(party.salesmanCommissionType)},
                                           {"rate", orNull(party.salesmanCommissionRate)}};
        }
        object[key] = std::move(salesman);
    }
};

}  // namespace

// Each line ties a member to its key, and a third name is the type whose read and write handle
// that member. The two commission members have no line of their own because SalesmanState covers
// them.
#define KELU_REST_PARTY_FIELDS(F)                                    \
    F(id,                  "id")                                     \
    F(name,                "name")                                   \
    F(code,                "code")                                   \
    F(nameEn,              "name_en")                                \
    F(kind,                "kind")                                   \
    F(taxNumber,           "tax_number")                             \
    F(idNumber,            "id_number")                              \
    F(email,               "email")                                  \
    F(phone,               "phone")                                  \
    F(mobile,              "mobile")                                 \
    F(areaId,              "area_id")                                \
    F(areaName,            "area_name")                              \
    F(groupId,             "group_id")                               \
    F(groupName,           "group_name")                             \
    F(salesmanId,          "salesman_id")                            \
    F(salesmanIsActive,    "salesman", SalesmanState)                \
    F(priceListId,         "price_list_id")                          \
    F(currency,            "currency")                               \
    F(paymentTermsDays,    "payment_terms_days")                     \
    F(creditLimit,         "credit_limit")                           \
    F(creditPolicy,        "credit_policy")                          \
    F(receivableAccountId, "receivable_account_id")                  \
    F(payableAccountId,    "payable_account_id")                     \
    F(notes,               "notes")                                  \
    F(isActive,            "is_active")                              \
    F(roles,               "roles")                                  \
    F(contacts,            "contacts")                               \
    F(addresses,           "addresses")                              \
    F(balance,             "balance", fields::NamedValues)           \
    F(createdAt,           "created_at")

KELU_REST_JSON(Party, KELU_REST_PARTY_FIELDS)

bool Party::hasRole(const std::string &role) const {
    // The match is exact and case-sensitive, so "Customer" does not find "customer".
    return std::find(roles.begin(), roles.end(), role) != roles.end();
}

double Party::balanceOf(const std::string &role) const {
    // The first entry with the role wins. With customer 120 and supplier -40, asking for
    // "supplier" gives -40 and asking for "salesman" gives 0, so a caller cannot tell a missing
    // entry from a zero balance.
    for (const auto &[key, amount] : balance) {
        if (key == role) return amount;
    }
    return 0;
}

// Copies member by member, so the result does not depend on the party's lifetime. A member added
// to PartyRef must be copied here too, or it keeps its default.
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

}  // namespace kelu

/*
 * Reads the user's scope lists from JSON, writes them back and answers whether a warehouse or cash
 * account is within them. Both questions go through one helper, so they treat an empty list alike.
 */
#include "core/session/user_scopes.h"

#include <algorithm>

namespace kelu {

namespace {

std::vector<std::int64_t> readIds(const Json &value) {
    std::vector<std::int64_t> ids;
    if (!value.is_array()) return ids;
    for (const Json &element : value) {
        // The text form of a fractional number ("5.0") is no integer and is dropped.
        const std::int64_t id = parseIntegerText(asString(element)).value_or(0);
        // An unreadable element has become 0 by now, so this one test drops it along with zero and
        // negative ids: ["7", 12, 0, "x"] gives 7 and 12.
        if (id > 0) ids.push_back(id);
    }
    return ids;
}

// With ids 3 and 8, 8 passes and 5 does not; with no ids both pass.
bool allows(const std::vector<std::int64_t> &ids, std::int64_t id) {
    return ids.empty() || std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

UserScopes UserScopes::fromJson(const Json &json) {
    UserScopes scopes;
    scopes.branchIds = readIds(jsonField(json, "branch_ids"));
    scopes.warehouseIds = readIds(jsonField(json, "warehouse_ids"));
    scopes.cashAccountIds = readIds(jsonField(json, "cash_account_ids"));
    scopes.itemGroupIds = readIds(jsonField(json, "item_group_ids"));
    scopes.amountLimit = asStringOrNull(jsonField(json, "amount_limit"));
    return scopes;
}

Json UserScopes::toJson() const {
    Json json = Json::object();
    json["branch_ids"] = branchIds;
    json["warehouse_ids"] = warehouseIds;
    json["cash_account_ids"] = cashAccountIds;
    json["amount_limit"] = amountLimit ? Json(*amountLimit) : Json();
    return json;
}

bool UserScopes::allowsWarehouse(std::int64_t id) const { return allows(warehouseIds, id); }

bool UserScopes::allowsCashAccount(std::int64_t id) const { return allows(cashAccountIds, id); }

}  // namespace kelu

/*
 * Turns a loaded user into a draft of plain texts and id sets, judges what was typed, and builds
 * the JSON body that is sent back. UserDraft::of fills the draft, cycle and IdSet::set change it
 * in place, and payload reads it without changing it. The name, username, mobile and limits are
 * trimmed both when checked and when sent, while the password is taken exactly as typed in both
 * places. payload runs no checks: a limit that is no number turns into null or 0 there, so the
 * checks have to come first.
 */
#include "features/users/user_draft.h"

#include "base/text/number_text.h"
#include "base/text/trimmed.h"
#include "data/models/platform/permission_catalog.h"
#include "data/models/platform/sys_user.h"

#include <algorithm>
#include <regex>

namespace kelu::features::users {

namespace {

// Counts UTF-8 code points by skipping continuation bytes, whose top two bits are 10. For "é",
// bytes C3 A9, C3 counts and A9 does not, giving 1. The length limits therefore treat a 60-letter
// name in a two-byte script as 60, not 120.
std::size_t points(std::string_view text) {
    std::size_t count = 0;
    for (const unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

// Blank text becomes JSON null, so a field holding only spaces is sent as empty rather than as
// spaces.
Json textOrNull(std::string_view text) {
    const std::string value = trimmed(text);
    return value.empty() ? Json() : Json(value);
}

}  // namespace

std::optional<Json> typedNumber(std::string_view text) {
    const std::string value = trimmed(text);
    if (value.empty()) return std::nullopt;
    // The spelling picks the type: "12" goes as the integer 12, "12.5" and "1e3" as decimals. Text
    // without a point or exponent that fails as an integer is not tried again as a decimal.
    if (value.find_first_of(".eE") == std::string::npos) {
        if (const std::optional<std::int64_t> whole = parseIntegerText(value)) return Json(*whole);
        return std::nullopt;
    }
    if (const std::optional<double> decimal = parseDecimalText(value)) return Json(*decimal);
    return std::nullopt;
}

UserCheck checkName(std::string_view text) {
    const std::string value = trimmed(text);
    if (value.empty()) return UserCheck::nameEmpty;
    return points(value) > 60 ? UserCheck::nameLong : UserCheck::none;
}

UserCheck checkUsername(std::string_view text) { return points(trimmed(text)) > 60 ? UserCheck::usernameLong : UserCheck::none; }

UserCheck checkMobile(std::string_view text) { return points(trimmed(text)) > 40 ? UserCheck::mobileLong : UserCheck::none; }

UserCheck checkPassword(std::string_view text, bool editing) {
    // Counted as typed: blanks are characters of a password.
    const std::size_t length = points(text);
    // No text on an existing user means the password stays, and payload then leaves the key out.
    if (editing && length == 0) return UserCheck::none;
    return length < 6 ? UserCheck::passwordShort : UserCheck::none;
}

UserCheck checkAmountLimit(std::string_view text) {
    const std::string value = trimmed(text);
    if (value.empty()) return UserCheck::none;
    const std::optional<double> number = parseDecimalText(value);
    if (!number) return UserCheck::invalid;
    return *number < 0 ? UserCheck::negative : UserCheck::none;
}

UserCheck checkDiscountLimit(std::string_view text) {
    const std::string value = trimmed(text);
    if (value.empty()) return UserCheck::none;
    const std::optional<double> number = parseDecimalText(value);
    if (!number) return UserCheck::invalid;
    // Both ends pass: 0 and 100 are accepted, 100.5 and -1 are not.
    return *number < 0 || *number > 100 ? UserCheck::outOfRange : UserCheck::none;
}

bool pinPasses(std::string_view text) {
    // Static, so the expression is compiled on the first call and reused. regex_match has to cover
    // the whole text: "12345" passes, "123" and "12 34" do not. Nothing is trimmed here.
    static const std::regex digits("^[0-9]{4,6}$");
    return std::regex_match(text.begin(), text.end(), digits);
}

bool IdSet::contains(std::int64_t id) const { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

void IdSet::set(std::int64_t id, bool on) {
    // An id already present is not added again, so the size of ids stays usable as the number of
    // selected entries.
    if (on && !contains(id)) ids.push_back(id);
    if (!on) std::erase(ids, id);
}

std::vector<std::int64_t> IdSet::sorted() const {
    std::vector<std::int64_t> out = ids;
    std::sort(out.begin(), out.end());
    return out;
}

// The password is left empty, since payload sends it for an existing user only once something is
// typed. Missing optional texts become empty strings, which payload turns back into null.
UserDraft UserDraft::of(const rest::SysUser &user) {
    UserDraft draft;
    draft.name = user.name;
    draft.username = user.username.value_or(std::string());
    draft.mobile = user.mobile.value_or(std::string());
    draft.allowedIps = user.allowedIps.value_or(std::string());
    draft.admin = user.isAdmin;
    draft.active = user.status;
    draft.hasPin = user.hasPin;
    if (user.role) draft.roleId = user.role->id;
    draft.branches.ids = user.scopes.branchIds;
    draft.warehouses.ids = user.scopes.warehouseIds;
    draft.cashAccounts.ids = user.scopes.cashAccountIds;
    draft.itemGroups.ids = user.scopes.itemGroupIds;
    draft.amountLimit = trimZeros(user.scopes.amountLimit);
    draft.allow = std::set<std::string>(user.permissionAllow.begin(), user.permissionAllow.end());
    draft.deny = std::set<std::string>(user.permissionDeny.begin(), user.permissionDeny.end());
    draft.effective = user.effectivePermissions;
    draft.posEnabled = user.posEnabled;
    // No stored limit shows as "0", the same value payload falls back to.
    draft.discountLimit = user.pos.discountLimit ? trimZeros(shortestDoubleText(*user.pos.discountLimit)) : std::string("0");
    draft.posPriceListId = user.pos.priceListId;
    draft.posCashAccountId = user.pos.cashAccountId;
    return draft;
}

KeyState UserDraft::stateOf(const std::string &key) const {
    // allow is looked up first, so a key present in both sets reads as allowed.
    if (allow.contains(key)) return KeyState::allow;
    if (deny.contains(key)) return KeyState::deny;
    return KeyState::inherit;
}

// Each step removes the key from the set it leaves, so a key never ends up in both sets through
// clicking. Inherit is the absence from both.
void UserDraft::cycle(const std::string &key) {
    switch (stateOf(key)) {
    case KeyState::inherit: allow.insert(key); break;
    case KeyState::allow:
        allow.erase(key);
        deny.insert(key);
        break;
    case KeyState::deny: deny.erase(key); break;
    }
}

void UserDraft::clearOverrides() {
    allow.clear();
    deny.clear();
}

std::pair<int, int> UserDraft::moduleCounts(const rest::PermissionModule &module) const {
    int allowed = 0;
    int denied = 0;
    for (const rest::PermissionResource &resource : module.resources) {
        for (const std::string &action : resource.actions) {
            // Keys are joined as module.resource.action, for example "users.users.update". The
            // editor builds its chip keys the same way, and both must match for the counts to
            // agree with the chips.
            const std::string key = module.key + "." + resource.key + "." + action;
            allowed += allow.contains(key);
            denied += deny.contains(key);
        }
    }
    return {allowed, denied};
}

Json UserDraft::payload(bool editing, bool withItemGroups) const {
    Json body = Json::object();
    body["name"] = trimmed(name);
    body["username"] = textOrNull(username);
    body["mobile"] = textOrNull(mobile);
    body["is_admin"] = admin;
    body["status"] = active;
    body["role_id"] = roleId ? Json(*roleId) : Json();
    body["allowed_ips"] = textOrNull(allowedIps);
    // std::set keeps its keys sorted.
    body["permission_overrides"] = Json{{"allow", std::vector<std::string>(allow.begin(), allow.end())},
                                        {"deny", std::vector<std::string>(deny.begin(), deny.end())}};
    Json scopes = Json::object();
    scopes["branch_ids"] = branches.sorted();
    scopes["warehouse_ids"] = warehouses.sorted();
    scopes["cash_account_ids"] = cashAccounts.sorted();
    // Left out altogether when the groups were not loaded. An empty list would instead state that
    // no group is selected.
    if (withItemGroups) scopes["item_group_ids"] = itemGroups.sorted();
    scopes["amount_limit"] = typedNumber(amountLimit).value_or(Json());
    body["scopes"] = scopes;
    body["pos_enabled"] = posEnabled;
    // With the point of sale off, the limit goes as 0 and the two ids below as null, though the
    // draft keeps its own values.
    body["pos_discount_limit"] = posEnabled ? typedNumber(discountLimit).value_or(Json(0)) : Json(0);
    body["pos_price_list_id"] = posEnabled && posPriceListId ? Json(*posPriceListId) : Json();
    body["pos_cash_account_id"] = posEnabled && posCashAccountId ? Json(*posCashAccountId) : Json();
    // A new user's body carries the password even when it is empty.
    if (!editing || !password.empty()) body["password"] = password;
    return body;
}

}  // namespace kelu::features::users

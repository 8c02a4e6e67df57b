// UserDraft: what the user form holds, as typed, and the user body it sends: every key there
// (null where empty), the permission overrides and the scope ids sorted, the point-of-sale
// values only while the point of sale is on, and the password only when it is to change. The
// checks of the typed values, the three states a permission key cycles through, and a module's
// count of overrides. Qt-free.
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kelu {

namespace rest {
struct PermissionModule;
struct SysUser;
}  // namespace rest

namespace features::users {

// A number typed into the form: a text without a point goes as an integer, one with a point as
// a decimal ("10.0" stays 10.0); none when it is no number.
std::optional<Json> typedNumber(std::string_view text);

// The checks, each empty when the value passes, else the failure it names.
enum class UserCheck { none, nameEmpty, nameLong, usernameLong, mobileLong, passwordShort, invalid, negative, outOfRange };
UserCheck checkName(std::string_view text);
UserCheck checkUsername(std::string_view text);
UserCheck checkMobile(std::string_view text);
// A new user needs six characters; an existing one none (no change) or six.
UserCheck checkPassword(std::string_view text, bool editing);
UserCheck checkAmountLimit(std::string_view text);
UserCheck checkDiscountLimit(std::string_view text);
// Four to six Latin digits and nothing else.
bool pinPasses(std::string_view text);

enum class KeyState { inherit, allow, deny };

// A set that keeps the order ids were added in.
struct IdSet {
    std::vector<std::int64_t> ids;
    bool contains(std::int64_t id) const;
    void set(std::int64_t id, bool on);
    bool empty() const { return ids.empty(); }
    std::vector<std::int64_t> sorted() const;
};

struct UserDraft {
    std::string name, username, mobile, password, allowedIps, amountLimit;
    std::string discountLimit = "0";
    bool admin = false;
    bool active = true;
    std::optional<std::int64_t> roleId;
    IdSet branches, warehouses, cashAccounts, itemGroups;
    std::set<std::string> allow, deny;
    std::vector<std::string> effective;
    bool posEnabled = false;
    bool hasPin = false;
    std::optional<std::int64_t> posPriceListId, posCashAccountId;

    static UserDraft of(const rest::SysUser &user);

    KeyState stateOf(const std::string &key) const;
    // inherit -> allow -> deny -> inherit.
    void cycle(const std::string &key);
    int overrideCount() const { return static_cast<int>(allow.size() + deny.size()); }
    void clearOverrides();
    // The allowed and denied keys among a module's.
    std::pair<int, int> moduleCounts(const rest::PermissionModule &module) const;

    // withItemGroups: the item groups were loaded (else their ids are left out).
    Json payload(bool editing, bool withItemGroups) const;
};

}  // namespace features::users

}  // namespace kelu

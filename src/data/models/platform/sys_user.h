// A system user of the tenant with its role, scopes, permission overrides and POS rights, and
// the short form of a user in the users lookup.
#pragma once

#include "core/session/user_scopes.h"
#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

namespace rest {

// The role inside a user.
struct RoleRef {
    std::int64_t id = 0;
    std::string name;

    static RoleRef fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const RoleRef &) const = default;
};

// The user's rights at the POS (the "pos" object of a user).
struct CashierProfile {
    // Highest discount in percent given without approval.
    std::optional<double> discountLimit;
    // None: the tenant's default price list.
    std::optional<std::int64_t> priceListId;
    // The cash account the user's shift opens on; none: the default one.
    std::optional<std::int64_t> cashAccountId;
    bool canReturn = true;
    // May issue receipt vouchers.
    bool canReceipt = true;
    bool canEditPrice = false;
    bool canCancel = false;
    // May define items from the POS.
    bool canDefineProduct = false;

    static CashierProfile fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const CashierProfile &) const = default;
};

struct SysUser {
    // Also the user's staff id on restaurant devices.
    std::int64_t id = 0;
    std::string name;
    std::optional<std::string> username;
    std::optional<std::string> mobile;
    // The user is active.
    bool status = true;
    bool isAdmin = false;
    bool isSuperAdmin = false;
    bool posEnabled = false;
    std::optional<RoleRef> role;
    // The last sign-in, as the server's text.
    std::optional<std::string> lastLogin;
    // Permission keys granted beyond the role, and denied although the role grants them.
    std::vector<std::string> permissionAllow;
    std::vector<std::string> permissionDeny;
    UserScopes scopes;
    // The addresses the user may work from, as one text; none allows any.
    std::optional<std::string> allowedIps;
    CashierProfile pos;
    // The permission keys after role and overrides.
    std::vector<std::string> effectivePermissions;
    // A restaurant staff PIN is set.
    bool hasPin = false;

    static SysUser fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const SysUser &) const = default;
};

// One user of the users lookup.
struct UserRef {
    std::int64_t id = 0;
    std::string name;

    static UserRef fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const UserRef &) const = default;
};

}  // namespace rest

}  // namespace kelu

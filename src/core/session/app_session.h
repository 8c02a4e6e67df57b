// The signed-in user's session as the tenant's server describes it: the user, the account's
// modules (services and features), the user's permissions, the store's summary, the user's data
// scopes and the account's simple mode. An immutable value, read from the login and refresh
// replies and from its stored copy by the same fromJson. Qt-free.
#pragma once

#include "core/session/app_user.h"
#include "core/session/store_summary.h"
#include "core/session/user_scopes.h"
#include "base/json/json_utils.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kelu {

struct AppSession {
    AppUser user;
    std::vector<std::string> services;         // "pos", "customers", ...; order as received
    std::map<std::string, bool> permissions;   // "treasury.vouchers.create" -> granted
    std::map<std::string, bool> features;      // "restaurant", "inventory", ...
    StoreSummary settings;
    UserScopes scopes;
    bool simpleMode = false;
    std::string businessType = "retail";
    std::map<std::string, bool> uiFeatures;    // shown advanced parts in simple mode

    // Lenient: never fails on missing or mistyped keys.
    static AppSession fromJson(const Json &json);
    // The stored form; reading it back gives the same session except the item group ids.
    Json toJson() const;

    // Exact, case-sensitive lookup of the whole key; no wildcard, no administrator shortcut.
    bool can(std::string_view permission) const;
    bool hasFeature(std::string_view feature) const;
    bool hasService(std::string_view service) const;
    // True outside simple mode; in simple mode the key's value in uiFeatures.
    bool showsAdvanced(std::string_view key) const;
    bool canPos() const;
    // The "restaurant" feature, the "pos" service, and an administrator or a granted
    // "restaurant." permission.
    bool canRestaurant() const;
    // canRestaurant for a business type other than "retail".
    bool opensRestaurant() const;

    bool operator==(const AppSession &) const = default;
};

}  // namespace kelu

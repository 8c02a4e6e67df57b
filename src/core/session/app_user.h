// The signed-in user as the tenant's server describes it. Qt-free.
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

struct AppUser {
    std::int64_t id = 0;
    std::string name;
    std::string username;
    std::optional<std::string> mobile;
    std::int64_t type = 0;
    bool isAdmin = false;
    bool isSuperAdmin = false;
    bool posEnabled = false;
    std::optional<std::int64_t> cashboxAccountId;
    std::optional<std::int64_t> defaultWarehouseId;
    bool isSupplier = false;
    // Display name of an administrator's group, shown as the user's role.
    std::optional<std::string> adminGroup;

    // Lenient: missing or mistyped values take the defaults above.
    static AppUser fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const AppUser &) const = default;
};

}  // namespace kelu

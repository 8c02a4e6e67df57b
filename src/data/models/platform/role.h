// A role of the tenant's users.
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

namespace rest {

struct Role {
    std::int64_t id = 0;
    std::string name;
    std::optional<std::string> description;
    // Number of users holding the role.
    std::int64_t usersCount = 0;

    static Role fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const Role &) const = default;
};

}  // namespace rest

}  // namespace kelu

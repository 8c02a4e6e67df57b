// A branch of the tenant.
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

namespace rest {

struct Branch {
    std::int64_t id = 0;
    std::string code;
    std::string name;
    std::optional<std::string> address;
    std::optional<std::string> phone;
    std::optional<std::string> taxNumber;
    std::string currency = "ILS";
    // The branch new documents get by default.
    bool isDefault = false;
    bool isActive = true;

    static Branch fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const Branch &) const = default;
};

}  // namespace rest

}  // namespace kelu

// A party as a picker hands it out: read from the items of the lookup, or taken from a Party.
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

namespace rest {

struct PartyRef {
    std::int64_t id = 0;
    std::string name;
    std::optional<std::string> code;
    std::optional<std::string> mobile;
    std::string currency = "ILS";
    double creditLimit = 0;
    // "allow", "warn" or "block".
    std::string creditPolicy = "allow";
    std::optional<std::int64_t> priceListId;
    // Any of "customer", "supplier", "salesman".
    std::vector<std::string> roles;

    static PartyRef fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const PartyRef &) const = default;
};

}  // namespace rest

}  // namespace kelu

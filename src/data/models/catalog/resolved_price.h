// The answer to a price resolution: the unit price of an item for a unit, quantity and party.
#pragma once

#include "base/json/json_utils.h"

#include <string>

namespace kelu {

namespace rest {

struct ResolvedPrice {
    double price = 0;
    std::string currency = "ILS";

    static ResolvedPrice fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const ResolvedPrice &) const = default;
};

}  // namespace rest

}  // namespace kelu

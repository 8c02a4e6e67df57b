// A unit of measure of the catalog (also the base unit of an item).
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <string>

namespace kelu {

namespace rest {

struct Unit {
    std::int64_t id = 0;
    std::string code;
    std::string name;
    // Decimal places allowed in quantities of this unit.
    std::int64_t decimalPlaces = 2;

    static Unit fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const Unit &) const = default;
};

}  // namespace rest

}  // namespace kelu

// A price list of the catalog.
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

namespace rest {

struct PriceList {
    std::int64_t id = 0;
    std::string name;
    std::string currency = "ILS";
    bool taxInclusive = false;
    // "sales" or "purchase".
    std::string type = "sales";
    // The list this one derives its prices from; none for an independent list.
    std::optional<std::int64_t> parentId;
    std::optional<double> parentAdjustmentPercent;
    std::optional<double> maxDiscountPercent;
    bool isDefault = false;
    bool isActive = true;
    std::optional<std::int64_t> itemsCount;

    static PriceList fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const PriceList &) const = default;
};

}  // namespace rest

}  // namespace kelu

// One item's row in a page of a price list.
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

namespace rest {

struct PriceListItem {
    std::int64_t itemId = 0;
    std::optional<std::string> sku;
    std::optional<std::string> itemName;
    // The quantity from which the price applies.
    double minQty = 1;
    // The list's own price; none when the item has none in this list.
    std::optional<double> price;
    bool hasVariants = false;
    bool isVariant = false;
    // The price that applies through the parent list when the list has no own price.
    std::optional<double> inheritedPrice;

    static PriceListItem fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const PriceListItem &) const = default;
};

}  // namespace rest

}  // namespace kelu

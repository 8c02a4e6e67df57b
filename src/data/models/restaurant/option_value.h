// One choice of a restaurant option group or option template (an editor model).
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

namespace rest {

struct OptionValue {
    // None for a value not yet stored.
    std::optional<std::int64_t> id;
    std::string label;
    // Added to the item's price when chosen.
    double priceDelta = 0;
    // An item linked to the value as a component, and its quantity; no screen edits them, they
    // are carried through so that a save keeps them.
    std::optional<std::int64_t> componentItemId;
    std::optional<double> componentQty;
    bool isActive = true;

    static OptionValue fromJson(const Json &json);
    // "id" (only when stored), "label" (trimmed), "price_delta", "component_item_id",
    // "component_qty" (null without a component item, else the quantity or 1), "is_active".
    Json toJson() const;
    OptionValue copy() const { return *this; }

    // A label that is not blank and a price delta that is a number at or above 0.
    bool isValid() const;

    bool operator==(const OptionValue &) const = default;
};

}  // namespace rest

}  // namespace kelu

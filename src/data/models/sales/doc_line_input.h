// One line of a sales or purchase document as its form sends it. Sales lines carry their
// numbers as JSON numbers, purchase lines as decimal texts; the server takes both.
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>

namespace kelu {

namespace rest {

struct DocLineInput {
    std::int64_t itemId = 0;
    double qty = 0;
    std::optional<std::int64_t> itemUnitId;
    // Sales lines only.
    std::optional<double> unitPrice;
    // Purchase lines only.
    std::optional<double> unitCost;
    double discountPercent = 0;
    std::optional<double> discountAmount;
    // The invoice line that a return line returns.
    std::optional<std::int64_t> originLineId;

    // "item_id", "qty", "item_unit_id"?, "unit_price"?, "discount_percent",
    // "discount_amount"?, "origin_line_id"?; every number as a JSON number.
    Json toSalesJson() const;
    // "item_id", "qty" (at most 6 decimals), "item_unit_id"?, "unit_cost"?, "discount_percent",
    // "discount_amount"? (at most 4 decimals), "origin_line_id"?; quantities and amounts as
    // decimal texts, ids as numbers.
    Json toPurchaseJson() const;

    bool operator==(const DocLineInput &) const = default;
};

}  // namespace rest

}  // namespace kelu

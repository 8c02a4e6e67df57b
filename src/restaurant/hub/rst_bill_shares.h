// Each bill line's share of the bill's grand total: the grand total split over the lines in
// proportion to their amounts after item discounts, in cents, the last positive line taking
// what rounding left over; 0 for a line that is not positive.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace kelu {

struct RstBillLine {
    std::string itemUuid;
    double net = 0; // (unit price + options) × quantity, less the item discount
};

// A map from item uuid to share.
nlohmann::ordered_json rstBillShares(double grandTotal, const std::vector<RstBillLine> &lines);

}  // namespace kelu

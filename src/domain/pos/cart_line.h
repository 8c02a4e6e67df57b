// One line of the POS cart. Its JSON is the form in which held carts keep their lines; its API
// item is the line as a sale's item list carries it. Qt-free.
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

struct CartLine {
    std::string productId;
    std::string name;  // the display name when the line was made
    std::optional<double> minPrice;
    std::optional<std::string> thumbnail;
    double taxRate = 0;
    std::optional<std::int64_t> itemUnitId;  // none: the base unit
    std::optional<std::string> unitName;
    bool priceEdited = false;
    double price = 0;
    double qty = 1;
    double discountValue = 0;
    // Wins over the amount when above 0.
    double discountPercent = 0;

    // Reads what toJson wrote; a missing key takes its default (quantity 1).
    static CartLine fromJson(const Json &json);
    Json toJson() const;
    Json toApiItem() const;

    // "<product id>#<unit id>" (0 for the base unit): one line per product and unit.
    std::string key() const;
    // The percent of the line's value when above 0, else the amount; within 0..qty × price.
    double effectiveDiscount() const;
    // qty × price − effectiveDiscount, at least 0.
    double lineTotal() const;
};

}  // namespace kelu

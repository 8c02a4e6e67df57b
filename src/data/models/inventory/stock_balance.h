// Stock on hand: one item in one warehouse (the stock list), and one warehouse's share of an
// item's stock. Quantities are in the item's base unit.
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <string>

namespace kelu {

namespace rest {

struct StockBalance {
    std::int64_t itemId = 0;
    std::string sku;
    std::string name;
    // The warehouse's name.
    std::string warehouse;
    std::string warehouseCode;
    double qty = 0;
    double avgCost = 0;
    double totalValue = 0;

    static StockBalance fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const StockBalance &) const = default;
};

struct ItemWarehouseStock {
    // The warehouse's code and name.
    std::string code;
    std::string name;
    double qty = 0;
    double totalValue = 0;

    static ItemWarehouseStock fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const ItemWarehouseStock &) const = default;
};

}  // namespace rest

}  // namespace kelu

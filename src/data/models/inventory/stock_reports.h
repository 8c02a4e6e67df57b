// The inventory reports: stock valuation against the ledger, and the items under their minimum.
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelu {

namespace rest {

struct ValuationRow {
    std::int64_t itemId = 0;
    std::string name;
    // The warehouse's name.
    std::string warehouse;
    double qty = 0;
    double avgCost = 0;
    double totalValue = 0;

    static ValuationRow fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const ValuationRow &) const = default;
};

struct StockValuation {
    std::vector<ValuationRow> rows;
    double stockValue = 0;
    double ledgerValue = 0;
    // The gap between the stock's value and the ledger's.
    double difference = 0;

    static StockValuation fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const StockValuation &) const = default;
};

// An item under its minimum stock.
struct BelowMinRow {
    std::int64_t itemId = 0;
    std::string sku;
    std::string name;
    double qty = 0;
    double minQty = 0;

    static BelowMinRow fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const BelowMinRow &) const = default;
};

}  // namespace rest

}  // namespace kelu

// A stock count of one warehouse, with its lines.
#pragma once

#include "base/json/json_utils.h"
#include "data/models/doc_record.h"

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

namespace rest {

struct StockCountLine {
    std::int64_t id = 0;
    std::int64_t itemId = 0;
    std::optional<std::string> itemName;
    double systemQty = 0;
    // None while the item is not counted.
    std::optional<double> countedQty;
    // Counted minus system quantity.
    double diffQty = 0;
    // Unit cost that values the difference.
    double unitCost = 0;

    static StockCountLine fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const StockCountLine &) const = default;
};

struct StockCountDoc : DocRecord {
    std::optional<std::int64_t> warehouseId;
    // When the system quantities were frozen; none before.
    std::optional<QDateTime> frozenAt;
    // Set in list replies, which carry no lines.
    std::optional<std::int64_t> linesCount;
    std::vector<StockCountLine> lines;

    static StockCountDoc fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const StockCountDoc &) const = default;
};

}  // namespace rest

}  // namespace kelu

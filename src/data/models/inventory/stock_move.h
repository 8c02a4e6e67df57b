// One stock movement of one item, in the item's base unit.
#pragma once

#include "base/json/json_utils.h"

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

namespace rest {

struct StockMove {
    std::int64_t id = 0;
    std::optional<QDateTime> moveDate;
    double qty = 0;
    double unitCost = 0;
    double balanceQtyAfter = 0;
    // "sale", "sale_return", "purchase", "purchase_return", "transfer_in", "transfer_out",
    // "adjustment", "count" or "opening".
    std::string kind;
    // The document that caused the movement.
    std::optional<std::string> sourceType;
    std::optional<std::int64_t> sourceId;

    static StockMove fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const StockMove &) const = default;
};

}  // namespace rest

}  // namespace kelu

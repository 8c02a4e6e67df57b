// An internal stock transfer between two warehouses, with its lines.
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

struct StockDocLine {
    // The line id a receipt names as "line_id".
    std::int64_t id = 0;
    std::int64_t itemId = 0;
    // Unit of the entered quantity; none for the base unit.
    std::optional<std::int64_t> itemUnitId;
    double qty = 0;
    double qtyBase = 0;
    double receivedQtyBase = 0;
    std::optional<std::string> notes;

    static StockDocLine fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const StockDocLine &) const = default;
};

struct StockTransferDoc : DocRecord {
    std::optional<std::int64_t> fromWarehouseId;
    std::optional<std::int64_t> toWarehouseId;
    // Posted goods are on the way and not yet fully received.
    bool inTransit = false;
    std::optional<QDateTime> receivedAt;
    std::optional<std::string> notes;
    std::optional<QDateTime> postedAt;
    std::optional<std::string> cancelReason;
    std::vector<StockDocLine> lines;

    static StockTransferDoc fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const StockTransferDoc &) const = default;
};

}  // namespace rest

}  // namespace kelu

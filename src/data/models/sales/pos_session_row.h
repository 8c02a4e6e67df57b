// A POS session (cash shift) as the back office lists it.
#pragma once

#include "base/json/json_utils.h"

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

namespace rest {

// Holds one cash shift as plain values, with JSON conversions and member-wise equality.
struct PosSessionRow {
    std::int64_t id = 0;
    std::optional<std::int64_t> deviceId;
    std::optional<std::int64_t> cashierId;
    std::optional<std::int64_t> warehouseId;
    std::optional<std::int64_t> cashAccountId;
    std::optional<QDateTime> openedAt;
    std::optional<QDateTime> closedAt;
    double openingFloat = 0;
    double expectedCash = 0;
    // None is distinct from a count of 0, so test for a value before using it.
    std::optional<double> countedCash;
    std::optional<double> difference;
    std::string status = "open";
    std::int64_t invoicesCount = 0;
    double salesTotal = 0;

    static PosSessionRow fromJson(const Json &json);
    Json toJson() const;

    // Goes by the status text alone: a row with a closing time still counts as open while its
    // status is "open", and so does a default-built row.
    bool isOpen() const { return status == "open"; }

    bool operator==(const PosSessionRow &) const = default;
};

}  // namespace rest

}  // namespace kelu

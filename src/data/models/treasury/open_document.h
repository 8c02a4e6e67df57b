// A document with an amount still open, which a voucher can settle.
#pragma once

#include "base/json/json_utils.h"

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

namespace rest {

struct OpenDocument {
    // Sent back as the "target_type" of a settlement.
    std::string targetType;
    std::int64_t targetId = 0;
    std::string number;
    std::optional<QDateTime> documentDate;
    std::optional<QDateTime> dueDate;
    std::string currency = "ILS";
    double grandTotal = 0;
    // The amount still open.
    double remaining = 0;

    static OpenDocument fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const OpenDocument &) const = default;
};

}  // namespace rest

}  // namespace kelu

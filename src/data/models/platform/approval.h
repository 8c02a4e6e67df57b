// A request that waits for a manager's decision because it went over a limit.
#pragma once

#include "base/json/json_utils.h"

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

namespace rest {

struct Approval {
    std::int64_t id = 0;
    // The document held back: "sales_invoice", "payment" or "receipt".
    std::string documentType;
    std::int64_t documentId = 0;
    std::optional<std::string> documentNumber;
    // Why approval is needed ("credit_limit", "discount_limit" ...).
    std::string reason;
    double amount = 0;
    std::optional<std::string> note;
    std::optional<std::string> requestedByName;
    // "pending", "approved" or "rejected".
    std::string status = "pending";
    std::optional<QDateTime> createdAt;

    static Approval fromJson(const Json &json);
    Json toJson() const;

    bool isPending() const { return status == "pending"; }
    // The reason in words; the reason itself when it has none.
    std::string reasonLabel() const;

    bool operator==(const Approval &) const = default;
};

}  // namespace rest

}  // namespace kelu

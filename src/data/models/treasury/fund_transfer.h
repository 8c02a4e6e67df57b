// A transfer of money between two cash accounts.
#pragma once

#include "base/json/json_utils.h"

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

namespace rest {

struct FundTransfer {
    std::int64_t id = 0;
    std::string number;
    // "draft", "posted", "cancelled" or "closed".
    std::string status = "draft";
    std::optional<QDateTime> documentDate;
    std::optional<std::int64_t> fromCashAccountId;
    std::optional<std::int64_t> toCashAccountId;
    // Currency of the amount taken from the source account.
    std::string currency = "ILS";
    double amount = 0;
    // The target account's currency and the amount it receives, when they differ.
    std::optional<std::string> toCurrency;
    std::optional<double> toAmount;
    double feeAmount = 0;
    std::optional<std::string> notes;

    static FundTransfer fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const FundTransfer &) const = default;
};

}  // namespace rest

}  // namespace kelu

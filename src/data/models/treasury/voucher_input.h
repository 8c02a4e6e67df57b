// What the voucher form sends: payment lines (a cheque line with its cheque) and settlements
// against open documents. Amounts go out as decimal texts with at most 6 decimals.
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

namespace rest {

struct ChequeInput {
    std::string number;
    // "yyyy-MM-dd"
    std::string dueDate;
    std::string bankName;
    std::optional<std::string> drawerName;

    // "number", "due_date", "bank_name" when not empty, "drawer_name" when set and not empty.
    Json toJson() const;

    bool operator==(const ChequeInput &) const = default;
};

struct VoucherLineInput {
    // "cash", "card", "cheque", "transfer" or "wallet".
    std::string method;
    double amount = 0;
    std::optional<std::int64_t> cashAccountId;
    std::optional<std::string> reference;
    std::optional<ChequeInput> cheque;

    bool isCheque() const { return method == "cheque"; }

    // "method", "amount" (decimal text), "cash_account_id" when set and the line is no cheque
    // line, "reference" when not empty, "cheque" when set.
    Json toJson() const;

    bool operator==(const VoucherLineInput &) const = default;
};

struct SettlementInput {
    std::string targetType;
    std::int64_t targetId = 0;
    std::optional<double> amount;

    // "target_type", "target_id", "amount" (decimal text) when set.
    Json toJson() const;

    bool operator==(const SettlementInput &) const = default;
};

}  // namespace rest

}  // namespace kelu

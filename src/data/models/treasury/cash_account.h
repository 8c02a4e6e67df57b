// A cash account: a cash box, a bank account, a card clearing account or a wallet.
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

namespace rest {

struct CashAccount {
    std::int64_t id = 0;
    std::string name;
    std::optional<std::string> code;
    // "cashbox", "bank", "card_clearing" or "wallet".
    std::string type = "cashbox";
    std::string currency = "ILS";
    std::optional<std::string> bankName;
    std::optional<std::string> iban;
    std::optional<std::string> accountNumber;
    // The payment methods for which this account is the default.
    std::vector<std::string> isDefaultFor;
    // Inactive accounts are listed only on request.
    bool isActive = true;

    static CashAccount fromJson(const Json &json);
    Json toJson() const;

    bool isBank() const { return type == "bank"; }

    bool operator==(const CashAccount &) const = default;
};

}  // namespace rest

}  // namespace kelu

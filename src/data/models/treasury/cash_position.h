// The cash position report: the balance of every cash account and the cheques open.
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

namespace rest {

struct CashPositionRow {
    // The cash account.
    std::int64_t id = 0;
    std::string name;
    std::optional<std::string> code;
    // As in CashAccount.
    std::string type = "cashbox";
    std::string currency = "ILS";
    // In the account's currency, and in the base currency.
    double balance = 0;
    double balanceBase = 0;

    static CashPositionRow fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const CashPositionRow &) const = default;
};

struct CashPosition {
    std::vector<CashPositionRow> accounts;
    // Base currency: all accounts, received cheques in hand, issued cheques not yet presented.
    double totalBase = 0;
    double chequesInHandBase = 0;
    double chequesIssuedOpenBase = 0;

    static CashPosition fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const CashPosition &) const = default;
};

}  // namespace rest

}  // namespace kelu

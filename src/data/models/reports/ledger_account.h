// An account of the chart of accounts.
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

namespace rest {

struct LedgerAccount {
    std::int64_t id = 0;
    std::string code;
    std::string name;
    // None for a root account.
    std::optional<std::int64_t> parentId;
    // "asset", "liability", "equity", "revenue" or "expense".
    std::string type;
    // "cash", "bank", "receivable", "payable", "inventory" ...
    std::optional<std::string> subtype;
    // A grouping account that holds sub-accounts.
    bool isHeader = false;
    std::optional<std::string> currency;
    // The role of the parties whose balances the account holds.
    std::optional<std::string> partyRole;
    // Set on the accounts the system itself uses.
    std::optional<std::string> systemKey;
    // Order among siblings.
    std::int64_t sort = 0;
    bool isActive = true;
    // Normal balance side, "debit" or "credit".
    std::string nature = "debit";
    // Present when the chart was asked with balances.
    std::optional<double> balance;

    static LedgerAccount fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const LedgerAccount &) const = default;
};

}  // namespace rest

}  // namespace kelu

// One line of an opening-balance posting, as the opening-balances form sends it.
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

namespace rest {

struct OpeningBalanceRow {
    std::int64_t accountId = 0;
    // Signed: a debit is positive, a credit negative.
    double amount = 0;
    // The account's currency.
    std::optional<std::string> currency;
    // Needed on receivable and payable accounts, so that the party's statement can be built.
    std::optional<std::int64_t> partyId;

    // "account_id", "amount", then "currency" when present and not empty, "party_id" when
    // present.
    Json toJson() const;

    bool operator==(const OpeningBalanceRow &) const = default;
};

}  // namespace rest

}  // namespace kelu

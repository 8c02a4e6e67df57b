// The trial balance: one raw row per account line and the totals.
#pragma once

#include "base/json/json_utils.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelu {

namespace rest {

struct TrialBalance {
    // One raw object per account line; the balances screen names the keys it reads.
    std::vector<Json> rows;
    // Every total but "balanced", in the reply's order.
    std::vector<std::pair<std::string, double>> totals;
    // Debit and credit totals agree, as the server says; none when the reply does not say.
    std::optional<bool> balanced;

    static TrialBalance fromJson(const Json &json);
    // "rows", then "totals" with "balanced" (when known) after the other totals.
    Json toJson() const;

    // A total by name; 0 when there is none.
    double total(const std::string &name) const;

    bool operator==(const TrialBalance &) const = default;
};

}  // namespace rest

}  // namespace kelu

// The money of one cash shift as the server reports it; every amount 0 when absent.
#pragma once

#include "base/json/json_utils.h"

namespace kelu {

namespace rest {

struct ShiftSummary {
    double openingFloat = 0;
    double cashReceipts = 0;
    double cardReceipts = 0;
    double otherReceipts = 0;
    double returnsTotal = 0;
    double expectedCash = 0;

    static ShiftSummary fromJson(const Json &json);
};

}  // namespace rest

}  // namespace kelu

#include "data/models/pos/shift_summary.h"

#include "data/models/pos/shift_readers.h"

namespace rest {

ShiftSummary ShiftSummary::fromJson(const Json &json) {
    ShiftSummary summary;
    summary.openingFloat = shiftReal(jsonField(json, "opening_float"));
    summary.cashReceipts = shiftReal(jsonField(json, "cash_receipts"));
    summary.cardReceipts = shiftReal(jsonField(json, "card_receipts"));
    summary.otherReceipts = shiftReal(jsonField(json, "other_receipts"));
    summary.returnsTotal = shiftReal(jsonField(json, "returns_total"));
    summary.expectedCash = shiftReal(jsonField(json, "expected_cash"));
    return summary;
}

}  // namespace rest

/*
 * Reads the amounts of one cash shift, each through the lenient decimal reader.
 */
#include "data/models/pos/shift_summary.h"

#include "data/models/model_fields.h"
#include "data/models/pos/shift_readers.h"

namespace kelu {

namespace rest {

// The reader assigns the member in every case, so an unreadable amount becomes 0. The expected
// cash is taken as sent, not computed from the other amounts.
#define KELU_REST_SHIFT_SUMMARY_FIELDS(F)                   \
    F(openingFloat,  "opening_float", shift_fields::Real)   \
    F(cashReceipts,  "cash_receipts", shift_fields::Real)   \
    F(cardReceipts,  "card_receipts", shift_fields::Real)   \
    F(otherReceipts, "other_receipts", shift_fields::Real)  \
    F(returnsTotal,  "returns_total", shift_fields::Real)   \
    F(expectedCash,  "expected_cash", shift_fields::Real)

KELU_REST_FROM_JSON(ShiftSummary, KELU_REST_SHIFT_SUMMARY_FIELDS)

}  // namespace rest

}  // namespace kelu

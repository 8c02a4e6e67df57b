/*
 * Writes an opening-balance row as JSON for sending. Only the writer is generated, and the two
 * optional keys are left out rather than sent as null.
 */
#include "data/models/reports/opening_balance_row.h"

#include "data/models/model_fields.h"

namespace kelu {

namespace rest {

#define KELU_REST_OPENING_BALANCE_ROW_FIELDS(F) \
    F(accountId, "account_id")                  \
    F(amount,    "amount")                      \
    F(currency,  "currency", fields::OmitEmpty) \
    F(partyId,   "party_id", fields::OmitNone)

KELU_REST_TO_JSON(OpeningBalanceRow, KELU_REST_OPENING_BALANCE_ROW_FIELDS)

}  // namespace rest

}  // namespace kelu

/*
 * Maps a fund transfer to and from JSON through one member list, with the source side's currency
 * and amount and the target side's pair under separate keys.
 */
#include "data/models/treasury/fund_transfer.h"

#include "data/models/model_fields.h"
#include "core/utils/json_date.h"

namespace kelu {

namespace rest {

// toCurrency and toAmount may be unset, which is not the same as an amount of zero; nothing here
// fills them from currency and amount.
#define KELU_REST_FUND_TRANSFER_FIELDS(F)         \
    F(id,                "id")                    \
    F(number,            "number")                \
    F(status,            "status")                \
    F(documentDate,      "document_date")         \
    F(fromCashAccountId, "from_cash_account_id")  \
    F(toCashAccountId,   "to_cash_account_id")    \
    F(currency,          "currency")              \
    F(amount,            "amount")                \
    F(toCurrency,        "to_currency")           \
    F(toAmount,          "to_amount")             \
    F(feeAmount,         "fee_amount")            \
    F(notes,             "notes")

KELU_REST_JSON(FundTransfer, KELU_REST_FUND_TRANSFER_FIELDS)

}  // namespace rest

}  // namespace kelu

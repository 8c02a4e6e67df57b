/*
 * Maps a voucher and its two kinds of child records to and from JSON. The payment lines and the
 * settlements each have a mapping of their own, and the voucher holds a list of each beside its
 * header members. Totals and the allocated and unallocated parts are carried as they come; nothing
 * here adds them up from the children.
 */
#include "data/models/treasury/voucher.h"

#include "data/models/model_fields.h"
#include "core/utils/json_date.h"

namespace kelu {

namespace rest {

// chequeId only refers to a cheque, while VoucherLineInput sends the cheque's own data under
// "cheque"; a line read here is therefore not in the form that a new line is sent in.
#define KELU_REST_VOUCHER_LINE_FIELDS(F) \
    F(id,            "id")               \
    F(method,        "method")           \
    F(cashAccountId, "cash_account_id")  \
    F(currency,      "currency")         \
    F(amount,        "amount")           \
    F(feeAmount,     "fee_amount")       \
    F(chequeId,      "cheque_id")        \
    F(reference,     "reference")

KELU_REST_JSON(VoucherLine, KELU_REST_VOUCHER_LINE_FIELDS)

#define KELU_REST_VOUCHER_SETTLEMENT_FIELDS(F) \
    F(id,         "id")           \
    F(targetType, "target_type")  \
    F(targetId,   "target_id")    \
    F(amount,     "amount")

KELU_REST_JSON(VoucherSettlement, KELU_REST_VOUCHER_SETTLEMENT_FIELDS)

#define KELU_REST_VOUCHER_FIELDS(F)         \
    F(id,              "id")                \
    F(number,          "number")            \
    F(status,          "status")            \
    F(documentDate,    "document_date")     \
    F(partyName,       "party_name")        \
    F(purpose,         "purpose")           \
    F(currency,        "currency")          \
    F(exchangeRate,    "exchange_rate")     \
    F(total,           "total")             \
    F(totalBase,       "total_base")        \
    F(allocatedBase,   "allocated_base")    \
    F(unallocatedBase, "unallocated_base")  \
    F(reference,       "reference")         \
    F(notes,           "notes")             \
    F(cancelReason,    "cancel_reason")     \
    F(lines,           "lines")             \
    F(settlements,     "settlements")

KELU_REST_JSON(Voucher, KELU_REST_VOUCHER_FIELDS)

}  // namespace rest

}  // namespace kelu

/*
 * Builds the JSON of the payment lines and settlements a voucher form sends; these inputs are only
 * written, never read back. A line nests its cheque, and its method decides whether its cash
 * account goes out.
 */
#include "data/models/treasury/voucher_input.h"

#include "data/models/model_fields.h"

namespace kelu {

namespace rest {

namespace {

// The cash account of a line that is no cheque line; a cheque line never sends one.
struct CashAccountUnlessCheque {
    // Takes the whole line as well, because the id alone cannot tell whether it may be sent.
    static void write(Json &object, const char *key, const std::optional<std::int64_t> &id,
                      const VoucherLineInput &line) {
        // With id 5, a "card" line gets "cash_account_id": 5 and a "cheque" line gets no such key;
        // an unset id adds no null.
        if (id && !line.isCheque()) object[key] = *id;
    }
};

}  // namespace

// number and dueDate carry no omit rule, unlike the two names, so the caller must have filled
// them.
#define KELU_REST_CHEQUE_INPUT_FIELDS(F)          \
    F(number,     "number")                       \
    F(dueDate,    "due_date")                     \
    F(bankName,   "bank_name", fields::OmitEmpty) \
    F(drawerName, "drawer_name", fields::OmitEmpty)

KELU_REST_TO_JSON(ChequeInput, KELU_REST_CHEQUE_INPUT_FIELDS)

#define KELU_REST_VOUCHER_LINE_INPUT_FIELDS(F)                   \
    F(method,        "method")                                   \
    F(amount,        "amount", fields::QtyText)                  \
    F(cashAccountId, "cash_account_id", CashAccountUnlessCheque) \
    F(reference,     "reference", fields::OmitEmpty)             \
    F(cheque,        "cheque", fields::OmitNone)

KELU_REST_TO_JSON(VoucherLineInput, KELU_REST_VOUCHER_LINE_INPUT_FIELDS)

#define KELU_REST_SETTLEMENT_INPUT_FIELDS(F) \
    F(targetType, "target_type")             \
    F(targetId,   "target_id")               \
    F(amount,     "amount", fields::QtyText)

KELU_REST_TO_JSON(SettlementInput, KELU_REST_SETTLEMENT_INPUT_FIELDS)

}  // namespace rest

}  // namespace kelu

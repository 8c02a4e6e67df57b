/*
 * Maps the cash position report to and from JSON in two steps: the row's mapping stands on its
 * own, and the report holds a list of such rows beside its totals.
 */
#include "data/models/treasury/cash_position.h"

#include "data/models/model_fields.h"

namespace kelu {

namespace rest {

// Both balances are taken as sent: nothing here derives balanceBase from balance or checks the
// report's total against its rows.
#define KELU_REST_CASH_POSITION_ROW_FIELDS(F) \
    F(id,          "id")            \
    F(name,        "name")          \
    F(code,        "code")          \
    F(type,        "type")          \
    F(currency,    "currency")      \
    F(balance,     "balance")       \
    F(balanceBase, "balance_base")

KELU_REST_JSON(CashPositionRow, KELU_REST_CASH_POSITION_ROW_FIELDS)

#define KELU_REST_CASH_POSITION_FIELDS(F)                 \
    F(accounts,              "accounts")                  \
    F(totalBase,             "total_base")                \
    F(chequesInHandBase,     "cheques_in_hand_base")      \
    F(chequesIssuedOpenBase, "cheques_issued_open_base")

KELU_REST_JSON(CashPosition, KELU_REST_CASH_POSITION_FIELDS)

}  // namespace rest

}  // namespace kelu

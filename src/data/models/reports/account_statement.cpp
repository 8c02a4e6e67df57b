/*
 * Converts an account statement and its rows between JSON and the model structs, one field list
 * per struct serving both directions.
 */
#include "data/models/reports/account_statement.h"

#include "data/models/model_fields.h"
#include "core/utils/json_date.h"

namespace kelu {

namespace rest {

// The running balance is read as sent and not recomputed from debit and credit, so changing a
// row's amounts leaves the balances of that row and later ones as they were.
#define KELU_REST_STATEMENT_ROW_FIELDS(F) \
    F(date,        "date")          \
    F(number,      "number")        \
    F(kind,        "kind")          \
    F(description, "description")   \
    F(sourceType,  "source_type")   \
    F(partyName,   "party_name")    \
    F(currency,    "currency")      \
    F(debitBase,   "debit_base")    \
    F(creditBase,  "credit_base")   \
    F(runningBase, "running_base")

KELU_REST_JSON(StatementRow, KELU_REST_STATEMENT_ROW_FIELDS)

#define KELU_REST_ACCOUNT_STATEMENT_FIELDS(F) \
    F(account,     "account")       \
    F(from,        "from")          \
    F(to,          "to")            \
    F(openingBase, "opening_base")  \
    F(closingBase, "closing_base")  \
    F(nature,      "nature")        \
    F(rows,        "rows")

KELU_REST_JSON(AccountStatement, KELU_REST_ACCOUNT_STATEMENT_FIELDS)

}  // namespace rest

}  // namespace kelu

/*
 * Gives the two cheque structs their JSON form, the detailed one for cheques falling due and the
 * short one for action replies, each from its own member list.
 */
#include "data/models/treasury/cheque.h"

#include "data/models/model_fields.h"
#include "core/utils/json_date.h"

namespace kelu {

namespace rest {

// overdueDays comes from the JSON and is not counted from dueDate, so it does not grow while the
// object is kept.
#define KELU_REST_CHEQUE_DUE_FIELDS(F) \
    F(id,          "id")            \
    F(number,      "number")        \
    F(direction,   "direction")     \
    F(bankName,    "bank_name")     \
    F(drawerName,  "drawer_name")   \
    F(amount,      "amount")        \
    F(currency,    "currency")      \
    F(dueDate,     "due_date")      \
    F(status,      "status")        \
    F(overdueDays, "overdue_days")

KELU_REST_JSON(ChequeDue, KELU_REST_CHEQUE_DUE_FIELDS)

#define KELU_REST_CHEQUE_FIELDS(F) \
    F(id,       "id")        \
    F(currency, "currency")

KELU_REST_JSON(Cheque, KELU_REST_CHEQUE_FIELDS)

}  // namespace rest

}  // namespace kelu

/*
 * Binds the members of a cash account to their JSON keys in one list that serves reading and
 * writing alike, so the two directions cannot drift apart.
 */
#include "data/models/treasury/cash_account.h"

#include "data/models/model_fields.h"
#include "data/models/text_list.h"

namespace kelu {

namespace rest {

// A member left out here is neither read nor written, yet the defaulted operator== still compares
// it.
#define KELU_REST_CASH_ACCOUNT_FIELDS(F) \
    F(id,            "id")              \
    F(name,          "name")            \
    F(code,          "code")            \
    F(type,          "type")            \
    F(currency,      "currency")        \
    F(bankName,      "bank_name")       \
    F(iban,          "iban")            \
    F(accountNumber, "account_number")  \
    F(isDefaultFor,  "is_default_for")  \
    F(isActive,      "is_active")

KELU_REST_JSON(CashAccount, KELU_REST_CASH_ACCOUNT_FIELDS)

}  // namespace rest

}  // namespace kelu

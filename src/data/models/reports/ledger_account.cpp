/*
 * Converts a ledger account to and from JSON, with one list of members and keys behind both
 * directions. A member added to the struct but not to the list would still count in equality, yet
 * be lost in a round trip.
 */
#include "data/models/reports/ledger_account.h"

#include "data/models/model_fields.h"

namespace kelu {

namespace rest {

#define KELU_REST_LEDGER_ACCOUNT_FIELDS(F) \
    F(id,        "id")          \
    F(code,      "code")        \
    F(name,      "name")        \
    F(parentId,  "parent_id")   \
    F(type,      "type")        \
    F(subtype,   "subtype")     \
    F(isHeader,  "is_header")   \
    F(currency,  "currency")    \
    F(partyRole, "party_role")  \
    F(systemKey, "system_key")  \
    F(sort,      "sort")        \
    F(isActive,  "is_active")   \
    F(nature,    "nature")      \
    F(balance,   "balance")

KELU_REST_JSON(LedgerAccount, KELU_REST_LEDGER_ACCOUNT_FIELDS)

}  // namespace rest

}  // namespace kelu

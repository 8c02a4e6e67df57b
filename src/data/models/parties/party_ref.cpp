/*
 * Converts the short form of a party to and from JSON through one field list.
 */
#include "data/models/parties/party_ref.h"

#include "data/models/model_fields.h"
#include "data/models/text_list.h"

namespace kelu {

namespace rest {

// These members use the same keys as in Party's own list, so a key changed in one list has to
// change in the other.
#define KELU_REST_PARTY_REF_FIELDS(F) \
    F(id,           "id")             \
    F(name,         "name")           \
    F(code,         "code")           \
    F(mobile,       "mobile")         \
    F(currency,     "currency")       \
    F(creditLimit,  "credit_limit")   \
    F(creditPolicy, "credit_policy")  \
    F(priceListId,  "price_list_id")  \
    F(roles,        "roles")

KELU_REST_JSON(PartyRef, KELU_REST_PARTY_REF_FIELDS)

}  // namespace rest

}  // namespace kelu

/*
 * Converts a branch to and from JSON through one field list.
 */
#include "data/models/platform/branch.h"

#include "data/models/model_fields.h"

namespace kelu {

namespace rest {

// A member added to the struct needs a line here, or it is neither read nor written.
#define KELU_REST_BRANCH_FIELDS(F) \
    F(id,        "id")          \
    F(code,      "code")        \
    F(name,      "name")        \
    F(address,   "address")     \
    F(phone,     "phone")       \
    F(taxNumber, "tax_number")  \
    F(currency,  "currency")    \
    F(isDefault, "is_default")  \
    F(isActive,  "is_active")

KELU_REST_JSON(Branch, KELU_REST_BRANCH_FIELDS)

}  // namespace rest

}  // namespace kelu

/*
 * Converts a role to and from JSON, with one field list naming the keys for both directions.
 */
#include "data/models/platform/role.h"

#include "data/models/model_fields.h"

namespace kelu {

namespace rest {

#define KELU_REST_ROLE_FIELDS(F)   \
    F(id,          "id")           \
    F(name,        "name")         \
    F(description, "description")  \
    F(usersCount,  "users_count")

KELU_REST_JSON(Role, KELU_REST_ROLE_FIELDS)

}  // namespace rest

}  // namespace kelu

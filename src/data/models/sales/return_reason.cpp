/*
 * Converts a return reason to and from JSON, both directions generated from one list of members
 * and keys.
 */
#include "data/models/sales/return_reason.h"

#include "data/models/model_fields.h"

namespace kelu {

namespace rest {

#define KELU_REST_RETURN_REASON_FIELDS(F) \
    F(id,       "id")         \
    F(name,     "name")       \
    F(isActive, "is_active")

KELU_REST_JSON(ReturnReason, KELU_REST_RETURN_REASON_FIELDS)

}  // namespace rest

}  // namespace kelu

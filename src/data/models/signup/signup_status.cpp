/*
 * Reads how far the making of an account has come from the service's JSON; nothing writes it back.
 */
#include "data/models/signup/signup_status.h"

#include "data/models/model_fields.h"

namespace kelu {

namespace rest {

#define KELU_REST_SIGNUP_STATUS_FIELDS(F) \
    F(failed, "failed", fields::TrueOnly) \
    F(ready,  "ready", fields::TrueOnly)

KELU_REST_FROM_JSON(SignupStatus, KELU_REST_SIGNUP_STATUS_FIELDS)

}  // namespace rest

}  // namespace kelu

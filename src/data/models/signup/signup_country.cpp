/*
 * Reads a signup country from JSON. Only the reader is generated, from a list of three text keys.
 */
#include "data/models/signup/signup_country.h"

#include "data/models/model_fields.h"

namespace kelu {

namespace rest {

#define KELU_REST_SIGNUP_COUNTRY_FIELDS(F) \
    F(code,     "code")                    \
    F(name,     "name")                    \
    F(currency, "currency")

KELU_REST_FROM_JSON(SignupCountry, KELU_REST_SIGNUP_COUNTRY_FIELDS)

}  // namespace rest

}  // namespace kelu

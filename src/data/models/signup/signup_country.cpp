#include "data/models/signup/signup_country.h"

namespace kelu {

namespace rest {

SignupCountry SignupCountry::fromJson(const Json &json) {
    SignupCountry country;
    country.code = QString::fromStdString(asString(jsonField(json, "code")));
    country.name = QString::fromStdString(asString(jsonField(json, "name")));
    country.currency = QString::fromStdString(asString(jsonField(json, "currency")));
    return country;
}

}  // namespace rest

}  // namespace kelu

// One country the sign-up offers, with its currency code.
#pragma once

#include "base/json/json_utils.h"

#include <QString>

namespace kelu {

namespace rest {

struct SignupCountry {
    QString code;
    QString name;
    QString currency;

    static SignupCountry fromJson(const Json &json);
};

}  // namespace rest

}  // namespace kelu

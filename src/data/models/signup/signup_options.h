// What the vendor's web service allows for signing up from the program: the mode, the web
// address of the web mode, and the countries and currencies the wizard offers.
#pragma once

#include "data/models/signup/signup_country.h"
#include "data/models/signup/signup_mode.h"

#include <QString>

#include <utility>
#include <vector>

namespace kelu {

namespace rest {

struct SignupOptions {
    std::vector<SignupCountry> countries;
    // Code to name, in list order; a later entry of the same code replaces the name.
    std::vector<std::pair<QString, QString>> currencies;
    SignupMode mode = SignupMode::web;
    QString webUrl;

    static SignupOptions fromJson(const Json &json);
};

}  // namespace rest

}  // namespace kelu

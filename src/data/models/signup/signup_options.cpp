#include "data/models/signup/signup_options.h"

namespace kelu {

namespace rest {

namespace {

SignupMode modeOf(const Json &value) {
    if (value.is_null()) return SignupMode::web;
    const std::string text = asString(value);
    if (text == "native") return SignupMode::native;
    if (text == "hidden") return SignupMode::hidden;
    return SignupMode::web;
}

}  // namespace

SignupOptions SignupOptions::fromJson(const Json &json) {
    SignupOptions options;
    options.countries = asList(jsonField(json, "countries"), SignupCountry::fromJson);
    const Json &currencies = jsonField(json, "currencies");
    if (currencies.is_array()) {
        for (const Json &element : currencies) {
            if (!element.is_object()) continue;
            const QString code = QString::fromStdString(asString(jsonField(element, "code")));
            const QString name = QString::fromStdString(asString(jsonField(element, "name")));
            bool replaced = false;
            for (auto &entry : options.currencies) {
                if (entry.first == code) {
                    entry.second = name;
                    replaced = true;
                }
            }
            if (!replaced) options.currencies.emplace_back(code, name);
        }
    }
    options.mode = modeOf(jsonField(json, "mode"));
    options.webUrl = QString::fromStdString(asString(jsonField(json, "web_url")));
    return options;
}

}  // namespace rest

}  // namespace kelu

#include "data/models/signup/signup_options.h"

#include "data/models/model_fields.h"

namespace kelu {

namespace rest {

namespace {

// "native" or "hidden"; any other value, or none, is the web mode.
struct SignupModeText {
    static void read(const Json &object, const char *key, SignupMode &out) {
        const std::string text = asString(jsonField(object, key));
        if (text == "native") out = SignupMode::native;
        else if (text == "hidden") out = SignupMode::hidden;
        else out = SignupMode::web;
    }
};

// A list of {"code", "name"} as code -> name in list order; a later entry of the same code
// replaces the name.
struct CurrencyNames {
    static void read(const Json &object, const char *key, std::vector<std::pair<QString, QString>> &out) {
        const Json &currencies = jsonField(object, key);
        if (!currencies.is_array()) return;
        for (const Json &element : currencies) {
            if (!element.is_object()) continue;
            const QString code = QString::fromStdString(asString(jsonField(element, "code")));
            const QString name = QString::fromStdString(asString(jsonField(element, "name")));
            bool replaced = false;
            for (auto &entry : out) {
                if (entry.first == code) {
                    entry.second = name;
                    replaced = true;
                }
            }
            if (!replaced) out.emplace_back(code, name);
        }
    }
};

}  // namespace

#define KELU_REST_SIGNUP_OPTIONS_FIELDS(F)     \
    F(countries,  "countries")                 \
    F(currencies, "currencies", CurrencyNames) \
    F(mode,       "mode", SignupModeText)      \
    F(webUrl,     "web_url")

KELU_REST_FROM_JSON(SignupOptions, KELU_REST_SIGNUP_OPTIONS_FIELDS)

}  // namespace rest

}  // namespace kelu

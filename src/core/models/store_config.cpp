/*
 * Converts the store configuration to and from JSON and derives two values from it for display and
 * calculation. Absent texts become empty, while the logo and the tax rate can stay unset and are
 * written back as null.
 */
#include "core/models/store_config.h"

#include "base/json/strict_json.h"

namespace kelu {

using namespace strict_json;

StoreConfig StoreConfig::fromJson(const Json &json) {
    requireObject(json, "store configuration");
    StoreConfig config;
    config.companyName = stringOr(json, "company_name", "");
    config.logoUrl = stringOrNull(json, "logo_url");
    config.vatNumber = stringOr(json, "vat_number", "");
    const Json &taxRate = jsonField(json, "tax_rate");
    // Checked by hand because the rate is kept as JSON and not converted; an absent key arrives as
    // null and passes.
    if (!taxRate.is_null() && !taxRate.is_number()) throw JsonTypeError("tax_rate", "a number");
    config.taxRate = taxRate;
    config.taxInclusive = boolOr(json, "tax_inclusive", false);
    config.currency = stringOr(json, "currency", "");
    config.currencySymbol = stringOr(json, "currency_symbol", "");
    config.receiptFooter = stringOr(json, "receipt_footer", "");
    config.configVersion = intOr(json, "config_version", 0);
    return config;
}

Json StoreConfig::toJson() const {
    Json json = Json::object();
    json["company_name"] = companyName;
    json["logo_url"] = logoUrl ? Json(*logoUrl) : Json();
    json["vat_number"] = vatNumber;
    json["tax_rate"] = taxRate;
    json["tax_inclusive"] = taxInclusive;
    json["currency"] = currency;
    json["currency_symbol"] = currencySymbol;
    json["receipt_footer"] = receiptFooter;
    json["config_version"] = configVersion;
    return json;
}

std::optional<double> StoreConfig::taxRateValue() const {
    // No rate gives none, which a caller can tell apart from a rate of 0.
    if (!taxRate.is_number()) return std::nullopt;
    return taxRate.get<double>();
}

std::string StoreConfig::currencyDisplay() const {
    // Without this case "ILS" and an empty symbol would give "ILS ()".
    if (currencySymbol.empty()) return currency;
    return currency + " (" + currencySymbol + ")";
}

}  // namespace kelu

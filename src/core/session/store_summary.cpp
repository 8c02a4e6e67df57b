/*
 * Reads and writes the store's summary as JSON, and maps a currency code to its display symbol.
 * The mapping stands apart: fromJson takes the symbol from the JSON and does not consult the
 * table.
 */
#include "core/session/store_summary.h"

#include "core/utils/secure_url.h"

namespace kelu {

StoreSummary StoreSummary::fromJson(const Json &json) {
    StoreSummary summary;
    summary.companyName = asStringOrNull(jsonField(json, "company_name"));
    // Applied on each read, so a link from the stored copy passes through secureUrl just as one
    // from a server reply does.
    summary.logoUrl = secureUrl(asStringOrNull(jsonField(json, "logo_url")));
    summary.currency = asString(jsonField(json, "currency"), "ILS");
    summary.currencySymbol = asString(jsonField(json, "currency_symbol"), "\u20AA");
    summary.taxRate = asDouble(jsonField(json, "tax_rate"));
    summary.taxInclusive = asBool(jsonField(json, "tax_inclusive"));
    return summary;
}

Json StoreSummary::toJson() const {
    Json json = Json::object();
    json["company_name"] = companyName ? Json(*companyName) : Json();
    json["logo_url"] = logoUrl ? Json(*logoUrl) : Json();
    json["currency"] = currency;
    json["currency_symbol"] = currencySymbol;
    json["tax_rate"] = taxRate;
    json["tax_inclusive"] = taxInclusive;
    return json;
}

std::string sessionCurrencySymbol(const std::string &code) {
    struct Entry {
        const char *code;
        const char *symbol;
    };
    static constexpr Entry kSymbols[] = {
        {"ILS", "\u20AA"},
        {"JOD", "\u062F.\u0623"},
        {"USD", "$"},
        {"EUR", "\u20AC"},
        {"EGP", "\u062C.\u0645"},
        {"SAR", "\u0631.\u0633"},
        {"AED", "\u062F.\u0625"},
    };
    // Exact and case-sensitive: "USD" gives "$", while "usd" and "GBP" come back unchanged and an
    // empty code gives an empty symbol.
    for (const Entry &entry : kSymbols) {
        if (code == entry.code) return entry.symbol;
    }
    return code;
}

}  // namespace kelu

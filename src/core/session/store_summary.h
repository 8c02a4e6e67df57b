// The store's summary carried by the session: name, logo, currency and tax. Qt-free.
#pragma once

#include "base/json/json_utils.h"

#include <optional>
#include <string>

namespace kelu {

struct StoreSummary {
    std::optional<std::string> companyName;
    // Always an HTTPS link unless it points at a local development host.
    std::optional<std::string> logoUrl;
    std::string currency = "ILS";
    std::string currencySymbol = "\u20AA";  // ₪
    double taxRate = 0;
    bool taxInclusive = false;

    // Lenient: missing or mistyped values take the defaults above.
    static StoreSummary fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const StoreSummary &) const = default;
};

// The display symbol of a currency code: "₪" for ILS, "د.أ" for JOD, "$" for USD, "€" for EUR,
// "ج.م" for EGP, "ر.س" for SAR, "د.إ" for AED; any other code is its own symbol.
std::string sessionCurrencySymbol(const std::string &code);

}  // namespace kelu

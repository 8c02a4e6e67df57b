// The store's configuration as receipts and the POS need it. Qt-free.
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

struct StoreConfig {
    std::string companyName;
    std::optional<std::string> logoUrl;
    std::string vatNumber;
    // The JSON number as it came (an integer stays an integer), or null.
    Json taxRate;
    bool taxInclusive = false;
    std::string currency;
    std::string currencySymbol;
    std::string receiptFooter;
    std::int64_t configVersion = 0;

    // Strict: throws JsonTypeError when a present value has the wrong kind.
    static StoreConfig fromJson(const Json &json);
    Json toJson() const;

    std::optional<double> taxRateValue() const;
    // "ILS (₪)"; the currency alone when there is no symbol.
    std::string currencyDisplay() const;

    bool operator==(const StoreConfig &) const = default;
};

}  // namespace kelu

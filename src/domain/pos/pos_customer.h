// A customer as the till uses it, and the verdict of a customer credit check.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

struct PosCustomer {
    std::int64_t partyId = 0;
    std::string customerName;
    std::optional<std::string> code;
    std::optional<std::string> mobile;
    std::optional<std::int64_t> priceListId;
    std::optional<double> creditLimit;        // none when missing or unreadable
    std::optional<std::string> creditPolicy;  // "warn" or "block"
    double balance = 0;

    friend bool operator==(const PosCustomer &, const PosCustomer &) = default;
};

enum class CreditVerdict { ok, warn, block };

// "CreditVerdict.ok", "CreditVerdict.warn", "CreditVerdict.block".
inline const char *toString(CreditVerdict v) {
    switch (v) {
    case CreditVerdict::ok: return "CreditVerdict.ok";
    case CreditVerdict::warn: return "CreditVerdict.warn";
    case CreditVerdict::block: return "CreditVerdict.block";
    }
    return "CreditVerdict.ok";
}

}  // namespace kelu

// The till's POS configuration: settings, cash accounts and payment methods, decoded leniently
// from the three sync-metadata texts, and the choice of the account a tender is booked to.
#pragma once

#include "domain/pos/cash_account_ref.h"
#include "domain/pos/pos_settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelu {

struct PosConfig {
    PosSettings settings;
    std::vector<CashAccountRef> accounts;     // source order
    std::vector<std::string> paymentMethods;  // method codes

    static const std::vector<std::string> &defaultPaymentMethods();  // cash, card, cheque, transfer, wallet

    // "v2_cash_accounts", "v2_payment_methods" and "v2_pos_settings"; never throws.
    static PosConfig decode(std::optional<std::string_view> accountsText, std::optional<std::string_view> methodsText,
                            std::optional<std::string_view> settingsText);

    const std::string &currency() const { return settings.currency; }

    // The accounts in that currency (compared upper-cased), or every account when none is.
    std::vector<CashAccountRef> accountsFor(std::string_view currencyCode) const;
    // The account a tender in that currency is booked to: the preferred one, else the "pos"
    // default, else a cash box, else the first; none only when there are no accounts at all.
    std::optional<CashAccountRef> defaultAccountFor(std::string_view currencyCode,
                                                    std::optional<std::int64_t> preferredId = std::nullopt) const;
};

}  // namespace kelu

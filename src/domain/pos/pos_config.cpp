/*
 * Decodes the stored accounts, payment methods and settings of the till and chooses the account
 * for a currency. Accounts or methods that can't be parsed raise no error: the accounts stay empty
 * and the methods fall back to the default list. defaultAccountFor ranks the accounts that
 * accountsFor leaves.
 */
#include "domain/pos/pos_config.h"

#include "base/json/json_utils.h"

#include <algorithm>

namespace kelu {

const std::vector<std::string> &PosConfig::defaultPaymentMethods() {
    static const std::vector<std::string> methods = {"cash", "card", "cheque", "transfer", "wallet"};
    return methods;
}

PosConfig PosConfig::decode(std::optional<std::string_view> accountsText, std::optional<std::string_view> methodsText,
                            std::optional<std::string_view> settingsText) {
    PosConfig config;
    if (accountsText) {
        const Json accounts = Json::parse(*accountsText, nullptr, false);
        if (accounts.is_array()) {
            for (const Json &a : accounts) {
                if (a.is_object()) config.accounts.push_back(CashAccountRef::fromJson(a));
            }
        }
    }
    bool haveMethods = false;
    if (methodsText) {
        const Json methods = Json::parse(*methodsText, nullptr, false);
        // An empty array counts as no configuration and gets the defaults, like text that is
        // missing or unreadable.
        if (methods.is_array() && !methods.empty()) {
            haveMethods = true;
            for (const Json &m : methods) {
                std::string code = asString(m);
                if (!code.empty()) config.paymentMethods.push_back(std::move(code));
            }
        }
    }
    if (!haveMethods) config.paymentMethods = defaultPaymentMethods();
    config.settings = PosSettings::decode(settingsText);
    return config;
}

std::vector<CashAccountRef> PosConfig::accountsFor(std::string_view currencyCode) const {
    std::string upper(currencyCode);
    // Account currencies were brought to upper case when read, so the code asked for must be too.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); });
    std::vector<CashAccountRef> out;
    for (const CashAccountRef &a : accounts) {
        if (a.currency == upper) out.push_back(a);
    }
    // When no account has the currency all of them are offered, so the result is empty only if
    // none is configured.
    return out.empty() ? accounts : out;
}

std::optional<CashAccountRef> PosConfig::defaultAccountFor(std::string_view currencyCode,
                                                           std::optional<std::int64_t> preferredId) const {
    const std::vector<CashAccountRef> candidates = accountsFor(currencyCode);
    if (candidates.empty()) return std::nullopt;
    // The preferred id counts only among the candidates: a USD account isn't chosen for ILS while
    // an ILS account exists.
    if (preferredId) {
        for (const CashAccountRef &a : candidates) {
            if (a.id == *preferredId) return a;
        }
    }
    // Each rule runs over the whole list before the next one, so an account marked "pos" wins even
    // when a cash box stands ahead of it.
    for (const CashAccountRef &a : candidates) {
        if (std::find(a.isDefaultFor.begin(), a.isDefaultFor.end(), "pos") != a.isDefaultFor.end()) return a;
    }
    for (const CashAccountRef &a : candidates) {
        if (a.type == "cashbox" || a.type == "cash") return a;
    }
    return candidates.front();
}

}  // namespace kelu

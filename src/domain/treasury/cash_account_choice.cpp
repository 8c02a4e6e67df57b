/*
 * Filters cash accounts by payment method and picks a default by tag, falling back to list order.
 * The caller's order therefore decides between equally suitable accounts.
 */
#include "domain/treasury/cash_account_choice.h"

#include <algorithm>

namespace kelu::treasury {

namespace {

bool marked(const CashAccountFacts &account, const std::string &tag) {
    return std::find(account.defaultFor.begin(), account.defaultFor.end(), tag) != account.defaultFor.end();
}

}  // namespace

std::vector<CashAccountFacts> accountsForMethod(const std::string &method, const std::vector<CashAccountFacts> &accounts) {
    const bool card = method == "card";
    std::vector<CashAccountFacts> out;
    for (const CashAccountFacts &account : accounts) {
        // Works both ways: card payments get only clearing accounts, and other methods get
        // everything else.
        if ((account.type == "card_clearing") == card) out.push_back(account);
    }
    return out;
}

std::optional<std::int64_t> defaultAccountFor(const std::string &method, const std::string &kind,
                                              const std::vector<CashAccountFacts> &accounts) {
    const std::vector<CashAccountFacts> usable = accountsForMethod(method, accounts);
    // Cards look for their own tag whatever the kind; other methods look for the kind's tag.
    const std::string tag = method == "card" ? std::string("card") : kind;
    for (const CashAccountFacts &account : usable) {
        if (marked(account, tag)) return account.id;
    }
    if (usable.empty()) return std::nullopt;
    return usable.front().id;
}

bool holdsAccount(const std::vector<CashAccountFacts> &accounts, std::optional<std::int64_t> id) {
    // No id gives false before the list is searched, so the dereference is reached only with a
    // value.
    return id && std::any_of(accounts.begin(), accounts.end(), [&](const CashAccountFacts &a) { return a.id == *id; });
}

// Tries the receipts tag first, then the first cashbox, then the first account offered.
std::optional<std::int64_t> fieldReceiptDefault(const std::vector<CashAccountFacts> &offered) {
    for (const CashAccountFacts &account : offered) {
        if (marked(account, "receipts")) return account.id;
    }
    for (const CashAccountFacts &account : offered) {
        if (account.type == "cashbox") return account.id;
    }
    if (offered.empty()) return std::nullopt;
    return offered.front().id;
}

}  // namespace kelu::treasury

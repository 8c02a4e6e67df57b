// Which cash accounts a voucher's payment line may use and which one it starts on. A card is
// paid into a card clearing account; every other method (a cheque too) into any other kind. A
// line starts on the account marked default for its tag ("card" for a card, the voucher's kind,
// "receipts" or "payments", for the rest), else the first it may use. The field receipt, which
// takes no cards, starts on the account marked for receipts, else the first cash box, else the
// first account. Qt-free.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelu::treasury {

struct CashAccountFacts {
    std::int64_t id = 0;
    std::string type;  // "cashbox", "bank", "card_clearing", "wallet"
    std::vector<std::string> defaultFor;
};

// The accounts a method may use, in the given order.
std::vector<CashAccountFacts> accountsForMethod(const std::string &method, const std::vector<CashAccountFacts> &accounts);
std::optional<std::int64_t> defaultAccountFor(const std::string &method, const std::string &kind,
                                              const std::vector<CashAccountFacts> &accounts);
// Whether the id is among the accounts.
bool holdsAccount(const std::vector<CashAccountFacts> &accounts, std::optional<std::int64_t> id);
// The field receipt's starting account among the accounts it offers.
std::optional<std::int64_t> fieldReceiptDefault(const std::vector<CashAccountFacts> &offered);

}  // namespace kelu::treasury

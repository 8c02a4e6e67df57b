// The request body of a cash account's create or edit sheet, from what the sheet holds. Keys go
// out in this order: "code" (trimmed, only when not empty), "name" (trimmed), "type" ("cashbox"
// for an empty choice), "currency" (trimmed, in capitals), then, for a bank account only,
// "bank_name", "iban" and "account_number" (each trimmed, only when not empty: the bank texts
// left over from an earlier choice of the bank type are not sent for another type),
// "is_default_for" (the list in its order, empty included) and "is_active". Qt-free.
#pragma once

#include "base/json/json_utils.h"

#include <string>
#include <vector>

namespace kelu::features::accounting {

struct CashAccountEntry {
    std::string code;
    std::string name;
    std::string type;
    std::string currency;
    std::string bankName;
    std::string iban;
    std::string accountNumber;
    std::vector<std::string> defaultFor;
    bool active = true;
};

inline constexpr const char *kBankCashType = "bank";
inline constexpr const char *kDefaultCashType = "cashbox";

Json cashAccountBody(const CashAccountEntry &entry);

}  // namespace kelu::features::accounting

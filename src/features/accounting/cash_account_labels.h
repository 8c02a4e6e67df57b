// What the cash accounts screen says of an account: the payment uses it may be the default for
// (their values in order and their labels; a value outside them is shown as it is) and a row's
// second line: the code when there is one, the type, the currency, the bank name when there is
// one and "default for: " with the labels of its uses, joined by " · ".
#pragma once

#include "data/models/treasury/cash_account.h"

#include <QString>

#include <string>
#include <vector>

namespace kelu::features::accounting {

// "pos", "receipts", "payments", "card", "deposits".
const std::vector<std::string> &defaultForValues();
QString defaultForLabel(const std::string &value);
QString cashAccountSubtitle(const rest::CashAccount &account);

}  // namespace kelu::features::accounting

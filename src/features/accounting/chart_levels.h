// The levels of the chart of accounts a screen shows out of the whole chart: the roots, the
// direct sub-accounts of one account, an account by id, and the search of a level (the name,
// else the code, holding the text, letters compared lower-cased), each in the server's order.
#pragma once

#include "data/models/reports/ledger_account.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kelu::features::accounting {

std::vector<rest::LedgerAccount> rootAccounts(const std::vector<rest::LedgerAccount> &chart);
std::vector<rest::LedgerAccount> subAccountsOf(const std::vector<rest::LedgerAccount> &chart, std::int64_t parentId);
std::optional<rest::LedgerAccount> accountById(const std::vector<rest::LedgerAccount> &chart, std::int64_t id);
// Every account while the trimmed search is empty.
std::vector<rest::LedgerAccount> searchLevel(const std::vector<rest::LedgerAccount> &level, const QString &search);

}  // namespace kelu::features::accounting

/*
 * Picks levels and single accounts out of a flat chart by scanning it from start to end, which
 * keeps the given order; results are copies, independent of the chart passed in.
 */
#include "features/accounting/chart_levels.h"

namespace kelu::features::accounting {

std::vector<rest::LedgerAccount> rootAccounts(const std::vector<rest::LedgerAccount> &chart) {
    std::vector<rest::LedgerAccount> out;
    for (const rest::LedgerAccount &account : chart) {
        if (!account.parentId) out.push_back(account);
    }
    return out;
}

std::vector<rest::LedgerAccount> subAccountsOf(const std::vector<rest::LedgerAccount> &chart, std::int64_t parentId) {
    std::vector<rest::LedgerAccount> out;
    for (const rest::LedgerAccount &account : chart) {
        // An empty parentId equals no number, so root accounts never match here.
        if (account.parentId == parentId) out.push_back(account);
    }
    return out;
}

std::optional<rest::LedgerAccount> accountById(const std::vector<rest::LedgerAccount> &chart, std::int64_t id) {
    for (const rest::LedgerAccount &account : chart) {
        if (account.id == id) return account;
    }
    return std::nullopt;
}

// Trims and lower-cases the search once, then looks for it anywhere in the name or code: " CASH "
// becomes "cash" and finds "Petty cash".
std::vector<rest::LedgerAccount> searchLevel(const std::vector<rest::LedgerAccount> &level, const QString &search) {
    const QString needle = search.trimmed().toLower();
    if (needle.isEmpty()) return level;
    std::vector<rest::LedgerAccount> out;
    for (const rest::LedgerAccount &account : level) {
        if (QString::fromStdString(account.name).toLower().contains(needle) ||
            QString::fromStdString(account.code).toLower().contains(needle)) {
            out.push_back(account);
        }
    }
    return out;
}

}  // namespace kelu::features::accounting

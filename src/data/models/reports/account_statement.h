// The statement of one account (of one party, when asked for one): its movements with a
// running balance in the base currency.
#pragma once

#include "data/models/reports/ledger_account.h"

#include "base/json/json_utils.h"

#include <QDateTime>

#include <optional>
#include <string>
#include <vector>

namespace kelu {

namespace rest {

struct StatementRow {
    std::optional<QDateTime> date;
    // Number of the journal entry or document.
    std::string number;
    // Kind of entry (see JournalEntry::kindLabel).
    std::string kind;
    std::optional<std::string> description;
    std::optional<std::string> sourceType;
    std::optional<std::string> partyName;
    std::string currency = "ILS";
    double debitBase = 0;
    double creditBase = 0;
    // Balance after this row.
    double runningBase = 0;

    static StatementRow fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const StatementRow &) const = default;
};

struct AccountStatement {
    LedgerAccount account;
    std::optional<QDateTime> from;
    std::optional<QDateTime> to;
    double openingBase = 0;
    double closingBase = 0;
    std::string nature = "debit";
    // In the server's order.
    std::vector<StatementRow> rows;

    static AccountStatement fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const AccountStatement &) const = default;
};

}  // namespace rest

}  // namespace kelu

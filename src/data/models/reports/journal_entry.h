// An entry of the journal with its lines.
#pragma once

#include "base/json/json_utils.h"

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

namespace rest {

struct JournalLine {
    std::string accountCode;
    std::string accountName;
    std::optional<std::string> partyName;
    std::optional<std::string> currency;
    // In the line's currency.
    double debit = 0;
    double credit = 0;
    // In the base currency.
    double debitBase = 0;
    double creditBase = 0;
    std::optional<std::string> description;

    static JournalLine fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const JournalLine &) const = default;
};

struct JournalEntry {
    std::int64_t id = 0;
    std::string number;
    std::optional<QDateTime> entryDate;
    // "opening", "manual", "sales", "purchase", "treasury", "inventory" or another kind.
    std::string kind;
    std::string status = "posted";
    std::optional<std::string> description;
    // The entry this one reverses, and the one that reversed this one.
    std::optional<std::int64_t> reversalOfId;
    std::optional<std::int64_t> reversalId;
    std::optional<QDateTime> postedAt;
    double totalBase = 0;
    std::optional<std::int64_t> linesCount;
    std::vector<JournalLine> lines;

    static JournalEntry fromJson(const Json &json);
    Json toJson() const;

    // The kind in words: the known kinds by name, any other kind itself, no kind "قيد".
    std::string kindLabel() const;

    bool operator==(const JournalEntry &) const = default;
};

}  // namespace rest

}  // namespace kelu

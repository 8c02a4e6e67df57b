/*
 * Converts journal entries and their lines to and from JSON, and puts an entry's kind into Arabic
 * words. Each type has one list pairing members with keys, and both directions come from it, so a
 * member missing from the list is neither read nor written. The label comes from a constant table
 * that only this file sees.
 */
#include "data/models/reports/journal_entry.h"

#include "data/models/model_fields.h"
#include "core/utils/json_date.h"

#include <string_view>

namespace kelu {

namespace rest {

namespace {

struct KindLabel {
    std::string_view kind;
    std::string_view label;
};

constexpr KindLabel kKindLabels[] = {
    {"opening", "رصيد افتتاحي"}, {"manual", "قيد يدوي"}, {"sales", "مبيعات"},
    {"purchase", "مشتريات"},     {"treasury", "خزينة"},  {"inventory", "مخزون"},
};

constexpr std::string_view kNoKind = "قيد";

}  // namespace

#define KELU_REST_JOURNAL_LINE_FIELDS(F) \
    F(accountCode, "account_code")  \
    F(accountName, "account_name")  \
    F(partyName,   "party_name")    \
    F(currency,    "currency")      \
    F(debit,       "debit")         \
    F(credit,      "credit")        \
    F(debitBase,   "debit_base")    \
    F(creditBase,  "credit_base")   \
    F(description, "description")

KELU_REST_JSON(JournalLine, KELU_REST_JOURNAL_LINE_FIELDS)

#define KELU_REST_JOURNAL_ENTRY_FIELDS(F) \
    F(id,           "id")              \
    F(number,       "number")          \
    F(entryDate,    "entry_date")      \
    F(kind,         "kind")            \
    F(status,       "status")          \
    F(description,  "description")     \
    F(reversalOfId, "reversal_of_id")  \
    F(reversalId,   "reversal_id")     \
    F(postedAt,     "posted_at")       \
    F(totalBase,    "total_base")      \
    F(linesCount,   "lines_count")     \
    F(lines,        "lines")

KELU_REST_JSON(JournalEntry, KELU_REST_JOURNAL_ENTRY_FIELDS)

std::string JournalEntry::kindLabel() const {
    // An empty kind matches no row, so without this check the label would be empty text.
    if (kind.empty()) return std::string(kNoKind);
    // Exact, case-sensitive match: "sales" gives "مبيعات", while "Sales" matches no row and comes
    // back unchanged.
    for (const KindLabel &row : kKindLabels) {
        if (row.kind == kind) return std::string(row.label);
    }
    return kind;
}

}  // namespace rest

}  // namespace kelu

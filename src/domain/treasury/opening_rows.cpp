/*
 * Filters the form's rows into a request and records, beside each sent row, the form index it came
 * from; error keys numbered by request row are then translated through that record. The totals
 * read the same amount texts with the same number reader but also take in rows without an account,
 * so they can differ from what is sent.
 */
#include "domain/treasury/opening_rows.h"

#include "base/text/user_number.h"

#include <charconv>
#include <cmath>

namespace kelu {

namespace {

constexpr const char *kRowsPrefix = "rows.";

}  // namespace

OpeningRequest openingRequest(const std::vector<OpeningFormRow> &rows) {
    OpeningRequest out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const OpeningFormRow &row = rows[i];
        if (!row.accountId) continue;
        const double amount = userNumberOrZero(row.amountText);
        if (amount == 0) continue;
        OpeningRequestRow sent;
        sent.accountId = *row.accountId;
        sent.amount = amount;
        if (row.currency && !row.currency->empty()) sent.currency = row.currency;
        sent.partyId = row.partyId;
        out.rows.push_back(sent);
        // Pushed together with the row, so rows and formRow stay the same length: when form rows 0
        // and 2 are sent, formRow is {0, 2}.
        out.formRow.push_back(i);
    }
    return out;
}

OpeningTotals openingTotals(const std::vector<OpeningFormRow> &rows) {
    OpeningTotals out;
    for (const OpeningFormRow &row : rows) {
        const double amount = userNumberOrZero(row.amountText);
        if (amount > 0) out.debit += amount;
        else if (amount < 0) out.credit += std::fabs(amount);
    }
    return out;
}

std::string openingRowKey(std::size_t formRow, const std::string &field) {
    return kRowsPrefix + std::to_string(formRow) + "." + field;
}

std::map<std::string, std::vector<std::string>> openingErrorsByFormRow(
    const std::map<std::string, std::vector<std::string>> &errors, const std::vector<std::size_t> &formRow) {
    std::map<std::string, std::vector<std::string>> out;
    const std::string prefix = kRowsPrefix;
    for (const auto &[key, messages] : errors) {
        if (key.rfind(prefix, 0) != 0) {
            out[key] = messages;
            continue;
        }
        const std::size_t dot = key.find('.', prefix.size());
        std::size_t index = 0;
        const char *first = key.data() + prefix.size();
        const char *last = key.data() + (dot == std::string::npos ? key.size() : dot);
        const auto [end, error] = std::from_chars(first, last, index);
        // A key is renamed only when a number fills the whole space between the prefix and the
        // next dot: "rows.2x.amount" and "rows.2" stay as they are.
        if (error != std::errc() || end != last || dot == std::string::npos) {
            out[key] = messages;
            continue;
        }
        if (index >= formRow.size()) continue;
        // With formRow {0, 2}, "rows.1.amount" becomes "rows.2.amount".
        out[openingRowKey(formRow[index], key.substr(dot + 1))] = messages;
    }
    return out;
}

}  // namespace kelu

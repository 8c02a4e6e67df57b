// The rows of an opening-balance form and what is sent of them. A row is sent when it has an
// account and its signed amount reads as a number other than zero (positive: debit, negative:
// credit); the others are left out. The server names a faulty row by its place in the request
// ("rows.2.amount"), which is not its place in the form once rows before it were left out, so
// its errors are mapped back to the form's row before they show. Qt-free.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

struct OpeningFormRow {
    std::optional<std::int64_t> accountId;
    std::optional<std::string> currency;
    std::optional<std::int64_t> partyId;
    std::string amountText;
};

struct OpeningRequestRow {
    std::int64_t accountId = 0;
    double amount = 0;
    std::optional<std::string> currency;
    std::optional<std::int64_t> partyId;
    bool operator==(const OpeningRequestRow &) const = default;
};

struct OpeningRequest {
    std::vector<OpeningRequestRow> rows;
    // The form's row of each request row.
    std::vector<std::size_t> formRow;
};

OpeningRequest openingRequest(const std::vector<OpeningFormRow> &rows);

// The debit side (amounts above zero) and the credit side (magnitudes of amounts below zero); a
// text that is no number counts as zero.
struct OpeningTotals {
    double debit = 0;
    double credit = 0;
};
OpeningTotals openingTotals(const std::vector<OpeningFormRow> &rows);

// The server's field errors by request key, with each "rows.<n>.<field>" key renamed to the
// form's row of request row n; other keys stay as they are, and a row number outside the request
// is dropped.
std::map<std::string, std::vector<std::string>> openingErrorsByFormRow(
    const std::map<std::string, std::vector<std::string>> &errors, const std::vector<std::size_t> &formRow);

// The key of a form row's field among those errors.
std::string openingRowKey(std::size_t formRow, const std::string &field);

}  // namespace kelu

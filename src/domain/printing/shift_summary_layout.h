// The printed summary of a cash shift: a JSON print layout built in code with every figure
// already written into its blocks. Interim while the shift is open, final once it is closed.
#pragma once

#include "domain/printing/print_definition.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

// A moment already in local time.
struct LocalClock {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0;
};

// What the summary reads of the server's shift detail.
struct ShiftSummaryData {
    struct Invoice {
        double total = 0;
        int status = 0;  // 1: counted in the sales total
    };

    // The shift.
    std::int64_t id = 0;
    std::optional<LocalClock> openedAt;
    std::optional<LocalClock> closedAt;
    std::optional<double> expectedCash;
    std::optional<double> countedCash;
    std::optional<double> overShort;
    bool isOpen = true;
    std::string cashAccountName;
    // Its summary.
    double openingFloat = 0;
    double cashReceipts = 0;
    double cardReceipts = 0;
    double otherReceipts = 0;
    double returnsTotal = 0;
    double summaryExpectedCash = 0;
    // Counts and documents.
    std::int64_t invoiceCount = 0;
    std::int64_t returnCount = 0;
    std::vector<Invoice> invoices;
};

// "yyyy-MM-dd HH:mm"; none gives "-".
std::string shiftTimeText(const std::optional<LocalClock> &time);

// The layout, without a print language of its own.
PrintDefinition shiftSummaryDefinition(const ShiftSummaryData &detail, const std::string &cashierName,
                                       const std::string &font, const std::string &lang,
                                       const std::string &paper, const LocalClock &printedAt,
                                       double leftMarginMm, double rightMarginMm,
                                       const std::string &storeName,
                                       const std::string &currencySymbol);

}  // namespace kelu

// Display formatting of plain floating-point amounts and quantities for the back-office screens:
// "#,##0.00" and "#,##0" in the en locale (comma grouping, point decimal, Latin digits), and one
// app-wide currency symbol. Unrelated to the exact Money of the sale arithmetic. Qt-free.
#pragma once

#include <optional>
#include <string>

namespace kelu {

class MoneyFormat {
public:
    // The symbol `format` appends. Set by the session controller from the store's summary (only
    // a non-blank, trimmed symbol; see setCurrencySymbol).
    static std::string currencySymbol;
    // Trims the symbol and takes it only when something is left, so a blank one keeps the old.
    static void setCurrencySymbol(const std::string &symbol);

    // The value to two decimals, halves away from zero (formed in floating point: 1.005 -> 1.00).
    static double round(std::optional<double> value);
    static std::string amount(std::optional<double> value);  // 1234.5 -> "1,234.50"; none -> "0.00"
    static std::string format(std::optional<double> value);  // "5.00 ₪"
    // Whole quantities without decimals, others with two: 3 -> "3", 2.5 -> "2.50", 2.004 -> "2".
    static std::string qty(std::optional<double> value);
    static std::string integer(std::optional<double> value);  // 12345.6 -> "12,346"
    static bool isZero(std::optional<double> value);          // |value| < 0.005

    // The two number patterns themselves.
    static std::string formatAmountPattern(double value);  // "#,##0.00"
    static std::string formatIntPattern(double value);     // "#,##0"
};

}  // namespace kelu

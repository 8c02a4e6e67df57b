#include "domain/pos/sale_totals.h"

#include "domain/calc/currency_registry.h"
#include "domain/calc/money_exception.h"
#include "domain/calc/sales_calculator.h"

#include <double-conversion/double-conversion.h>

#include <charconv>
#include <cmath>

namespace kelu {

namespace {

// The currency of the code, or ILS for a code outside the registry.
const Currency &currencyOf(std::string_view code) {
    try {
        return CurrencyRegistry::get(code);
    } catch (const MoneyException &) {
        return CurrencyRegistry::get("ILS");
    }
}

const Money &minOf(const Money &a, const Money &b) { return a.compare(b) > 0 ? b : a; }

Money clampTo(const Money &value, const Money &base) {
    if (value.isNegative()) return Money::zero(value.currency());
    return minOf(value, base);
}

}  // namespace

std::string decimal(double x) {
    if (!std::isfinite(x)) return "0";
    char buffer[128];
    double_conversion::StringBuilder builder(buffer, sizeof buffer);
    std::string out;
    // Fixed notation with ties away from zero; beyond its range the standard formatter serves.
    if (double_conversion::DoubleToStringConverter::EcmaScriptConverter().ToFixed(x, 6, &builder)) {
        out = builder.Finalize();
    } else {
        char wide[400];
        auto r = std::to_chars(wide, wide + sizeof wide, x, std::chars_format::fixed, 6);
        out.assign(wide, r.ptr);
    }
    if (out == "-0.000000") out = "0.000000";
    return out;
}

SaleTotals SaleTotals::empty(std::string_view currencyCode) {
    const Currency &currency = currencyOf(currencyCode);
    const Money zero = Money::zero(currency);
    return SaleTotals{SalesResult{{}, zero, zero, zero, zero, zero}, currency, zero, zero, zero};
}

SaleTotals computeSaleTotals(const std::vector<TotalsLine> &lines, const PosSettings &settings,
                             double discountPercent, double discountAmount, double promoInvoiceDiscount) {
    const Currency &currency = currencyOf(settings.currency);
    if (lines.empty()) return SaleTotals::empty(currency.code);

    std::vector<SalesLine> salesLines;
    salesLines.reserve(lines.size());
    for (const TotalsLine &line : lines) {
        salesLines.push_back(SalesLine{decimal(line.qty), decimal(line.unitPrice), settings.pricesIncludeTax,
                                       decimal(line.taxRate), "0", decimal(line.lineDiscount),
                                       decimal(line.promoDiscount)});
    }
    // gross sums quantity x price before any discount; base the values after the lines' own
    // and promotion discounts, each line at least zero.
    const std::vector<SalesLineAmounts> amounts = SalesCalculator::lineAmounts(salesLines, currency);
    Money gross = Money::zero(currency);
    Money base = Money::zero(currency);
    for (const SalesLineAmounts &line : amounts) {
        gross = gross.plus(line.gross);
        base = base.plus(line.after);
    }

    // The cashier's discount: an amount above 0 wins, otherwise the percentage. Either is held
    // within 0 .. base, so a negative request gives no discount rather than a surcharge.
    const Money requested = discountAmount > 0 ? Money::of(decimal(discountAmount), currency)
                                               : base.percent(decimal(discountPercent));
    Money manual = clampTo(requested, base);
    // The promotions' invoice discount shares the same cap.
    Money header = clampTo(manual.plus(Money::of(decimal(promoInvoiceDiscount), currency)), base);

    SalesResult result =
        SalesCalculator::compute(amounts, currency, header.toDecimalString(), settings.cashRounding);

    // When the calculator could place none of the header discount (every line below one
    // hundredth, or a discount that rounds to nothing) none of it was given to the customer.
    bool placed = false;
    for (const SalesLineResult &line : result.lines) {
        if (!line.headerDiscount.isZero()) {
            placed = true;
            break;
        }
    }
    if (!placed) {
        manual = Money::zero(currency);
        header = Money::zero(currency);
    }
    return SaleTotals{std::move(result), currency, std::move(manual), std::move(header), std::move(gross)};
}

}  // namespace kelu

/*
 * Splits a line amount into net, tax and gross, rounding two of them and deriving the third so
 * that they add up.
 */
#include "domain/calc/line_calculator.h"

namespace kelu {

LineComputation LineCalculator::compute(const Money &amount, std::string_view taxRate, bool pricesIncludeTax) {
    return compute(amount, Money::normalizeUnits(taxRate), pricesIncludeTax);
}

LineComputation LineCalculator::compute(const Money &amount, const Money::Int &rateUnits, bool pricesIncludeTax) {
    const Currency &currency = amount.currency();
    const Money rate = Money::fromUnits(rateUnits, currency);
    if (pricesIncludeTax) {
        // rate / 100 truncated at 8 decimals; the divisor is 1 + that, an exact 8-decimal value.
        const Money divisor = Money::of(1, currency).plus(rate.dividedBy(100));
        const Money net = amount.dividedByUnits(divisor.units()).round();
        // Tax is the remainder, not a product of its own: 10.00 at 17% gives net 8.55 and tax
        // 1.45.
        const Money tax = amount.round().minus(net);
        return {net, tax, net.plus(tax)};
    }
    const Money net = amount.round();
    // Tax is taken on the rounded net: 10.05 at 17% gives 1.7085, so 1.71.
    const Money tax = net.timesUnits(rateUnits).dividedBy(100).round();
    return {net, tax, net.plus(tax)};
}

}  // namespace kelu

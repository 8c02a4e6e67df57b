/*
 * Works out a sale in two passes: lineAmounts turns the lines' texts into money, and compute then
 * spreads the header discount, has LineCalculator tax each line and adds up the totals. Subtotal
 * and tax total are sums of the per-line figures, not worked out again from the whole. Cash
 * rounding comes last and moves only the grand total, with the difference kept in rounding.
 */
#include "domain/calc/sales_calculator.h"

#include "domain/calc/line_calculator.h"

namespace kelu {

std::vector<SalesLineAmounts> SalesCalculator::lineAmounts(const std::vector<SalesLine> &lines,
                                                           const Currency &currency) {
    std::vector<SalesLineAmounts> out;
    out.reserve(lines.size());
    const Money zero = Money::zero(currency);
    for (const SalesLine &line : lines) {
        Money gross = Money::of(line.unitPrice, zero.currency()).times(line.qty);
        // Any text here, even "0", switches the percentage off.
        Money lineDiscount = line.lineDiscount.empty() ? gross.percent(line.discountPercent)
                                                       : Money::of(line.lineDiscount, zero.currency());
        Money promo = Money::of(line.promotionDiscount, zero.currency());
        Money after = gross.minus(lineDiscount).minus(promo);
        // Without this floor an over-discounted line would lower the base and take a negative
        // weight in the header split.
        if (after.isNegative()) after = zero;
        out.push_back(SalesLineAmounts{std::move(gross), std::move(lineDiscount), std::move(promo), std::move(after),
                                       Money::normalizeUnits(line.taxRate), line.pricesIncludeTax});
    }
    return out;
}

SalesResult SalesCalculator::compute(const std::vector<SalesLine> &lines, const Currency &currency,
                                     std::string_view headerDiscount, std::string_view roundingStep) {
    return compute(lineAmounts(lines, currency), currency, headerDiscount, roundingStep);
}

SalesResult SalesCalculator::compute(const std::vector<SalesLineAmounts> &lines, const Currency &currency,
                                     std::string_view headerDiscount, std::string_view roundingStep) {
    const std::size_t n = lines.size();
    const Money zero = Money::zero(currency);

    Money base = zero;
    for (const SalesLineAmounts &line : lines) base = base.plus(line.after);

    Money header = headerDiscount.empty() ? zero : Money::of(headerDiscount, currency);
    // 50 off a sale worth 30 takes 30. A negative header passes this cap but is not spread, since
    // the split needs a positive one.
    if (header.compare(base) > 0) header = base;

    std::vector<Money> shares(n, zero);
    if (header.isPositive() && !base.isZero()) {
        std::vector<Money::Int> weights;
        weights.reserve(n);
        Money::Int weightSum = 0;
        // The integer division truncates: 12.50 weighs 1250, and 1.239 in a three-decimal currency
        // weighs 123.
        for (const SalesLineAmounts &line : lines) {
            // Hundredths of a unit for every currency, also for one with three decimals.
            Money::Int w = line.after.round().units() * 100 / Money::_one;
            weightSum += w;
            weights.push_back(std::move(w));
        }
        // Allocate throws on weights that do not sum to a positive number, so when every weight is
        // 0 the shares stay zero.
        if (weightSum >= 1) shares = header.allocate(weights);
    }

    // Money has no default constructor, so the five amounts start at zero and are replaced at the
    // end.
    SalesResult result{{}, zero, zero, zero, zero, zero};
    result.lines.reserve(n);
    Money subtotal = zero;
    Money discountTotal = zero;
    Money taxTotal = zero;
    for (std::size_t i = 0; i < n; ++i) {
        const SalesLineAmounts &line = lines[i];
        // The header discount is spread rounded to the currency's decimals, so a line worth a
        // fraction of a cent can receive half a cent more than it has left: it stays at zero,
        // never below (a fully discounted sale never totals -0.01).
        Money amount = line.after.minus(shares[i]);
        if (amount.isNegative()) amount = zero;
        LineComputation c = LineCalculator::compute(amount, line.taxRate, line.pricesIncludeTax);
        // The parts are added first and rounded once: at two decimals 0.004 + 0.004 gives 0.01,
        // though each part alone rounds to 0.00.
        Money discount = line.lineDiscount.plus(line.promotionDiscount).plus(shares[i]).round();
        subtotal = subtotal.plus(c.net);
        discountTotal = discountTotal.plus(discount);
        taxTotal = taxTotal.plus(c.tax);
        // The sums above must come first, because these moves leave c and discount without usable
        // values.
        result.lines.push_back(SalesLineResult{std::move(c.net), std::move(c.tax), std::move(c.gross),
                                               std::move(discount), line.lineDiscount.round(),
                                               line.promotionDiscount.round(), shares[i].round()});
    }

    const Money total = subtotal.plus(taxTotal);
    Money grand = total;
    Money rounding = zero;
    // roundToStep would round a zero step to the currency's decimals, so it is skipped here. With
    // step 0.05, a total of 12.53 gives grand 12.55 and rounding 0.02.
    if (!Money::normalizeUnits(roundingStep).is_zero()) {
        grand = total.roundToStep(roundingStep);
        rounding = grand.minus(total);
    }
    result.subtotal = std::move(subtotal);
    result.discountTotal = std::move(discountTotal);
    result.taxTotal = std::move(taxTotal);
    result.rounding = std::move(rounding);
    result.grandTotal = std::move(grand);
    return result;
}

}  // namespace kelu

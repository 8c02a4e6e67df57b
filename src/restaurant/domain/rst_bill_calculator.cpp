/*
 * Prices a bill in one pass over exact decimals. calculateBill turns the input doubles into D
 * values, takes item discounts off each line, spreads the bill discount over what is left, and
 * splits each result into base and tax. Service charge and delivery then go through the same
 * split, and the sum of bases and taxes is cash-rounded into the grand total. That total is
 * finally shared out over the lines by net. The order matters, since each stage works on the
 * rounded amounts of the one before.
 */
#include "restaurant/domain/rst_bill_calculator.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace kelu {

namespace {

using Int = boost::multiprecision::cpp_int;

// An exact decimal counting units of 10^-8.
class D {
public:
    static const Int &one() {
        static const Int value(100000000);
        return value;
    }
    static const D &zero() {
        static const D value{Int(0)};
        return value;
    }
    // Takes units, not whole numbers: D(Int(5)) is 0.00000005, while whole(5) is 5.
    explicit D(Int units) : _u(std::move(units)) {}
    static D whole(long long n) { return D(Int(n) * one()); }

    // The number in fixed notation with eight decimals, read as units.
    static D parse(double x) {
        if (!std::isfinite(x) || std::fabs(x) >= 1e21)
            throw std::invalid_argument("amount cannot be read as a decimal: " + std::to_string(x));
        char text[64];
        // 12.5 prints as "12.50000000", and its digits without the point, 1250000000, are the
        // count of units. Below 10^21 the text has at most 31 characters, so it fits the buffer.
        std::snprintf(text, sizeof text, "%.8f", x);
        // Leading zeros stripped: a text starting with 0 would be read as octal.
        bool minus = false;
        std::string digits;
        for (const char *p = text; *p; ++p) {
            if (*p == '-') minus = true;
            else if (*p != '.' && !(digits.empty() && *p == '0')) digits.push_back(*p);
        }
        const Int units = digits.empty() ? Int(0) : Int(digits);
        return D(minus ? Int(-units) : units);
    }

    D operator+(const D &o) const { return D(_u + o._u); }
    D operator-(const D &o) const { return D(_u - o._u); }
    D times(const D &o) const { return D(_u * o._u / one()); }
    // Multiplies before dividing to keep eight decimals; the rest is cut toward zero. The divisor
    // must not be zero, which callers check first.
    D dividedBy(const D &o) const { return D(_u * one() / o._u); }
    D percent(const D &p) const { return times(p).dividedBy(whole(100)); }
    // Works on the magnitude so that halves go away from zero on both sides. With d = 2 the step
    // is 1000000 units: 1.005 is 100500000 units, plus half a step 101000000, giving 1.01, and
    // -1.005 gives -1.01.
    D round(int d) const {
        if (d > 8) throw std::invalid_argument("more than 8 minor units");
        Int step = 1;
        for (int i = 0; i < 8 - d; ++i) step *= 10;
        const Int magnitude = (abs(_u) + step / 2) / step * step;
        return D(_u < 0 ? Int(-magnitude) : magnitude);
    }
    // Counts whole steps and multiplies back: 12.37 with step 0.05 is 247.4 steps, so 247 steps,
    // 12.35. A step too small for eight decimals parses to zero and falls back to plain rounding.
    D roundToStep(const D &step, int d) const {
        if (step._u <= 0) return round(d);
        return dividedBy(step).round(0).times(step);
    }
    double toDouble() const { return _u.convert_to<double>() / 1e8; }

    bool operator>(const D &o) const { return _u > o._u; }
    bool operator<(const D &o) const { return _u < o._u; }
    bool operator<=(const D &o) const { return _u <= o._u; }
    bool positive() const { return _u > 0; }
    bool negative() const { return _u < 0; }

private:
    Int _u;
};

D nonNegative(D v) { return v.negative() ? D::zero() : v; }

struct TaxSplit {
    D base;
    D tax;
};

// The amount split into its taxable base and its tax, both rounded to d decimals.
TaxSplit splitTax(const D &amount, const D &rate, bool inclusive, int d) {
    // Tax on top is computed from the rounded base: 10.00 at 17% gives 10.00 and 1.70.
    if (!inclusive) {
        D base = amount.round(d);
        D tax = base.percent(rate).round(d);
        return {base, tax};
    }
    const D divisor = D::whole(1) + rate.dividedBy(D::whole(100));
    // A rate of -100 % or below leaves nothing to divide by.
    if (!divisor.positive()) throw std::invalid_argument("tax rate of -100% or below on inclusive prices");
    // Tax inside the price is what the rounded base leaves, so the two add up to the rounded
    // amount: 10.00 at 17% gives 8.55 and 1.45.
    D base = amount.dividedBy(divisor).round(d);
    D tax = amount.round(d) - base;
    return {base, tax};
}

// A cash step as decimal text; unreadable text is no step.
double readStep(const std::string &text) {
    const char *begin = text.c_str();
    char *end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin) return 0;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end != '\0' || !std::isfinite(value)) return 0;
    return value;
}

struct Line {
    // Points into the caller's BillInput, which must outlive the line.
    const BillLineInput *in;
    D itemDiscount = D::zero();
    D net = D::zero();
    D part = D::zero();
};

} // namespace

double BillTotals::discountTotal() const {
    double sum = 0.0;
    // Adds itemDiscount rather than the line's discount, which already holds its part of the bill
    // discount and would count that twice.
    for (const BillLineTotal &line : lines) sum += line.itemDiscount;
    return sum + billDiscount;
}

// Binary error shows here: 1.005 gives 1.00, where D gives 1.01.
double cents(double x) { return std::round(x * 100.0) / 100.0; }

BillTotals calculateBill(const BillInput &input) {
    const int d = input.minorUnits;
    if (d > 8) throw std::invalid_argument("more than 8 minor units");
    const D rate = nonNegative(D::parse(input.taxRate));

    std::vector<Line> lines;
    D subtotal = D::zero();
    for (const BillLineInput &in : input.lines) {
        if (in.cancelled) continue;
        Line line{&in};
        // The sum of two doubles may carry binary noise, which parse rounds off: 0.1 + 0.2 becomes
        // exactly 0.30000000. The gross itself is not rounded to minor units.
        const D gross = D::parse(in.unitPrice + in.optionsTotal).times(D::parse(in.qty));
        D discount = D::zero();
        if (in.discountType == "PERCENT")
            discount = gross.times(D::parse(in.discountValue)).dividedBy(D::whole(100)).round(d);
        else if (in.discountType == "FIXED")
            discount = D::parse(in.discountValue).round(d);
        discount = nonNegative(discount);
        // Keeps the net from falling below zero, so the subtotal is positive exactly when some
        // line's net is.
        if (discount > gross) discount = gross;
        line.itemDiscount = discount;
        line.net = gross - discount;
        subtotal = subtotal + line.net;
        lines.push_back(std::move(line));
    }

    D billDiscount = D::zero();
    if (input.discountType == "FIXED") billDiscount = D::parse(input.discountValue).round(d);
    else if (input.discountType == "PERCENT") billDiscount = subtotal.percent(D::parse(input.discountValue)).round(d);
    billDiscount = nonNegative(billDiscount);
    if (billDiscount > subtotal) billDiscount = subtotal.round(d);

    // The last line with a positive net takes what rounding leaves of both spreadings.
    int last = -1;
    for (int i = 0; i < int(lines.size()); ++i)
        if (lines[std::size_t(i)].net.positive()) last = i;

    if (billDiscount.positive() && subtotal.positive()) {
        D remaining = billDiscount;
        for (int i = 0; i < int(lines.size()); ++i) {
            Line &line = lines[std::size_t(i)];
            if (!line.net.positive()) continue;
            D part = i == last ? remaining : billDiscount.times(line.net).dividedBy(subtotal).round(d);
            // Rounding up can use the discount before the last line: 0.02 over four equal lines
            // gives 0.01, 0.01, 0, 0. These two caps keep a part from exceeding its line or what
            // is left.
            if (part > line.net) part = line.net;
            if (part > remaining) part = remaining;
            remaining = remaining - part;
            line.part = part;
        }
    }

    D serviceBase = D::zero();
    D taxable = D::zero();
    D taxTotal = D::zero();
    for (const Line &line : lines) {
        const D after = line.net - line.part;
        // Takeaway lines stay out of the service base but are still taxed below.
        if (!line.in->takeaway) serviceBase = serviceBase + after;
        const TaxSplit split = splitTax(after, nonNegative(D::parse(line.in->taxRate)), input.taxInclusive, d);
        taxable = taxable + split.base;
        taxTotal = taxTotal + split.tax;
    }

    D service = D::zero();
    if (input.serviceChargeMode == "PERCENT")
        service = serviceBase.percent(D::parse(input.serviceChargeValue)).round(d);
    else if (input.serviceChargeMode == "FIXED" && serviceBase.positive())
        service = D::parse(input.serviceChargeValue).round(d);
    service = nonNegative(service);
    // An untaxed service charge gets rate zero, so it still enters the total, wholly as base.
    const D serviceRate = !input.serviceChargeTaxable ? D::zero()
                          : input.serviceTaxRate     ? D::parse(*input.serviceTaxRate)
                                                     : rate;
    const D delivery = nonNegative(D::parse(input.deliveryFee).round(d));
    const D deliveryRate = input.deliveryTaxRate ? D::parse(*input.deliveryTaxRate) : rate;
    for (const auto &[amount, amountRate] : {std::pair{service, serviceRate}, std::pair{delivery, deliveryRate}}) {
        if (!amount.positive()) continue;
        const TaxSplit split = splitTax(amount, amountRate, input.taxInclusive, d);
        taxable = taxable + split.base;
        taxTotal = taxTotal + split.tax;
    }

    const D total = taxable + taxTotal;
    const double step = readStep(input.cashRounding);
    // Only the grand total moves to the cash step; the tax total stays as computed.
    const D grand = step > 0 ? total.roundToStep(D::parse(step), d) : total;

    BillTotals out;
    D allocated = D::zero();
    for (int i = 0; i < int(lines.size()); ++i) {
        const Line &line = lines[std::size_t(i)];
        D amount = D::zero();
        if (subtotal.positive())
            amount = i == last ? grand - allocated : grand.times(line.net).dividedBy(subtotal).round(d);
        if (line.net.positive()) allocated = allocated + amount;
        out.lines.push_back({line.in->uuid, line.itemDiscount.toDouble(),
                             line.net.positive() ? amount.toDouble() : 0.0,
                             (line.itemDiscount + line.part).toDouble()});
    }
    out.subtotal = subtotal.toDouble();
    out.billDiscount = billDiscount.toDouble();
    out.serviceCharge = service.toDouble();
    out.taxTotal = taxTotal.toDouble();
    out.grandTotal = grand.toDouble();
    out.deliveryFee = delivery.toDouble();
    return out;
}

}  // namespace kelu

/*
 * Does money arithmetic on big integers that count hundred-millionths, so 1.5 is held as
 * 150000000. Text enters through normalizeUnits and leaves through layout. Products and quotients
 * are cut toward zero at 8 decimals; rounding to the currency's digits happens only where asked
 * for, half away from zero, through roundedScaled. Each amount also holds a pointer from intern to
 * a currency that lives for the whole run.
 */
#include "domain/calc/money.h"

#include "base/text/trimmed.h"

#include "domain/calc/currency_registry.h"
#include "domain/calc/money_exception.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <deque>
#include <functional>
#include <mutex>
#include <numeric>

namespace kelu {

namespace {

using Int = Money::Int;

// n must be 0 to 24. The table is built on first use, so the constants initialized below can
// already call this at program start.
const Int &pow10(int n) {
    static const std::vector<Int> table = [] {
        std::vector<Int> t;
        Int v = 1;
        for (int i = 0; i <= 24; ++i) {
            t.push_back(v);
            v *= 10;
        }
        return t;
    }();
    return table[static_cast<std::size_t>(n)];
}

const Int kScale = pow10(8);
const Int kHalf = 50000000;  // 5 x 10^7: half of one unit at the 8-decimal scale

std::string_view trim(std::string_view s) {
    while (!s.empty() && isAsciiSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isAsciiSpace(s.back())) s.remove_suffix(1);
    return s;
}


// Reads a run of ASCII digits into an integer (the run is known to hold digits only).
Int digitsToInt(std::string_view digits) {
    // Eighteen digits always fit a long long (at most 10^18 - 1), which spares the big-integer
    // arithmetic; longer runs take the slower loop.
    if (digits.size() <= 18) {
        long long v = 0;
        for (char c : digits) v = v * 10 + (c - '0');
        return Int(v);
    }
    Int v = 0;
    for (char c : digits) v = v * 10 + (c - '0');
    return v;
}

// Lays out |scaled| / 10^d with d fraction digits; the minus sign only for a non-zero value.
std::string layout(const Int &scaled, int decimals) {
    // The sign is kept apart because the whole part may be 0 and would lose it: -5 with 2 decimals
    // has whole 0 and fraction 5, padded to "-0.05".
    const bool negative = scaled < 0;
    Int magnitude = negative ? Int(-scaled) : scaled;
    std::string out = negative ? "-" : "";
    if (decimals <= 0) return out + magnitude.str();
    const Int &p = pow10(decimals);
    Int whole = magnitude / p;
    Int fraction = magnitude % p;
    std::string frac = fraction.str();
    out += whole.str();
    out += '.';
    out.append(static_cast<std::size_t>(decimals) - frac.size(), '0');
    out += frac;
    return out;
}

}  // namespace

const Int Money::_one = pow10(8);
const Int Money::_ten = 10;

// Gives a pointer that stays valid for the run, as a Money stores only the pointer. An entry of
// the registry table is recognized by its address, without taking the lock; std::less is used
// because a plain < on unrelated pointers has no guaranteed order.
const Currency *Money::intern(const Currency &currency) {
    const std::vector<Currency> &table = CurrencyRegistry::all();
    const std::less<const Currency *> before;
    if (!before(&currency, table.data()) && before(&currency, table.data() + table.size())) return &currency;
    static std::mutex mutex;
    // A deque, since push_back leaves its existing elements in place; a vector could move them and
    // break pointers already handed out. The mutex guards it against calls from several threads.
    static std::deque<Currency> kept;  // currencies built outside the registry, kept for the run
    std::lock_guard<std::mutex> lock(mutex);
    auto same = [&](const Currency &c) {
        // The symbol counts here, unlike in Currency's ==, so a currency with a symbol of its own
        // keeps it instead of sharing another's entry.
        return c.code == currency.code && c.decimals == currency.decimals && c.symbol == currency.symbol;
    };
    for (const Currency &c : kept) {
        if (&c == &currency) return &c;
    }
    for (const Currency &c : table) {
        if (same(c)) return &c;
    }
    for (const Currency &c : kept) {
        if (same(c)) return &c;
    }
    kept.push_back(currency);
    return &kept.back();
}

Money Money::of(std::string_view amount, const Currency &currency) {
    return Money(normalizeUnits(amount), intern(currency));
}

Money Money::zero(const Currency &currency) { return Money(Int(0), intern(currency)); }

Money Money::fromUnits(Int units, const Currency &currency) { return Money(std::move(units), intern(currency)); }

Int Money::normalizeUnits(long long value) { return Int(value) * kScale; }

// Accepts an optional minus, at least one digit, and optionally a point followed by at least one
// digit. Blank text is zero; "+5", ".5", "5." and "1e3" throw.
Int Money::normalizeUnits(std::string_view text) {
    const std::string_view t = trim(text);
    if (t.empty()) return Int(0);
    auto invalid = [&]() { return MoneyException("Invalid amount: " + std::string(t)); };
    std::size_t i = 0;
    const bool negative = t[0] == '-';
    if (negative) i = 1;
    const std::size_t intStart = i;
    while (i < t.size() && isAsciiDigit(t[i])) ++i;
    if (i == intStart) throw invalid();
    const std::string_view intPart = t.substr(intStart, i - intStart);
    std::string_view fracPart;
    if (i < t.size()) {
        if (t[i] != '.') throw invalid();
        const std::size_t fracStart = ++i;
        while (i < t.size() && isAsciiDigit(t[i])) ++i;
        if (i == fracStart || i != t.size()) throw invalid();
        fracPart = t.substr(fracStart);
    }
    // Eight fraction digits: padded with zeros, or cut (never rounded).
    char frac[8] = {'0', '0', '0', '0', '0', '0', '0', '0'};
    // "1.5" fills the buffer to 50000000, giving 150000000 units; "1.234567899" loses its ninth
    // digit and gives 123456789. The sign is applied afterwards, so negative amounts are cut
    // toward zero too.
    std::copy_n(fracPart.begin(), std::min<std::size_t>(fracPart.size(), 8), frac);
    Int units = digitsToInt(intPart) * kScale + digitsToInt(std::string_view(frac, 8));
    if (negative) units = -units;
    return units;
}

std::string Money::normalize(std::string_view text) { return layout(normalizeUnits(text), 8); }

void Money::requireSameCurrency(const Money &other) const {
    // Equal pointers settle the usual case without comparing text. Only the codes must match; if
    // decimals differ, the result of plus or minus takes the currency of the left operand.
    if (_currency != other._currency && _currency->code != other._currency->code) {
        throw MoneyException("Currency mismatch: " + _currency->code + " vs " + other._currency->code);
    }
}

Money Money::plus(const Money &other) const {
    requireSameCurrency(other);
    return Money(_units + other._units, _currency);
}

Money Money::minus(const Money &other) const {
    requireSameCurrency(other);
    return Money(_units - other._units, _currency);
}

Money Money::negated() const { return Money(-_units, _currency); }

// Both factors carry the 10^8 scale, so the product has it twice and one is divided out: 1.5 times
// 0.2 is 150000000 * 20000000 / 10^8 = 30000000, or 0.3.
Money Money::timesUnits(const Int &factorUnits) const { return Money(_units * factorUnits / kScale, _currency); }

Money Money::times(std::string_view factor) const { return timesUnits(normalizeUnits(factor)); }

// A plain whole factor has no scale to remove, so this product is exact.
Money Money::times(long long factor) const { return Money(_units * factor, _currency); }

Money Money::dividedByUnits(const Int &divisorUnits) const {
    if (divisorUnits == 0) throw MoneyException("Division by zero");
    // Scaling up before the division keeps the 8 decimals: 1 / 3 gives 33333333 units. Dividing
    // first would lose the fraction.
    return Money(_units * kScale / divisorUnits, _currency);
}

Money Money::dividedBy(std::string_view divisor) const { return dividedByUnits(normalizeUnits(divisor)); }

Money Money::dividedBy(long long divisor) const { return dividedByUnits(normalizeUnits(divisor)); }

Money Money::percent(std::string_view rate) const { return times(rate).dividedBy(100); }

Money Money::percent(long long rate) const { return times(rate).dividedBy(100); }

// The result counts steps of 10^-decimals, not units: 2.345 at 2 decimals gives 235. Half is added
// to the magnitude, so -2.345 gives -235. From 8 decimals on, the units come back unchanged.
Int Money::roundedScaled(const Int &units, int decimals) {
    if (decimals >= 8) return units;
    const int d = std::max(decimals, 0);
    const bool negative = units < 0;
    Int magnitude = negative ? Int(-units) : units;
    Int scaled = (magnitude * pow10(d) + kHalf) / kScale;
    return negative ? Int(-scaled) : scaled;
}

Int Money::roundedUnits(const Int &units, int decimals) {
    if (decimals >= 8) return units;
    const int d = std::max(decimals, 0);
    // Brings the rounded count back to the 8-decimal scale: 235 becomes 235000000.
    return roundedScaled(units, d) * pow10(8 - d);
}

Money Money::round() const { return Money(roundedUnits(_units, _currency->decimals), _currency); }

Money Money::roundToStep(std::string_view step) const {
    const Int s = normalizeUnits(step);
    // A zero or negative step means rounding to the currency. Otherwise 12.37 with step 0.05 is
    // 247.4 steps, so 247, giving 12.35; 12.375 is 247.5 steps and gives 12.40.
    if (s <= 0) return round();
    const Int q = _units * kScale / s;              // steps, at 8 decimals
    const Int wholeSteps = roundedScaled(q, 0);     // half away from zero
    return Money(wholeSteps * s, _currency);
}

// Splits the amount, first rounded to the currency, into parts that sum to it exactly. Single
// ratios may be zero or negative as long as their sum is positive; no ratios give no parts.
std::vector<Money> Money::allocate(const std::vector<Int> &ratios) const {
    std::vector<Money> out;
    if (ratios.empty()) return out;
    const Int total = std::accumulate(ratios.begin(), ratios.end(), Int(0));
    if (total <= 0) throw MoneyException("Allocation ratios must sum to a positive number");

    const int d = std::clamp(_currency->decimals, 0, 8);
    const Int amount = roundedUnits(_units, d);
    const Int &u = pow10(8 - d);

    const std::size_t n = ratios.size();
    std::vector<Int> parts(n);
    std::vector<Int> remainders(n);
    Int sumParts = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Int share = amount * ratios[i] / total;  // truncated toward zero
        // Parts are whole minor units, rounded down, with the rest kept for ranking. 10.00 split
        // 1:1:1 gives 3.33 three times, which leaves k = 1 below.
        Int part = share / u * u;                       // toward zero ...
        if (part > share) part -= u;                    // ... then down to minus infinity
        parts[i] = part;
        remainders[i] = share - part;
        sumParts += part;
    }
    Int k = (amount - sumParts) / u;

    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Largest remainder first; the stable sort lets earlier entries win ties, so 10.00 in three is
    // 3.34, 3.33, 3.33 on every run.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return remainders[a] > remainders[b]; });
    // Fewer than n minor units are left over, so one pass is enough. k is negative when shares of
    // a negative amount were cut toward zero: -0.00000001 in three, at 8 decimals, gives shares of
    // 0 and k = -1.
    for (std::size_t idx = 0; idx < n && k != 0; ++idx) {
        if (k > 0) {
            parts[order[idx]] += u;
            --k;
        } else {
            parts[order[idx]] -= u;
            ++k;
        }
    }

    out.reserve(n);
    for (auto &part : parts) out.push_back(Money(std::move(part), _currency));
    return out;
}

int Money::compare(const Money &other) const {
    requireSameCurrency(other);
    return _units < other._units ? -1 : (_units > other._units ? 1 : 0);
}

bool Money::isZero() const { return _units.is_zero(); }

bool Money::isPositive() const { return _units.sign() > 0; }

bool Money::isNegative() const { return _units.sign() < 0; }

std::string Money::amount() const { return layout(_units, 8); }

// Rounds to the currency's digits, while amount() shows all 8: 1.005 prints as "1.01" in ILS and
// "1.005" in JOD.
std::string Money::toDecimalString() const {
    const int d = std::clamp(_currency->decimals, 0, 8);
    return layout(roundedScaled(_units, d), d);
}

double Money::toDouble() const {
    // Goes through the rounded text, so the double is the one nearest to what is printed;
    // from_chars does not depend on the locale.
    const std::string text = toDecimalString();
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

nlohmann::ordered_json Money::toJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["amount"] = toDecimalString();
    j["currency"] = _currency->code;
    return j;
}

std::string Money::toString() const { return toDecimalString() + " " + _currency->code; }

std::size_t Money::hash() const {
    std::size_t h = boost::multiprecision::hash_value(_units);
    // Mixes in the code only, so amounts that differ just in decimals or symbol hash alike.
    return h ^ (std::hash<std::string>{}(_currency->code) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

}  // namespace kelu

// Exact money: a signed count of hundred-millionths (10^-8) of a currency unit and the currency
// it is counted in. Immutable; every operation returns a new value. Nothing is rounded to the
// currency's decimals unless the operation says so. Every misuse throws MoneyException.
#pragma once

#include "domain/calc/currency.h"

#include <boost/multiprecision/cpp_int.hpp>
#include <nlohmann/json_fwd.hpp>

#include <concepts>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelu {

class Money {
public:
    using Int = boost::multiprecision::cpp_int;

    static const Int _one;  // 10^8: one whole currency unit in units
    static const Int _ten;  // 10

    // Construction. The amount is a decimal text ("12.5", "-0.25") or an integer.
    static Money of(std::string_view amount, const Currency &currency);
    template <std::integral T>
    static Money of(T amount, const Currency &currency) { return fromUnits(normalizeUnits(static_cast<long long>(amount)), currency); }
    static Money of(double, const Currency &) = delete;  // floats cross as six-decimal texts
    static Money zero(const Currency &currency);
    static Money fromUnits(Int units, const Currency &currency);

    // The units of a decimal text or an integer: digits beyond the eighth decimal are dropped.
    // An empty or blank text reads as 0; anything not matching -?digits(.digits)? throws
    // "Invalid amount: <trimmed text>".
    static Int normalizeUnits(std::string_view text);
    static Int normalizeUnits(long long value);
    static Int normalizeUnits(int value) { return normalizeUnits(static_cast<long long>(value)); }
    static Int normalizeUnits(double) = delete;
    // The canonical 8-decimal text of a decimal text ("0.05" -> "0.05000000").
    static std::string normalize(std::string_view text);

    // Arithmetic. plus/minus need the same currency code.
    Money plus(const Money &other) const;
    Money minus(const Money &other) const;
    Money times(std::string_view factor) const;
    Money times(long long factor) const;
    Money times(int factor) const { return times(static_cast<long long>(factor)); }
    Money times(double) const = delete;
    Money dividedBy(std::string_view divisor) const;
    Money dividedBy(long long divisor) const;
    Money dividedBy(int divisor) const { return dividedBy(static_cast<long long>(divisor)); }
    Money dividedBy(double) const = delete;
    Money percent(std::string_view rate) const;
    Money percent(long long rate) const;
    Money percent(int rate) const { return percent(static_cast<long long>(rate)); }
    Money percent(double) const = delete;
    // The same two with the factor or divisor already read as units (10^-8).
    Money timesUnits(const Int &factorUnits) const;
    Money dividedByUnits(const Int &divisorUnits) const;
    Money negated() const;
    // Half-up (away from zero) to the currency's decimals, kept at the 8-decimal scale.
    Money round() const;
    // Nearest multiple of a cash step (halves away from zero); a step <= 0 rounds as round().
    Money roundToStep(std::string_view step) const;
    // Largest-remainder split of the amount rounded to the currency's precision.
    std::vector<Money> allocate(const std::vector<Int> &ratios) const;

    // Reading.
    int compare(const Money &other) const;
    int compareTo(const Money &other) const { return compare(other); }
    bool isZero() const;
    bool isPositive() const;
    bool isNegative() const;
    const Int &units() const { return _units; }
    const Currency &currency() const { return *_currency; }
    std::string amount() const;           // exact 8-decimal text
    std::string toDecimalString() const;  // rounded to the currency's decimals
    double toDouble() const;
    nlohmann::ordered_json toJson() const;
    std::string toString() const;  // "12.50 ILS"

    // Same currency code and same units; other currencies are simply unequal.
    friend bool operator==(const Money &a, const Money &b) {
        return a._units == b._units && (a._currency == b._currency || a._currency->code == b._currency->code);
    }
    std::size_t hash() const;

    // Half-up rounding of units at d decimals, as the scaled integer (units / 10^(8-d)).
    static Int roundedScaled(const Int &units, int decimals);
    // Half-up rounding of units at d decimals, back at the 8-decimal scale.
    static Int roundedUnits(const Int &units, int decimals);

private:
    Money(Int units, const Currency *currency) : _units(std::move(units)), _currency(currency) {}
    // The one shared copy of a currency (the registry's own entries, or one kept for the run).
    static const Currency *intern(const Currency &currency);
    void requireSameCurrency(const Money &other) const;

    Int _units;
    const Currency *_currency;  // shared, immutable, lives for the run
};

}  // namespace kelu

template <>
struct std::hash<kelu::Money> {
    std::size_t operator()(const kelu::Money &m) const noexcept { return m.hash(); }
};

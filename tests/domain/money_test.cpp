/*
 * Checks a decimal money type that holds an amount as whole units of 0.00000001 beside its
 * currency. Amounts enter as text, arithmetic stays on those units and cuts what falls below the
 * last one, and rounding to the currency's decimals comes only with printing, round or allocate,
 * or to a step with roundToStep. The tests follow that path from reading through printing,
 * arithmetic, steps and shares to the currency registry. Most tests are tables of inputs and exact
 * expected texts, and failures are compared by message through moneyError.
 */
#include "domain/calc/currency_registry.h"
#include "domain/calc/money.h"
#include "domain/calc/money_exception.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <unordered_set>
#include <vector>

namespace kelu {

namespace {

// The case tables below keep these results in reference members, so what the registry hands out
// has to outlive the call.
const Currency &ils() { return CurrencyRegistry::get("ILS"); }
const Currency &usd() { return CurrencyRegistry::get("USD"); }
const Currency &jod() { return CurrencyRegistry::get("JOD"); }

Money ils(const char *amount) { return Money::of(amount, ils()); }

// Runs f and returns the MoneyException message it threw, or "<no exception>".
template <typename F>
std::string moneyError(F &&f) {
    // Another exception type passes through and fails the test. A call that throws nothing yields
    // a text no expected message equals, so a missing failure shows up as a mismatch.
    try {
        f();
    } catch (const MoneyException &e) {
        return e.message();
    }
    return "<no exception>";
}

TEST(MoneyReading, DecimalTextsReadToUnits) {
    struct Case {
        const char *text;
        long long units;
    } cases[] = {
        {"1.5", 150000000},          {"1.50000000", 150000000}, {"1.500000009", 150000000},
        {"0.123456789", 12345678},   {"3", 300000000},          {"", 0},
        {"   ", 0},                  {" 12.5 ", 1250000000},    {"-0.25", -25000000},
        {"-0", 0},                   {"-0.000", 0},             {"007.1", 710000000},
    };
    // One whole is 100000000 units. Digits after the eighth decimal are cut, not rounded:
    // "1.500000009" gives 150000000 and "0.123456789" gives 12345678. Empty and blank texts read
    // as zero instead of failing.
    for (const auto &c : cases) {
        EXPECT_EQ(Money::normalizeUnits(c.text), Money::Int(c.units)) << '"' << c.text << '"';
    }
    // An integer argument counts whole amounts, not units: 3 becomes 300000000, as the text does.
    EXPECT_EQ(Money::normalizeUnits(3), Money::normalizeUnits("3"));
    // Large values keep every digit.
    EXPECT_EQ(Money::normalizeUnits("123456789012345678901.5").str(), "12345678901234567890150000000");
}

TEST(MoneyReading, UnreadableTextsFailWithTheTrimmedText) {
    // A point needs digits on both sides, the only sign taken is one leading minus, and exponents,
    // commas and inner blanks are refused.
    const char *bad[] = {"1.", ".5", "+1", "1,5", "1e3", "1 000", "abc", "--1", "-", "1.2.3",
                         "\xD9\xA1\xD9\xA2", "0x10", "1.5-"};
    for (const char *text : bad) {
        EXPECT_EQ(moneyError([&] { Money::normalizeUnits(text); }), std::string("Invalid amount: ") + text)
            << '"' << text << '"';
    }
    // The message quotes the text without its outer blanks. The lines after it show that factors,
    // divisors, percentages and steps are refused by the same rules as amounts.
    EXPECT_EQ(moneyError([] { Money::of("  1e3 ", ils()); }), "Invalid amount: 1e3");
    EXPECT_EQ(moneyError([] { ils("1").times("x"); }), "Invalid amount: x");
    EXPECT_EQ(moneyError([] { ils("1").dividedBy("1,0"); }), "Invalid amount: 1,0");
    EXPECT_EQ(moneyError([] { ils("1").percent("15%"); }), "Invalid amount: 15%");
    EXPECT_EQ(moneyError([] { ils("1").roundToStep("0,05"); }), "Invalid amount: 0,05");
    EXPECT_EQ(moneyError([] { Money::normalize("1."); }), "Invalid amount: 1.");
}

TEST(MoneyReading, NormalizeGivesTheCanonicalText) {
    EXPECT_EQ(Money::normalize("0.05"), "0.05000000");
    EXPECT_EQ(Money::normalize(""), "0.00000000");
    EXPECT_EQ(Money::normalize("-0"), "0.00000000");
    EXPECT_EQ(Money::normalize("-1.5"), "-1.50000000");
    // Spellings of one value share one text, so normalized texts can be compared as plain strings.
    EXPECT_EQ(Money::normalize("0.05"), Money::normalize("0.050"));
}

TEST(MoneyPrinting, RoundsHalfAwayFromZeroAndNeverPrintsMinusZero) {
    struct Case {
        const char *amount;
        const Currency &currency;
        const char *decimal;
        const char *exact;
    } cases[] = {
        {"2.345", ils(), "2.35", "2.34500000"},    {"-2.345", ils(), "-2.35", "-2.34500000"},
        {"-0.004", ils(), "0.00", "-0.00400000"},  {"-0.005", ils(), "-0.01", "-0.00500000"},
        {"1.2345", jod(), "1.235", "1.23450000"},  {"12.5", ils(), "12.50", "12.50000000"},
        {"12.5", jod(), "12.500", "12.50000000"},  {"0.05", ils(), "0.05", "0.05000000"},
        {"-3.1", ils(), "-3.10", "-3.10000000"},   {"1.25", jod(), "1.250", "1.25000000"},
        {"-0.0004", jod(), "0.000", "-0.00040000"}, {"0", ils(), "0.00", "0.00000000"},
        {"2.344999999", ils(), "2.34", "2.34499999"},
    };
    // Two texts are checked per amount: the printed one, rounded to the currency's decimals, and
    // the exact one with eight. -0.004 prints as 0.00 without its sign while the exact text keeps
    // it; -0.005 is a tie and goes to -0.01. 2.344999999 is first cut to 2.34499999 and so stays
    // below the tie, printing 2.34.
    for (const auto &c : cases) {
        const Money m = Money::of(c.amount, c.currency);
        EXPECT_EQ(m.toDecimalString(), c.decimal) << c.amount;
        EXPECT_EQ(m.amount(), c.exact) << c.amount;
    }
    EXPECT_EQ(ils("12.5").toString(), "12.50 ILS");
    EXPECT_DOUBLE_EQ(ils("2.345").toDouble(), 2.35);
    EXPECT_EQ(ils("-2.345").round().amount(), "-2.35000000");
    EXPECT_EQ(Money::of("1.2345", jod()).round().amount(), "1.23500000");
    // The JSON carries the rounded amount as a string, so 1.2345 leaves as "1.235" and no binary
    // fraction comes in. Ordered JSON keeps the insertion order, which makes the key order part of
    // this check.
    const nlohmann::ordered_json json = Money::of("1.2345", jod()).toJson();
    EXPECT_EQ(json.dump(), R"({"amount":"1.235","currency":"JOD"})");
}

TEST(MoneyArithmetic, TruncatesAtEightDecimalsAndRoundsOnlyWhenAsked) {
    EXPECT_EQ(ils("1.00").times("0.333").amount(), "0.33300000");
    EXPECT_EQ(ils("-1.00").times("0.333").amount(), "-0.33300000");
    EXPECT_EQ(ils("1.00").dividedBy(3).amount(), "0.33333333");
    // Cutting goes toward zero on both sides: 100000000 / 3 leaves 33333333 units, and the
    // negative amount mirrors it. Rounding down would give -0.33333334 here.
    EXPECT_EQ(ils("-1.00").dividedBy(3).amount(), "-0.33333333");
    // 15 percent of 1999000000 units is 299850000, exactly 2.9985. Only the printing on the next
    // line turns it into 3.00.
    EXPECT_EQ(ils("19.99").percent(15).amount(), "2.99850000");
    EXPECT_EQ(ils("19.99").percent("15").toDecimalString(), "3.00");
    EXPECT_EQ(ils("0.1").times("3").amount(), "0.30000000");
    EXPECT_EQ(ils("10").plus(ils("0.25")).minus(ils("20")).amount(), "-9.75000000");
    EXPECT_EQ(ils("0.00000001").times("0.5").amount(), "0.00000000");  // truncated toward zero
}

TEST(MoneyArithmetic, DivisionByZeroAndMixedCurrenciesFail) {
    EXPECT_EQ(moneyError([] { ils("1").dividedBy(0); }), "Division by zero");
    // The only non-zero digit stands at the ninth decimal and is cut while reading, so the divisor
    // is already zero when it is tested. The empty text below reads as zero too.
    EXPECT_EQ(moneyError([] { ils("1").dividedBy("0.000000001"); }), "Division by zero");
    EXPECT_EQ(moneyError([] { ils("1").dividedBy(""); }), "Division by zero");
    const Money a = ils("1");
    const Money b = Money::of("1", usd());
    // The receiver's currency is named first, so swapping the operands swaps the codes in the
    // message.
    EXPECT_EQ(moneyError([&] { a.plus(b); }), "Currency mismatch: ILS vs USD");
    EXPECT_EQ(moneyError([&] { b.minus(a); }), "Currency mismatch: USD vs ILS");
    EXPECT_EQ(moneyError([&] { a.compare(b); }), "Currency mismatch: ILS vs USD");
    // Equality across currencies answers false, whereas compare throws.
    EXPECT_FALSE(a == b);
    try {
        a.plus(b);
    } catch (const MoneyException &e) {
        // what() puts the type name before the text that message() returns bare.
        EXPECT_STREQ(e.what(), "MoneyException: Currency mismatch: ILS vs USD");
    }
    // A failed operation leaves its operands as they were.
    EXPECT_EQ(a.amount(), "1.00000000");
}

TEST(MoneyArithmetic, CompareEqualityAndHash) {
    EXPECT_EQ(ils("1.5").compare(ils("1.50")), 0);
    EXPECT_EQ(ils("-1").compareTo(ils("1")), -1);
    EXPECT_EQ(ils("2").compare(ils("1.99999999")), 1);
    EXPECT_TRUE(ils("1.5") == ils("1.50000000"));
    EXPECT_FALSE(ils("1.5") == Money::of("1.5", jod()));
    EXPECT_TRUE(Money::zero(ils()).isZero());
    EXPECT_FALSE(Money::zero(ils()).isPositive());
    EXPECT_TRUE(ils("0.00000001").isPositive());
    // Both spellings of 1.5 ILS must hash alike to merge into one entry; the same number in USD
    // stays a second one.
    std::unordered_set<Money> set{ils("1.5"), ils("1.50"), Money::of("1.5", usd())};
    EXPECT_EQ(set.size(), 2u);
}

TEST(MoneyRounding, RoundsToCashSteps) {
    struct Case {
        const char *amount;
        const char *step;
        const char *result;
    } cases[] = {
        {"10.23", "0.05", "10.25000000"},  {"10.225", "0.05", "10.25000000"}, {"10.274", "0.05", "10.25000000"},
        {"10.275", "0.05", "10.30000000"}, {"-10.225", "0.05", "-10.25000000"}, {"10.274", "0.5", "10.50000000"},
        {"7.5", "1", "8.00000000"},        {"10.22", "0.05", "10.20000000"},  {"-7.5", "1", "-8.00000000"},
        // A step of zero, empty or below zero rounds to the currency's decimals instead.
        {"2.345", "0", "2.35000000"},      {"2.345", "", "2.35000000"},       {"2.345", "-0.05", "2.35000000"},
        // No rounding to the currency's decimals afterwards.
        {"1.0", "0.333", "0.99900000"},
    };
    // The amount goes to the nearest multiple of the step, ties away from zero: 10.225 / 0.05 is
    // 204.5, which becomes 205 steps or 10.25. With a step of 0.333, 1.0 is about 3.003 steps, so
    // three remain and 0.999 is kept unrounded.
    for (const auto &c : cases) {
        EXPECT_EQ(ils(c.amount).roundToStep(c.step).amount(), c.result) << c.amount << " step " << c.step;
    }
}

std::vector<std::string> texts(const std::vector<Money> &parts) {
    std::vector<std::string> out;
    for (const auto &p : parts) out.push_back(p.toDecimalString());
    return out;
}

TEST(MoneyAllocation, LargestRemainderWithTiesToLowerIndexes) {
    using V = std::vector<std::string>;
    struct Case {
        const char *amount;
        const Currency &currency;
        std::vector<Money::Int> weights;
        V parts;
    } cases[] = {
        {"10.00", ils(), {1, 1, 1}, V{"3.34", "3.33", "3.33"}},
        {"-10.00", ils(), {1, 1, 1}, V{"-3.33", "-3.33", "-3.34"}},
        {"100.00", ils(), {1, 2, 3}, V{"16.67", "33.33", "50.00"}},
        {"1.000", jod(), {1, 1, 1}, V{"0.334", "0.333", "0.333"}},
        {"0.02", ils(), {1, 1, 1}, V{"0.01", "0.01", "0.00"}},
        {"5.00", ils(), {0, 1}, V{"0.00", "5.00"}},
        {"0", ils(), {1, 2}, V{"0.00", "0.00"}},
        // The amount shared is the receiver rounded half-up first.
        {"9.999", ils(), {1, 1}, V{"5.00", "5.00"}},
        {"0.05", ils(), {3, 1, 1}, V{"0.03", "0.01", "0.01"}},
    };
    // 100.00 by 1, 2, 3 gives 1666.67, 3333.33 and 5000 cents; the whole cents add up to 9999, and
    // the missing one goes to the largest fraction, the first. For -10.00 by thirds each share
    // starts at -3.34, and the two cents left over go to the first two parts.
    for (const auto &c : cases) {
        const std::vector<Money> parts = Money::of(c.amount, c.currency).allocate(c.weights);
        EXPECT_EQ(texts(parts), c.parts) << c.amount;
        Money sum = Money::zero(c.currency);
        for (const auto &p : parts) sum = sum.plus(p);
        // The sum is compared in exact units, so a part with digits hidden by the two-decimal
        // texts would be noticed.
        EXPECT_EQ(sum, Money::of(c.amount, c.currency).round()) << c.amount;
    }
    // No weights means no parts, not the failure that weights adding up to zero cause.
    EXPECT_TRUE(ils("10").allocate({}).empty());
    EXPECT_EQ(moneyError([] { ils("10").allocate({0, 0}); }), "Allocation ratios must sum to a positive number");
    EXPECT_EQ(moneyError([] { ils("10").allocate({2, -2}); }), "Allocation ratios must sum to a positive number");
}

TEST(CurrencyRegistryTest, LooksUpCodesInAnyCase) {
    const Currency &jd = CurrencyRegistry::get("jod");
    EXPECT_EQ(jd.code, "JOD");
    EXPECT_EQ(jd.decimals, 3);
    EXPECT_EQ(jd.symbol, "JD");
    EXPECT_EQ(CurrencyRegistry::get("ILS").symbol, "\u20AA");
    EXPECT_EQ(CurrencyRegistry::get("EUR").symbol, "\u20AC");
    // Adding a currency to the registry means changing this count.
    EXPECT_EQ(CurrencyRegistry::all().size(), 7u);
    EXPECT_EQ(moneyError([] { CurrencyRegistry::get("XYZ"); }), "Unknown currency: XYZ");
    // The lookup ignores case, but the message repeats the code as it was given.
    EXPECT_EQ(moneyError([] { CurrencyRegistry::get("xyz"); }), "Unknown currency: xyz");
    // The symbol takes no part in currency equality; the code alone is not enough either, since
    // other decimals make it unequal.
    EXPECT_TRUE((Currency{"ILS", 2, "x"} == ils()));
    EXPECT_FALSE((Currency{"ILS", 3, "\u20AA"} == ils()));
}

}  // namespace

namespace {

TEST(MoneyCurrencies, CurrenciesOutsideTheRegistryKeepTheirOwnPrecision) {
    const Currency yen{"JPY", 0, "\u00A5"};
    EXPECT_EQ(Money::of("2.5", yen).toDecimalString(), "3");
    EXPECT_EQ(Money::of("-2.5", yen).toDecimalString(), "-3");
    EXPECT_EQ(Money::of("-0.4", yen).toDecimalString(), "0");
    // Ten units without decimals split into 3, 3, 3 with one left over, which goes to the first
    // part.
    EXPECT_EQ(Money::of("10", yen).allocate({1, 1, 1})[0].toDecimalString(), "4");
    const Currency fine{"XBT", 8, "x"};
    const Money m = Money::of("1.123456789", fine);
    // With eight decimals the currency is as fine as the units, so the ninth digit is lost on
    // reading and round has nothing left to change.
    EXPECT_EQ(m.toDecimalString(), "1.12345678");
    EXPECT_EQ(m.round(), m);
    EXPECT_EQ(m.currency().symbol, "x");
    // The currency outlives the value it was built from.
    Money copy = Money::zero(ils());
    {
        // This currency is destroyed at the closing brace, before the checks read it through copy.
        // A Money that kept only a reference to it would dangle there. The assignment also has to
        // replace the ILS that copy started with.
        const Currency temporary{"KWD", 3, "KD"};
        copy = Money::of("1.2345", temporary);
    }
    EXPECT_EQ(copy.toString(), "1.235 KWD");
    EXPECT_EQ(copy.currency().symbol, "KD");
}

}  // namespace

}  // namespace kelu

// The number policies of the lenient reader families, as a table: each family reads every
// value the way its named policy says, and families of one policy read alike.
#include "base/json/json_utils.h"
#include "data/models/pos/shift_readers.h"
#include "data/repositories/catalog_readers.h"
#include "domain/pos/pos_config_readers.h"
#include "domain/pricing/pricing_readers.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace kelu {

namespace {

using Int = std::optional<std::int64_t>;
using Dec = std::optional<double>;
// 9223372036854775807, the value at which the truncating policy stops for numbers too large to
// hold.
constexpr auto kMaxInt = std::numeric_limits<std::int64_t>::max();

// One JSON value with what each policy makes of it; an empty optional means that it does not read
// as an integer.
struct IntegerCase {
    Json value;
    Int truncating;
    Int integersOnly;
};

TEST(LenientReaderPolicies, IntegersReadAlikeWithinEachPolicy) {
    // Truncating cuts toward zero, so 5.9 gives 5 and -5.9 gives -5, while integersOnly refuses
    // even 5.0. The unsigned 18446744073709551615 is still an integer in JSON, so both policies
    // stop it at kMaxInt; 1e300 is a decimal and only truncating takes it. Text reads when all of
    // it, less the blanks around it, is an integer.
    const IntegerCase cases[] = {
        {Json(5), 5, 5},
        {Json(-7), -7, -7},
        {Json(5.0), 5, std::nullopt},
        {Json(5.9), 5, std::nullopt},
        {Json(-5.9), -5, std::nullopt},
        {Json(1e300), kMaxInt, std::nullopt},
        {Json(18446744073709551615ULL), kMaxInt, kMaxInt},
        {Json("5"), 5, 5},
        {Json(" -12 "), -12, -12},
        {Json("5.0"), std::nullopt, std::nullopt},
        {Json("5x"), std::nullopt, std::nullopt},
        {Json(""), std::nullopt, std::nullopt},
        {Json(true), std::nullopt, std::nullopt},
        {Json(), std::nullopt, std::nullopt},
        {Json::array({5}), std::nullopt, std::nullopt},
        {Json::object(), std::nullopt, std::nullopt},
    };
    // The policy and the readers that follow it get the same value, so a reader that drifts from
    // its policy fails beside the value named in the trace.
    for (const IntegerCase &c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(readInteger(c.value, IntegerPolicy::truncating), c.truncating);
        EXPECT_EQ(asIntOrNull(c.value), c.truncating);
        EXPECT_EQ(readInteger(c.value, IntegerPolicy::integersOnly), c.integersOnly);
        EXPECT_EQ(catalog::intOrNull(c.value), c.integersOnly);
        EXPECT_EQ(pricing_readers::integer(c.value), c.integersOnly);
        EXPECT_EQ(pos_config_readers::intOrNull(c.value), c.integersOnly);
    }
}

TEST(LenientReaderPolicies, WhatEachFamilyAddsToItsIntegerPolicy) {
    // The core reader counts a bool as 1 or 0; the cash shift's gives 0 for a bool, for what
    // does not read, and for a decimal beyond the integers.
    EXPECT_EQ(asInt(Json(true)), 1);
    // The second argument is what comes back when the value does not read.
    EXPECT_EQ(asInt(Json("5.0"), 9), 9);
    EXPECT_EQ(rest::shiftWhole(Json(true)), 0);
    EXPECT_EQ(rest::shiftWhole(Json(5.9)), 5);
    // The table above has 1e300 stop at kMaxInt under the truncating policy; here it gives 0.
    EXPECT_EQ(rest::shiftWhole(Json(1e300)), 0);
    EXPECT_EQ(rest::shiftWhole(Json("5.0")), 0);
}

// As IntegerCase, for decimals: an empty optional means that the value does not read.
struct DecimalCase {
    Json value;
    Dec plain;
    Dec commasIgnored;
};

TEST(LenientReaderPolicies, DecimalsReadAlikeWithinEachPolicy) {
    // The policies part only at "1,234.5". A number inside text may have blanks around it and an
    // exponent, so " 1e3 " reads as 1000.
    const DecimalCase cases[] = {
        {Json(5), 5.0, 5.0},
        {Json(2.5), 2.5, 2.5},
        {Json("5.0"), 5.0, 5.0},
        {Json(" 1e3 "), 1000.0, 1000.0},
        {Json("1,234.5"), std::nullopt, 1234.5},
        {Json("abc"), std::nullopt, std::nullopt},
        {Json(""), std::nullopt, std::nullopt},
        {Json(true), std::nullopt, std::nullopt},
        {Json(), std::nullopt, std::nullopt},
        {Json::array({1}), std::nullopt, std::nullopt},
    };
    for (const DecimalCase &c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(readDecimal(c.value, DecimalPolicy::plain), c.plain);
        EXPECT_EQ(pricing_readers::numOrNull(c.value), c.plain);
        EXPECT_EQ(rest::shiftRealOrNull(c.value), c.plain);
        // This reader returns a plain number, so a value that does not read comes out as 0 and
        // looks the same as a real 0.
        EXPECT_EQ(catalog::num(c.value), c.plain.value_or(0));
        EXPECT_EQ(readDecimal(c.value, DecimalPolicy::commasIgnored), c.commasIgnored);
        EXPECT_EQ(asDoubleOrNull(c.value), c.commasIgnored);
    }
}

}  // namespace

}  // namespace kelu

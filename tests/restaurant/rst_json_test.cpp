/*
 * Pins down how loosely typed JSON values are read into text, numbers, booleans, dates, maps and
 * lists of maps. Each reader gets values of the right and the wrong type, and the expected result
 * is a converted value, an empty optional or the caller's fallback. The readers keep no state
 * between calls here, so the tests stand alone.
 */
#include "restaurant/data/rst_json.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelu {

using Json = nlohmann::ordered_json;

TEST(RstJson, TextReaders) {
    EXPECT_EQ(J::string(Json()), "");
    // An empty text counts as missing, so the fallback wins, while the blanks in " a " below are
    // kept.
    EXPECT_EQ(J::string(Json(""), "x"), "x");
    EXPECT_EQ(J::stringOrNull(Json(12)), "12");
    EXPECT_EQ(J::stringOrNull(Json(1.5)), "1.5");
    EXPECT_EQ(J::stringOrNull(Json(true)), "true");
    EXPECT_EQ(J::stringOrNull(Json("")), std::nullopt);
    EXPECT_EQ(J::stringOrNull(Json(" a ")), " a ");
}

TEST(RstJson, IntegerReaders) {
    struct Case {
        Json in;
        std::optional<std::int64_t> out;
    };
    // Fractions are cut towards zero (-3.7 gives -3), hex and surrounding blanks are accepted, and
    // 1e30, too large for 64 bits, gives nothing.
    const std::vector<Case> cases = {
        {"12", 12}, {"12.9", 12}, {"-3.7", -3}, {7.99, 7}, {"0x1F", 31}, {" 42 ", 42}, {true, std::nullopt},
        {"NaN", std::nullopt}, {"Infinity", std::nullopt}, {"abc", std::nullopt}, {Json::object(), std::nullopt},
        {Json::array(), std::nullopt}, {Json(), std::nullopt}, {-5, -5}, {1e30, std::nullopt},
    };
    for (const Case &c : cases) EXPECT_EQ(J::intOrNull(c.in), c.out) << c.in.dump();
    EXPECT_EQ(J::integer(Json("zz"), 5), 5);
}

TEST(RstJson, RealReaders) {
    EXPECT_EQ(J::doubleOrNull(Json("2.50")), 2.5);
    EXPECT_EQ(J::doubleOrNull(Json("2,50")), std::nullopt);
    EXPECT_EQ(J::doubleOrNull(Json(3)), 3.0);
    EXPECT_EQ(J::doubleOrNull(Json("1e3")), 1000.0);
    // Unlike the integer reader, this one lets NaN and the infinities through.
    EXPECT_TRUE(std::isnan(*J::doubleOrNull(Json("NaN"))));
    EXPECT_EQ(*J::doubleOrNull(Json("-Infinity")), -INFINITY);
    EXPECT_EQ(J::doubleOrNull(Json(true)), std::nullopt);
    EXPECT_EQ(J::number(Json()), 0.0);
}

TEST(RstJson, BooleanReader) {
    struct Case {
        Json in;
        bool fallback;
        bool out;
    };
    // An unknown word such as "yes" yields whichever fallback was given, so it appears with both.
    const std::vector<Case> cases = {
        {"TRUE", false, true}, {"yes", false, false}, {"yes", true, true}, {0.0, true, false}, {2, false, true},
        {"0", true, false},    {"1", false, true},    {" true", false, false}, {Json(), true, true},
        {Json::object(), true, true}, {false, true, false},
    };
    for (const Case &c : cases) EXPECT_EQ(J::boolean(c.in, c.fallback), c.out) << c.in.dump();
}

TEST(RstJson, DateReader) {
    auto utc = J::dateOrNull(Json("2024-03-07T10:15:00Z"));
    ASSERT_TRUE(utc);
    EXPECT_EQ(utc->timeSpec(), Qt::UTC);
    EXPECT_EQ(utc->time(), QTime(10, 15));
    // A date without a time means local midnight, not UTC.
    auto day = J::dateOrNull(Json("2024-03-07"));
    ASSERT_TRUE(day);
    EXPECT_EQ(day->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(day->time(), QTime(0, 0));
    EXPECT_EQ(J::dateOrNull(Json(20240307)), std::nullopt);
    EXPECT_EQ(J::dateOrNull(Json("soon")), std::nullopt);
}

TEST(RstJson, MapReaders) {
    EXPECT_EQ(J::map(Json::array({1})), Json::object());
    EXPECT_EQ(J::map(Json{{"1", 2}}), (Json{{"1", 2}}));
    // Entries that are not objects are dropped and the order of the rest is kept.
    const Json list = Json::array({Json{{"a", 1}}, 2, nullptr, Json{{"b", 2}}});
    EXPECT_EQ(J::mapList(list), Json::array({Json{{"a", 1}}, Json{{"b", 2}}}));
    EXPECT_EQ(J::mapList(Json("x")), Json::array());
}

}  // namespace kelu

// Lenient JSON readers and the page record.
#include "base/json/json_utils.h"
#include "core/utils/paginated.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {

Json parse(const char *text) { return Json::parse(text); }

TEST(JsonReaders, AsIntReadsEveryKind) {
    struct Case {
        const char *json;
        std::int64_t expected;
    };
    // Numbers are cut toward zero, so -42.9 gives -42, and ones beyond the range stop at
    // INT64_MAX. Text has to be a whole decimal integer once trimmed: " 7 " gives 7, while "4.5",
    // "0x10" and twenty nines give the fallback -1.
    const Case cases[] = {
        {R"("42")", 42},  {"42.9", 42},     {"-42.9", -42},   {"true", 1},
        {"false", 0},     {R"("4.5")", -1}, {"null", -1},     {R"("abc")", -1},
        {"[1]", -1},      {R"({"a":1})", -1}, {R"(" 7 ")", 7}, {R"("+7")", 7},
        {R"("-7")", -7},  {R"("")", -1},    {R"("0x10")", -1}, {"1e30", INT64_MAX},
        {R"("99999999999999999999")", -1},  {"18446744073709551615", INT64_MAX},
    };
    for (const Case &c : cases) EXPECT_EQ(asInt(parse(c.json), -1), c.expected) << c.json;
    // Null with no fallback named gives 0.
    EXPECT_EQ(asInt(Json()), 0);
}

// Stricter than asInt: a boolean counts as unreadable here, although asInt turns true into 1. The
// number 12.7 is still cut to 12, but the text "12.5" gives none.
TEST(JsonReaders, AsIntOrNullGivesNoneForUnreadable) {
    EXPECT_EQ(asIntOrNull(parse("12.7")), 12);
    EXPECT_EQ(asIntOrNull(parse(R"("12")")), 12);
    EXPECT_EQ(asIntOrNull(parse(R"("12.5")")), std::nullopt);
    EXPECT_EQ(asIntOrNull(parse("true")), std::nullopt);
    EXPECT_EQ(asIntOrNull(Json()), std::nullopt);
}

TEST(JsonReaders, AsBoolTakesOnlyThreeTrueSpellings) {
    struct Case {
        const char *json;
        bool expected;
    };
    // Text is trimmed and compared without regard to case, and the text "2" is false. The number 2
    // is true because it is not zero, and 0.5 shows that a number is not cut to an integer before
    // that check. Lists and objects are false.
    const Case cases[] = {
        {R"("Yes")", true},    {R"("  TRUE ")", true}, {R"("1")", true},  {R"("no")", false},
        {R"("on")", false},    {R"("2")", false},      {"2", true},       {"0.0", false},
        {"0.5", true},         {"0", false},           {"[true]", false}, {R"({"a":1})", false},
    };
    for (const Case &c : cases) EXPECT_EQ(asBool(parse(c.json)), c.expected) << c.json;
    EXPECT_TRUE(asBool(Json(), true));
    EXPECT_FALSE(asBool(Json()));
    // The fallback is for null alone.
    EXPECT_FALSE(asBool(parse(R"("maybe")"), true));
}

TEST(JsonReaders, AsDoubleDropsThousandsCommas) {
    EXPECT_DOUBLE_EQ(asDouble(parse(R"("1,234.5")")), 1234.5);
    EXPECT_DOUBLE_EQ(asDouble(parse(R"("letters")"), 9), 9);
    // A boolean is a readable value here, so false gives 0 and not the fallback 9; asDoubleOrNull
    // below gives none for a boolean.
    EXPECT_DOUBLE_EQ(asDouble(parse("false"), 9), 0);
    EXPECT_DOUBLE_EQ(asDouble(parse("true")), 1);
    EXPECT_DOUBLE_EQ(asDouble(parse("7")), 7);
    EXPECT_DOUBLE_EQ(asDouble(parse(R"("1e3")")), 1000);
    EXPECT_DOUBLE_EQ(asDouble(parse(R"(".5")")), 0.5);
    // The value is text, so the JSON parser accepts it; only the conversion to double overflows,
    // and the fallback 3 comes back.
    EXPECT_DOUBLE_EQ(asDouble(parse(R"("1e999")"), 3), 3);  // not finite
    EXPECT_DOUBLE_EQ(asDouble(parse(R"("NaN")"), 3), 3);
    EXPECT_DOUBLE_EQ(asDouble(parse("[]"), 3), 3);
    EXPECT_EQ(asDoubleOrNull(parse("true")), std::nullopt);
    // A comma is dropped wherever it stands and is not read as a decimal point, so "2,5" becomes
    // 25.
    EXPECT_EQ(asDoubleOrNull(parse(R"("2,5")")), 25.0);
    EXPECT_EQ(asDoubleOrNull(Json()), std::nullopt);
}

TEST(JsonReaders, AsStringWritesTextForms) {
    // The parser keeps 3.0 as a floating value, so its text keeps the point instead of shrinking
    // to "3".
    EXPECT_EQ(asString(parse("3.0")), "3.0");
    EXPECT_EQ(asString(parse("0.1")), "0.1");
    EXPECT_EQ(asString(parse("1e21")), "1e+21");
    EXPECT_EQ(asString(parse("-12")), "-12");
    EXPECT_EQ(asString(parse("true")), "true");
    EXPECT_EQ(asString(Json(), "fb"), "fb");
    EXPECT_EQ(asString(parse("[1,2]")), "[1,2]");
    // Empty text counts as none, but a single space is kept, since nothing is trimmed.
    EXPECT_EQ(asStringOrNull(parse(R"("")")), std::nullopt);
    EXPECT_EQ(asStringOrNull(parse(R"(" ")")), " ");
    EXPECT_EQ(asStringOrNull(parse("0")), "0");
    EXPECT_EQ(asStringOrNull(Json()), std::nullopt);
}

TEST(JsonReaders, AsMapAndAsList) {
    EXPECT_EQ(asMap(parse(R"({"a":1})")), parse(R"({"a":1})"));
    EXPECT_EQ(asMap(parse("[1]")), Json::object());
    EXPECT_EQ(asMap(Json()), Json::object());

    // Counts how often the reader runs. Of the five elements only the two objects reach it; 3, "x"
    // and [4] are skipped without a call and leave no placeholder in the result.
    int calls = 0;
    const auto ids = asList(parse(R"([{"id":1},{"id":2},3,"x",[4]])"), [&](const Json &item) {
        ++calls;
        return asInt(jsonField(item, "id"));
    });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2}));
    // A value that is not a list gives an empty result, even when it is an object with an object
    // inside.
    EXPECT_TRUE(asList(parse(R"({"a":{}})"), [](const Json &) { return 0; }).empty());
}

TEST(JsonReaders, FieldOfNonObjectIsNull) {
    EXPECT_TRUE(jsonField(parse("[1]"), "a").is_null());
    EXPECT_TRUE(jsonField(parse(R"({"b":1})"), "a").is_null());
    EXPECT_EQ(jsonField(parse(R"({"a":5})"), "a"), 5);
}

// With no pagination object, perPage and total both take the number of elements read, here 3, and
// the current and last page are 1.
TEST(Paginated, DefaultsFollowTheElementsRead) {
    const auto page = Paginated<std::int64_t>::fromBody(
        parse(R"({"data":[{"id":1},{"id":2},{"id":3}]})"),
        [](const Json &item) { return asInt(jsonField(item, "id")); });
    EXPECT_EQ(page.data.size(), 3u);
    EXPECT_EQ(page.currentPage, 1);
    EXPECT_EQ(page.lastPage, 1);
    EXPECT_EQ(page.perPage, 3);
    EXPECT_EQ(page.total, 3);
}

TEST(Paginated, ReadsThePaginationObject) {
    // The single element cannot explain a total of 51, so the numbers must come from the
    // pagination object. The current page arrives as the text "2" and is still read as a number.
    const auto page = Paginated<std::int64_t>::fromBody(
        parse(R"({"data":[{"id":1}],
                  "pagination":{"current_page":"2","per_page":25,"total":51,"last_page":3}})"),
        [](const Json &item) { return asInt(jsonField(item, "id")); });
    EXPECT_EQ(page.currentPage, 2);
    EXPECT_EQ(page.perPage, 25);
    EXPECT_EQ(page.total, 51);
    EXPECT_EQ(page.lastPage, 3);
}

}  // namespace

}  // namespace kelu

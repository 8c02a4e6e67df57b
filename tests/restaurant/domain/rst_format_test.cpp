// The restaurant screens' number and text formatters and the keypad's input rule.
#include "restaurant/domain/rst_format.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {
using Json = nlohmann::ordered_json;
}

// Checks the text functions behind the restaurant screens: the keypad rule that builds a number
// key by key, the money and quantity formatters that accept JSON numbers or texts, and the choice
// of a field by language. The keypad keeps one dot, at most two decimals and no leading zero
// before another digit, so a key that would break this returns the text unchanged, as 3 does after
// 1.25.
TEST(RstFormat, ApplyNumKey) {
    struct Case {
        const char *text;
        const char *key;
        const char *result;
    };
    for (const Case &c : {Case{"", ".", "0."}, Case{"", "5", "5"}, Case{"0", "7", "7"}, Case{"0", "0", "0"},
                          Case{"0", ".", "0."}, Case{"12", "3", "123"}, Case{"1.2", ".", "1.2"},
                          Case{"1.2", "5", "1.25"}, Case{"1.25", "3", "1.25"}, Case{"12", ".", "12."},
                          Case{"0.", "0", "0.0"}, Case{"0.0", "7", "0.07"}}) {
        EXPECT_EQ(applyNumKey(c.text, c.key), c.result) << c.text << " + " << c.key;
    }
}

// A text that holds no number and a null both count as 0. Money has two decimals and no thousands
// separators, while a quantity drops needless zeros: 2.0 reads 2.
TEST(RstFormat, MoneyAndQuantityReadNumbersAndTexts) {
    EXPECT_EQ(rstMoney(Json(3), "ILS"), "3.00 ILS");
    EXPECT_EQ(rstMoney(Json(12.5)), "12.50");
    EXPECT_EQ(rstMoney(Json("7.456")), "7.46");
    EXPECT_EQ(rstMoney(Json("abc")), "0.00");
    EXPECT_EQ(rstMoney(Json()), "0.00");
    EXPECT_EQ(rstMoney(Json(-0.001)), "0.00");
    EXPECT_EQ(rstMoney(Json(1234567.891)), "1234567.89");
    EXPECT_EQ(rstQtyText(Json(2.0)), "2");
    EXPECT_EQ(rstQtyText(Json(1.5)), "1.5");
    EXPECT_EQ(rstQtyText(Json("0.25")), "0.25");
    EXPECT_EQ(rstQtyText(Json("x")), "0");
}

// A translation made only of blanks counts as missing, and one that is used comes back trimmed.
// For ar the base field is read directly, untrimmed, even when a name_ar exists.
TEST(RstFormat, LocalizedFallsBackToTheBaseField) {
    const Json row = {{"name", "برغر"}, {"name_en", "  "}, {"name_he", " בורגר "}, {"number", 7}};
    EXPECT_EQ(rstLocalized(row, "name", "en"), "برغر");
    EXPECT_EQ(rstLocalized(row, "name", "he"), "בורגר");
    EXPECT_EQ(rstLocalized(Json{{"name", " a "}, {"name_ar", "never"}}, "name", "ar"), " a ");
    EXPECT_EQ(rstLocalized(row, "number", "en"), "7");
    EXPECT_EQ(rstLocalized(row, "missing", "en"), "");
}

}  // namespace kelu

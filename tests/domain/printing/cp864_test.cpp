#include "domain/printing/cp864.h"

#include <gtest/gtest.h>

namespace kelu {
namespace {

using B = std::vector<std::uint8_t>;

TEST(Cp864Test, ArabicWordsWithTheirContextualForms) {
    struct Case {
        const char *text;
        bool rtl;
        B expected;
    };
    const Case cases[] = {
        {"الباقي", true, {0xF6, 0xE2, 0xA8, 0xC8, 0xE4, 0xC7}},
        {"الباقي", false, {0xC7, 0xE4, 0xC8, 0xA8, 0xE2, 0xF6}},
        {"لا", false, {0x9D}},
        {"بلا", false, {0xC8, 0x9E}},
        {"بلا", true, {0x9E, 0xC8}},
        {"الإجمالي", true, {0xF6, 0xE4, 0xA8, 0xE5, 0xCC, 0x3F, 0xC7}},
        // beh alone, ain in its four places, heh, yeh with hamza
        {"ب", false, {0xA9}},
        {"ع", false, {0xDF}},
        {"بع", false, {0xC8, 0xC5}},
        {"عب", false, {0xD9, 0xA9}},
        {"بعب", false, {0xC8, 0xEC, 0xA9}},
        {"هه", false, {0xE7, 0xF3}},
        {"ههه", false, {0xE7, 0xF4, 0xF3}},
        {"ئ", false, {0xC6}},
        {"بئب", false, {0xC8, 0xC6, 0xA9}},
        {"إ", false, {0x3F}},
        {"لأ", false, {0x99}},
        {"بلآ", false, {0xC8, 0xFA}},
        {"", true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(arabicToCp864(c.text, c.rtl), c.expected);
    }
}

TEST(Cp864Test, LatinRunsKeepTheirOrderInRightToLeft) {
    EXPECT_EQ(arabicToCp864("ABC 123", true), (B{'1', '2', '3', ' ', 'A', 'B', 'C'}));
    EXPECT_EQ(arabicToCp864("ABC 123", false), (B{'A', 'B', 'C', ' ', '1', '2', '3'}));
    // Decimal number and time stay whole; a leading minus ends on the right.
    EXPECT_EQ(arabicToCp864("ب 12.50", true), (B{'1', '2', '.', '5', '0', ' ', 0xA9}));
    EXPECT_EQ(arabicToCp864("10:45", true), (B{'1', '0', ':', '4', '5'}));
    EXPECT_EQ(arabicToCp864("-5", true), (B{'5', '-'}));
}

TEST(Cp864Test, MarksDigitsAndSymbols) {
    // Fatha between beh and beh: "?" and no joining across it.
    EXPECT_EQ(arabicToCp864("ب\u064Eب", false), (B{0xA9, 0x3F, 0xA9}));
    // Shadda and tatweel print as themselves and break joining in the same way.
    EXPECT_EQ(arabicToCp864("ب\u0651ب", false), (B{0xA9, 0xF1, 0xA9}));
    EXPECT_EQ(arabicToCp864("ب\u0640ب", false), (B{0xA9, 0xE0, 0xA9}));
    // Arabic-Indic digits reverse with the text; ASCII digits do not.
    EXPECT_EQ(arabicToCp864("\u0661\u0662", false), (B{0xB1, 0xB2}));
    EXPECT_EQ(arabicToCp864("\u0661\u0662", true), (B{0xB2, 0xB1}));
    EXPECT_EQ(arabicToCp864("12", true), (B{'1', '2'}));
    EXPECT_EQ(arabicToCp864("%", false), (B{0x25}));
    EXPECT_EQ(arabicToCp864("\u066A", false), (B{0x25}));
    // Hebrew, Persian, Latin-1 letters, emoji and broken UTF-8 each give one "?".
    EXPECT_EQ(arabicToCp864("שé\u067E\U0001F600", false), (B{0x3F, 0x3F, 0x3F, 0x3F}));
    EXPECT_EQ(arabicToCp864(std::string("a\xC3", 2), false), (B{'a', 0x3F}));
    EXPECT_EQ(arabicToCp864("\u00D7\u00F7", false), (B{0xDE, 0xDD}));
}

TEST(Cp864Test, ReverseTableRoundTrips) {
    int assigned = 0;
    for (int b = 0; b < 256; ++b) {
        auto cp = cp864ToUnicode(static_cast<std::uint8_t>(b));
        if (!cp) continue;
        ++assigned;
        EXPECT_EQ(cp864ByteOf(*cp), b);
    }
    EXPECT_EQ(assigned, 250);
    EXPECT_EQ(cp864ToUnicode(0x25), U'\u066A');
    EXPECT_EQ(cp864ToUnicode(0xFF), std::nullopt);
}

}  // namespace
}  // namespace kelu

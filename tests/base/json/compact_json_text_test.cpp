// The compact text of a JSON value against the library's own: the same bytes for every kind of
// value, and the library's error for a text that is not UTF-8.
#include "base/json/compact_json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// Each row holds only an input: the expected text is what dump() gives for the same value, so a
// new case needs no hand-written output.
TEST(CompactJsonText, WritesTheLibrarysBytesCaseList) {
    std::string controls;
    // The loop starts at 0, so the text opens with a NUL. It is built as a std::string because a C
    // string would end at that first character.
    for (int ch = 0; ch < 0x20; ++ch) controls += char(ch);
    const struct {
        const char *what;
        Json value;
    } cases[] = {
        {"null", nullptr},
        {"booleans", Json::array({true, false})},
        {"integers at their ends", Json::array({0, -1, 42, std::numeric_limits<std::int64_t>::min(),
                                                std::numeric_limits<std::int64_t>::max()})},
        {"an unsigned past the signed range", std::numeric_limits<std::uint64_t>::max()},
        {"reals", Json::array({0.0, -0.0, 10.0, 3.5, 0.1, -2.5e-7, 1e21, 1.7976931348623157e308, 5e-324, 17.0 / 3})},
        {"no finite value", Json::array({std::nan(""), std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity()})},
        {"empty containers", Json{{"a", Json::array()}, {"o", Json::object()}, {"s", ""}}},
        {"every control character", controls},
        {"quotes, backslashes, slash and DEL", "say \"hi\" \\ a/b \x7f end"},
        {"Arabic, Hebrew and four-byte UTF-8 kept", "برجر · המבורגר · \xF0\x9F\x8D\x94 · \xEF\xBF\xBF"},
        {"keys escaped too, order kept", Json{{"z\"key\n", 1}, {"א", 2}, {"a", 3}}},
        {"nested", Json{{"items", Json::array({{{"qty", 2}, {"options", Json::array({{{"id", 111}, {"delta", 2.5}}})}},
                                               {{"qty", 1.5}, {"note", nullptr}}})},
                        {"total", 24.5}}},
        {"bytes", Json::binary({1, 2, 255}, 7)},
    };
    // dump() without arguments writes no spaces, keeps non-ASCII text as it is and turns NaN and
    // the infinities into null.
    for (const auto &c : cases) EXPECT_EQ(compactJsonText(c.value), c.value.dump()) << c.what;
}

// The message is compared as well as the type. It names the offending byte, so the check must stop
// at the same place: for "ok \xE2\x82 then more" that is the space at index 5, where a
// continuation byte was due.
TEST(CompactJsonText, TextThatIsNotUtf8FailsAsTheLibraryDoes) {
    const char *bad[] = {
        "\xC0\xAF",             // an overlong slash
        "\xED\xA0\x80",         // a surrogate
        "\xF4\x90\x80\x80",     // past U+10FFFF
        "\xE2\x82",             // cut short at the end
        "ok \xE2\x82 then more", // cut short inside
        "\x80",                 // a lone continuation byte
        "\xFF",
    };
    for (const char *text : bad) {
        // Building the value does not check the bytes; the library looks at them only when it
        // writes the text.
        const Json value{{"name", text}};
        std::string expected;
        try {
            (void)value.dump();
        } catch (const Json::type_error &e) {
            expected = e.what();
        }
        // An empty message means the library accepted the text, and the comparison below would
        // have nothing to hold to.
        ASSERT_FALSE(expected.empty()) << text;
        try {
            (void)compactJsonText(value);
            // ADD_FAILURE does not throw, so the remaining texts are still tried.
            ADD_FAILURE() << "no error for " << text;
        } catch (const Json::type_error &e) {
            EXPECT_EQ(std::string(e.what()), expected);
        }
    }
}

} // namespace

}  // namespace kelu

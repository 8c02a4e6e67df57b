/*
 * Fills {{path}} marks in a text from a JSON tree, and looks up dotted paths in that tree
 * directly. A well-formed mark with no printable value becomes empty text, while anything that is
 * not a well-formed mark stays as written. The tests share one constant tree.
 */
#include "domain/printing/placeholders.h"

#include <gtest/gtest.h>

namespace kelu {
namespace {

// The nested empty keys exist for the path ".", which splits into two empty steps.
const PrintJson kVars = PrintJson::parse(R"({
  "store": {"name": "Kelu Market", "phone": null, "address": {"city": "Nablus"}},
  "items": [{"name": "Tea"}],
  "count": 3, "ratio": 1.0, "half": 0.5, "flag": true, "": {"": "empty keys"}
})");

TEST(PlaceholdersTest, FillsPathsAndLeavesLookalikes) {
    struct Case {
        const char *text;
        const char *expected;
    };
    const Case cases[] = {
        {"{{store.name}}", "Kelu Market"},
        {"Shop: {{  store.name \t}}!", "Shop: Kelu Market!"},
        {"{{store.address.city}}", "Nablus"},
        {"[{{store.phone}}]", "[]"},
        {"[{{nothing.here}}]", "[]"},
        {"{{items.0.name}}", ""},
        {"{{store name}}", "{{store name}}"},
        {"{{store-name}}", "{{store-name}}"},
        {"{store.name}", "{store.name}"},
        {"{{{store.name}}}", "{Kelu Market}"},
        {"{{count}} {{ratio}} {{half}} {{flag}}", "3 1.0 0.5 true"},
        {"{{Store.name}}", ""},
        {"{{", "{{"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(resolveVars(c.text, kVars), c.expected);
    }
}

// Filling is a single pass: a value that itself looks like a mark is printed literally, even
// though b exists.
TEST(PlaceholdersTest, ReplacedValuesAreNotScannedAgain) {
    const PrintJson vars = {{"a", "{{b}}"}, {"b", "no"}};
    EXPECT_EQ(resolveVars("{{a}}", vars), "{{b}}");
}

TEST(PlaceholdersTest, LookupStepsOnlyThroughMaps) {
    EXPECT_EQ(lookupVar(kVars, "store.address")["city"], "Nablus");
    EXPECT_TRUE(lookupVar(kVars, "store.name.first").is_null());
    // A list is not stepped into by index, so items.0 gives null just as a step below a string
    // does.
    EXPECT_TRUE(lookupVar(kVars, "items.0").is_null());
    EXPECT_TRUE(lookupVar(kVars, "store.phone").is_null());
    EXPECT_EQ(lookupVar(kVars, "."), "empty keys");
    EXPECT_TRUE(lookupVar(PrintJson::array(), "a").is_null());
}

}  // namespace
}  // namespace kelu

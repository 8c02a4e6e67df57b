// The option rules of one line, as a table of cases, and the line keys.
#include "restaurant/domain/rst_option_selection.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {

// Runs the option rules over a table of groups and chosen ids, then checks the keys that tell
// order lines apart. Validation gathers the issues of the groups first and the unknown ids after
// them, and adds up the price deltas of the chosen values. The line key builds on the hash of the
// options, so a change to the hash also changes which lines count as equal.
OptionGroupDef group(std::int64_t id, bool multiple, bool required, std::optional<std::int64_t> min,
                     std::optional<std::int64_t> max, std::vector<OptionValueDef> values) {
    return OptionGroupDef{id, "g", multiple, required, min, max, std::move(values)};
}
// Four values with ids 1 to 4 and no price delta, so the cases using them test the count rules
// alone and expect a total of 0.
std::vector<OptionValueDef> four() { return {{1, 0}, {2, 0}, {3, 0}, {4, 0}}; }

} // namespace

TEST(RstOptionSelection, RulesAsATable) {
    struct Case {
        const char *name;
        std::vector<OptionGroupDef> groups;
        std::set<std::int64_t> chosen;
        // The issues are compared as their texts in order, so both the wording and the sequence
        // are fixed.
        std::vector<std::string> issues;
        double total;
    };
    // A required group needs at least one value even with no minimum given, and a maximum of 0
    // means no limit. A single group allows one value whatever its minimum, so with a minimum of 2
    // no choice can pass: one value is below it and two are above the maximum. In the last case -1
    // counts as 0, giving 3.5 + 0 + 0.
    const std::vector<Case> cases = {
        {"nothing at all", {}, {}, {}, 0},
        {"required single, none chosen", {group(12, false, true, std::nullopt, std::nullopt, four())}, {},
         {"OptionSelectionIssue(OptionSelectionError.belowMin, g=12, v=null)"}, 0},
        {"negative minimum counts as 0", {group(1, false, false, -3, std::nullopt, four())}, {}, {}, 0},
        {"multiple, max 0 allows all", {group(1, true, false, std::nullopt, 0, four())}, {1, 2, 3, 4}, {}, 0},
        {"multiple, no max allows all", {group(1, true, false, std::nullopt, std::nullopt, four())}, {1, 2, 3, 4}, {}, 0},
        {"multiple, max 2, three chosen", {group(5, true, false, std::nullopt, 2, four())}, {1, 2, 3},
         {"OptionSelectionIssue(OptionSelectionError.aboveMax, g=5, v=null)"}, 0},
        {"single with min 2, one chosen", {group(6, false, false, 2, std::nullopt, four())}, {1},
         {"OptionSelectionIssue(OptionSelectionError.belowMin, g=6, v=null)"}, 0},
        {"single with min 2, two chosen", {group(6, false, false, 2, std::nullopt, four())}, {1, 2},
         {"OptionSelectionIssue(OptionSelectionError.aboveMax, g=6, v=null)"}, 0},
        {"unknown id after the group issues", {group(7, false, true, std::nullopt, std::nullopt, four())}, {99},
         {"OptionSelectionIssue(OptionSelectionError.belowMin, g=7, v=null)",
          "OptionSelectionIssue(OptionSelectionError.unknownValue, g=null, v=99)"},
         0},
        {"negative delta adds nothing", {group(8, true, false, std::nullopt, std::nullopt, {{1, 3.5}, {2, -1}, {3, 0}})},
         {1, 2, 3}, {}, 3.5},
    };
    for (const Case &c : cases) {
        const OptionSelectionResult r = RstOptionSelection::validateSelection(c.groups, c.chosen);
        std::vector<std::string> texts;
        for (const auto &issue : r.issues) texts.push_back(issue.toString());
        EXPECT_EQ(texts, c.issues) << c.name;
        // A result is valid exactly when it has no issues, so callers may test either.
        EXPECT_EQ(r.isValid(), c.issues.empty()) << c.name;
        EXPECT_DOUBLE_EQ(r.optionsTotal, c.total) << c.name;
    }
}

// The ids are put in numeric order before hashing, so the order of choosing does not matter. A
// single id is hashed as its bare text, without a comma.
TEST(RstOptionSelection, HashAndMergeKey) {
    EXPECT_EQ(RstOptionSelection::optionsHash({12, 3}), RstOptionSelection::optionsHash({3, 12}));
    // SHA-1 of "3,12".
    EXPECT_EQ(RstOptionSelection::optionsHash({12, 3}).size(), 40u);
    EXPECT_EQ(RstOptionSelection::optionsHash({}), "");
    EXPECT_EQ(RstOptionSelection::optionsHash({1}), "356a192b7913b04c54574d18c28d46e6395428ab");
    // Blanks and tabs around a note do not make another line.
    EXPECT_EQ(RstOptionSelection::lineMergeKey(std::string("  no onion \t"), "7", 2, {}),
              RstOptionSelection::lineMergeKey(std::string("no onion"), "7", 2, {}));
    EXPECT_NE(RstOptionSelection::lineMergeKey(std::nullopt, "7", 2, {}),
              RstOptionSelection::lineMergeKey(std::nullopt, "7", std::nullopt, {}));
    // Missing parts keep their separators, so a value in one part cannot be mistaken for the same
    // value in another.
    EXPECT_EQ(RstOptionSelection::lineMergeKey(std::nullopt, "7", std::nullopt, {}), "7|||");
}

}  // namespace kelu

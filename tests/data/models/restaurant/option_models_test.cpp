// The restaurant option editor models: reading, writing, copies and validity.
#include "data/models/model_test_support.h"

#include "data/models/restaurant/option_group.h"
#include "data/models/restaurant/option_template.h"
#include "data/models/restaurant/option_value.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelu {

using namespace rest;

// Covers the option group, template and value models used while editing options. Reading is
// lenient and fills in defaults, writing trims labels and settles component quantities, and
// blank() builds the object a new editor starts from. Groups and templates share the OptionValue
// type and follow the same validity rule, so one table of cases checks both. Expected JSON passes
// through compact(), which removes the layout of the raw strings but leaves key order and number
// kinds to be compared.
TEST(OptionModels, ReadDefaultsAndRoundTrips) {
    const OptionGroup group = OptionGroup::fromJson(Json::object());
    EXPECT_EQ(group.selectionType, "single");
    EXPECT_EQ(group.maxSelect, 1);
    EXPECT_TRUE(group.isActive);
    EXPECT_TRUE(group.values.empty());
    // An unset id is left out entirely, while an unset template_id is written as null.
    EXPECT_EQ(group.toJson().dump(), compact(R"({"template_id":null,"name":"",
        "selection_type":"single","is_required":false,"min_select":0,"max_select":1,
        "is_active":true,"values":[]})"));
    EXPECT_EQ(defaultsText<OptionValue>(), compact(R"({"label":"","price_delta":0.0,
        "component_item_id":null,"component_qty":null,"is_active":true})"));
    EXPECT_EQ(defaultsText<OptionTemplate>(), compact(R"({"name":"","selection_type":"single",
        "is_required":false,"min_select":0,"max_select":1,"sort":0,"is_active":true,
        "values":[]})"));

    expectRoundTrip<OptionGroup>(R"({"id":3,"template_id":12,"name":"الإضافات",
        "selection_type":"multiple","is_required":true,"min_select":1,"max_select":4,
        "is_active":false,"values":[{"id":30,"label":"جبنة","price_delta":2.0,
        "component_item_id":88,"component_qty":0.5,"is_active":true},{"id":31,"label":"زيتون",
        "price_delta":0.0,"component_item_id":null,"component_qty":null,"is_active":false}]})");
    // The template's id and linked item count stay out of what it writes.
    const OptionTemplate stored = OptionTemplate::fromJson(Json::parse(
        R"({"id":12,"name":"الحجم","sort":2,"linked_items":"9","max_select":"3","values":[{"label":"كبير"}]})"));
    // This id is read and kept in the object even though toJson does not write it, so callers must
    // take it from the field.
    EXPECT_EQ(stored.id, 12);
    // Numbers given as text are accepted: "9" reads as 9 here and "3" as 3 for max_select below.
    EXPECT_EQ(stored.linkedItems, 9);
    EXPECT_EQ(stored.maxSelect, 3);
    // The stored value had only a label, so its other keys appear here with their defaults.
    EXPECT_EQ(stored.toJson().dump(), compact(R"({"name":"الحجم","selection_type":"single",
        "is_required":false,"min_select":0,"max_select":3,"sort":2,"is_active":true,
        "values":[{"label":"كبير","price_delta":0.0,"component_item_id":null,
        "component_qty":null,"is_active":true}]})"));
}

TEST(OptionModels, ValuesWriteTrimmedLabelsAndComponentQuantities) {
    struct Case {
        const char *name;
        OptionValue value;
        const char *expected;
    };
    // Leading and trailing blanks, the tab included, go when the value is written; the field
    // itself is set with them.
    OptionValue padded;
    padded.label = "  كبير \t";
    padded.priceDelta = 3;
    // A component with no quantity counts as one unit, so the unset componentQty is written as
    // 1.0.
    OptionValue component;
    component.id = 5;
    component.label = "صوص";
    component.componentItemId = 44;
    OptionValue componentWithQty = component;
    componentWithQty.componentQty = 2.5;
    // A quantity means nothing without a component item: the 7 set here is written as null.
    OptionValue qtyWithoutItem;
    qtyWithoutItem.label = "x";
    qtyWithoutItem.componentQty = 7;
    qtyWithoutItem.isActive = false;
    const std::vector<Case> cases = {
        {"trimmed label", padded, R"({"label":"كبير","price_delta":3.0,"component_item_id":null,
            "component_qty":null,"is_active":true})"},
        {"component without quantity", component, R"({"id":5,"label":"صوص","price_delta":0.0,
            "component_item_id":44,"component_qty":1.0,"is_active":true})"},
        {"component with quantity", componentWithQty, R"({"id":5,"label":"صوص",
            "price_delta":0.0,"component_item_id":44,"component_qty":2.5,"is_active":true})"},
        {"quantity without component", qtyWithoutItem, R"({"label":"x","price_delta":0.0,
            "component_item_id":null,"component_qty":null,"is_active":false})"},
    };
    // The row name is streamed into the message because the JSON texts alone do not say which rule
    // failed.
    for (const Case &row : cases) {
        EXPECT_EQ(row.value.toJson().dump(), compact(row.expected)) << row.name;
    }
}

TEST(OptionModels, NewEditorObjectsStartWithOneEmptyValue) {
    const OptionGroup group = OptionGroup::blank();
    ASSERT_EQ(group.values.size(), 1u);
    // The starting value equals a default OptionValue, so it has an empty label and the new group
    // cannot be valid until that is filled in.
    EXPECT_EQ(group.values[0], OptionValue());
    EXPECT_FALSE(group.toJson().contains("id"));
    EXPECT_TRUE(group.toJson()["template_id"].is_null());
    // An explicit empty list is respected; the single empty value is only what blank() supplies
    // when no list is given.
    EXPECT_TRUE(OptionGroup::blank(std::vector<OptionValue>()).values.empty());

    const OptionTemplate created = OptionTemplate::blank(7);
    // The argument of blank() becomes the sort position.
    EXPECT_EQ(created.sort, 7);
    EXPECT_EQ(created.values.size(), 1u);
    EXPECT_FALSE(created.id.has_value());
    EXPECT_EQ(created.linkedItems, 0);
}

TEST(OptionModels, ValidityNeedsANameValuesLabelsAndNonNegativeDeltas) {
    // Builds a group from a name and label-delta pairs, leaving the remaining fields at their
    // defaults so that only those inputs decide validity.
    auto groupWith = [](std::string name, std::vector<std::pair<std::string, double>> values) {
        OptionGroup group;
        group.name = std::move(name);
        for (auto &[label, delta] : values) {
            OptionValue value;
            value.label = label;
            value.priceDelta = delta;
            value.isActive = false;  // inactive values count all the same
            group.values.push_back(value);
        }
        return group;
    };
    struct Case {
        const char *name;
        OptionGroup group;
        bool valid;
    };
    // Labels and names made only of spaces count as empty, and one bad value spoils the whole
    // group. NaN needs its own row because it compares false with every number: a check written as
    // delta < 0 would let it through.
    const std::vector<Case> cases = {
        {"valid", groupWith("الحجم", {{"كبير", 0}, {"وسط", 1.5}}), true},
        {"blank name", groupWith("   ", {{"كبير", 0}}), false},
        {"no values", groupWith("الحجم", {}), false},
        {"blank label", groupWith("الحجم", {{"كبير", 0}, {"  ", 1}}), false},
        {"negative delta", groupWith("الحجم", {{"كبير", -0.5}}), false},
        {"not-a-number delta", groupWith("الحجم", {{"كبير", std::nan("")}}), false},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.group.isValid(), row.valid);
        // The same name and values go into a template, so the two isValid() methods cannot drift
        // apart unnoticed.
        OptionTemplate asTemplate;
        asTemplate.name = row.group.name;
        asTemplate.values = row.group.values;
        // A minimum of 9 exceeds the number of values in each row, yet the valid row must stay
        // valid.
        asTemplate.minSelect = 9;  // not looked at
        EXPECT_EQ(asTemplate.isValid(), row.valid);
    }
}

TEST(OptionModels, TemplateCopiesAreIndependentAndSingleIsExact) {
    OptionTemplate original = OptionTemplate::blank(1);
    original.name = "الحجم";
    original.values[0].label = "كبير";
    original.values[0].priceDelta = 2;
    // Appending an element of the vector to itself is allowed by the standard even when the
    // storage grows. The second value starts as a full copy and then gets its own label.
    original.values.push_back(original.values[0]);
    original.values[1].label = "صغير";

    OptionTemplate edited = original.copy();
    // Equality is checked before the edits, so the later differences can come only from them.
    EXPECT_EQ(edited, original);
    edited.values[0].label = "ضخم";
    edited.values[0].priceDelta = 9;
    // Removing a value tests the list itself, where the two edits above test the elements inside
    // it.
    edited.values.pop_back();
    EXPECT_EQ(original.values.size(), 2u);
    EXPECT_EQ(original.values[0].label, "كبير");
    EXPECT_DOUBLE_EQ(original.values[0].priceDelta, 2);

    // The comparison is case-sensitive, and neither "Single" nor an empty type falls back to
    // single.
    for (const auto &[type, single] : std::vector<std::pair<const char *, bool>>{
             {"single", true}, {"Single", false}, {"multiple", false}, {"", false}}) {
        OptionTemplate typed;
        typed.selectionType = type;
        EXPECT_EQ(typed.isSingle(), single) << type;
    }
}

}  // namespace kelu

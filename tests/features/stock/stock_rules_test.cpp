// The stock screens' rules that need no Qt: the strict reading of typed quantities, the checks
// of a transfer draft, what a count keeps of what is typed, the reports a person may run, and
// the inventory settings form.
#include "domain/stock/count_entries.h"
#include "domain/stock/inventory_report_kinds.h"
#include "domain/stock/stock_quantity.h"
#include "domain/stock/transfer_draft_check.h"
#include "features/stock/inventory_settings_rules.h"

#include <gtest/gtest.h>

namespace kelu {
namespace {

using namespace kelu::stock;

// Checks the plain rules behind the stock screens by calling them directly, with no widgets, store
// or requests. Typed text is read first, and the transfer and count rules build on that reading:
// what does not read becomes a named problem or no entry at all. The report rules turn rights into
// the reports offered. The settings rules turn a settings bundle into an editable form and then
// into the values to save, so their tests follow that order.
TEST(StockQuantity, ReadsOnlyPlainLatinNumbers) {
    struct Case {
        const char *text;
        std::optional<double> read;
    };
    // Spaces around a number and a missing digit on one side of the point are accepted. A comma is
    // refused both as a decimal sign and as a thousands separator, so 1,5 can never be taken for
    // 15 or 1.5.
    const Case cases[] = {
        {"10", 10.0},       {" 2.5 ", 2.5},   {"0.125", 0.125}, {"1500", 1500.0}, {"-3", -3.0},
        {".5", 0.5},        {"7.", 7.0},      {"0", 0.0},       {"", std::nullopt}, {"   ", std::nullopt},
        {"1,5", std::nullopt}, {"1,000", std::nullopt}, {"abc", std::nullopt}, {"1e3", std::nullopt},
        {"1.2.3", std::nullopt}, {"\xD9\xA3", std::nullopt} /* Arabic-Indic three */, {"-", std::nullopt},
        {"+4", std::nullopt}, {"٣.٥", std::nullopt},
    };
    for (const Case &one : cases) EXPECT_EQ(readStrictQuantity(one.text), one.read) << one.text;
    // A line quantity must be above zero, which is stricter than the plain reading: 0 and negative
    // numbers read as numbers but not as line quantities.
    EXPECT_EQ(readLineQuantity("0"), std::nullopt);
    EXPECT_EQ(readLineQuantity("-1"), std::nullopt);
    EXPECT_EQ(readLineQuantity("0.001"), 0.001);
}

TEST(TransferDraftCheck, StopsAtTheFirstProblemInOrder) {
    // One missing warehouse is enough, on either side, and it is reported whatever the lines hold.
    EXPECT_EQ(checkTransferDraft(std::nullopt, 2, {"1"}).problem, TransferProblem::warehousesMissing);
    EXPECT_EQ(checkTransferDraft(1, std::nullopt, {}).problem, TransferProblem::warehousesMissing);
    // Same warehouse is reported before the missing lines.
    EXPECT_EQ(checkTransferDraft(1, 1, {}).problem, TransferProblem::sameWarehouse);
    EXPECT_EQ(checkTransferDraft(1, 2, {}).problem, TransferProblem::noLines);
    // The line is counted from zero, so 1 means the "0" in the middle. The "abc" after it is not
    // reported, and the 2 that did read is not handed back either.
    const TransferCheck bad = checkTransferDraft(1, 2, {"2", "0", "abc"});
    EXPECT_EQ(bad.problem, TransferProblem::badQuantity);
    EXPECT_EQ(bad.line, 1u);
    EXPECT_TRUE(bad.quantities.empty());
    const TransferCheck good = checkTransferDraft(1, 2, {"10", " 0.125 ", "1500"});
    EXPECT_EQ(good.problem, TransferProblem::none);
    EXPECT_EQ(good.quantities, (std::vector<double>{10, 0.125, 1500}));
}

TEST(CountEntries, TypingMakesAndDropsPendingCounts) {
    CountEntries entries;
    entries.setCount(7, "5");
    EXPECT_TRUE(entries.pending(7));
    EXPECT_EQ(entries.counts().at(7), 5.0);
    entries.setCount(7, "");
    EXPECT_FALSE(entries.pending(7));
    // A text that does not read makes no pending count, just as an empty one does not.
    entries.setCount(7, "5,5");
    EXPECT_FALSE(entries.pending(7));
    // The difference is the count minus the system quantity, 5 - 8 = -3. Equal quantities give no
    // value instead of zero, so a caller can show a difference just by testing for one.
    EXPECT_EQ(localCountDifference("5", 8), -3.0);
    EXPECT_EQ(localCountDifference("8", 8), std::nullopt);
    EXPECT_EQ(localCountDifference("x", 8), std::nullopt);
}

TEST(CountEntries, ACostNeedsAQuantityAndTravelsWithIt) {
    CountEntries entries;
    // No pending count and no saved count: refused, nothing kept.
    EXPECT_EQ(entries.editCost(1, std::string_view("2.5"), std::nullopt), CostOutcome::noQuantity);
    EXPECT_EQ(entries.costOverride(1), std::nullopt);
    // The saved count of 4 satisfies the quantity rule here, so it is the cost that is refused.
    // Passing no cost at all changes nothing and is not an error.
    EXPECT_EQ(entries.editCost(1, std::string_view("-1"), 4.0), CostOutcome::badCost);
    EXPECT_EQ(entries.editCost(1, std::string_view("abc"), 4.0), CostOutcome::badCost);
    EXPECT_EQ(entries.editCost(1, std::nullopt, 4.0), CostOutcome::ignored);
    // A saved count of 4 becomes the pending count that carries the cost.
    EXPECT_EQ(entries.editCost(1, std::string_view("2.5"), 4.0), CostOutcome::taken);
    EXPECT_TRUE(entries.pending(1));
    EXPECT_EQ(entries.counts().at(1), 4.0);
    // savedCosts holds only costs whose item has a pending count, while costOverride gives the
    // cost kept for an item whether or not it would be sent.
    ASSERT_EQ(entries.savedCosts().size(), 1u);
    EXPECT_EQ(entries.savedCosts().at(1), 2.5);
    // Clearing the field drops the count; the cost stays but is no longer sent.
    entries.setCount(1, "");
    EXPECT_EQ(entries.costOverride(1), 2.5);
    EXPECT_TRUE(entries.savedCosts().empty());
    EXPECT_TRUE(entries.savedCounts().empty());
    // Clearing drops the kept costs along with the counts, which emptying a single field does not.
    entries.clear();
    EXPECT_EQ(entries.costOverride(1), std::nullopt);
}

TEST(CountEntries, ChipFollowsStatusAndFreeze) {
    // The freeze matters only while the status is draft. A posted or cancelled count keeps its own
    // chip although it is frozen, and an unknown status gets a chip of its own kind.
    EXPECT_EQ(countChipOf("draft", false), CountChip::draft);
    EXPECT_EQ(countChipOf("draft", true), CountChip::frozen);
    EXPECT_EQ(countChipOf("posted", true), CountChip::posted);
    EXPECT_EQ(countChipOf("cancelled", true), CountChip::cancelled);
    EXPECT_EQ(countChipOf("weird", false), CountChip::other);
}

TEST(InventoryReportKinds, FollowTheRights) {
    // The first right adds the value report. The margin report needs both rights, and below_min is
    // offered even without the first.
    EXPECT_EQ(reportKindsFor(false, true), (std::vector<std::string>{"below_min"}));
    EXPECT_EQ(reportKindsFor(true, false), (std::vector<std::string>{"below_min", "value"}));
    EXPECT_EQ(reportKindsFor(true, true), (std::vector<std::string>{"below_min", "value", "margin"}));
    EXPECT_EQ(openingReportKind(std::nullopt, true, true), "below_min");
    // A report asked for without the rights to it is not an error: the page opens with below_min,
    // as it does when none is asked for.
    EXPECT_EQ(openingReportKind(std::string("value"), false, true), "below_min");
    EXPECT_EQ(openingReportKind(std::string("margin"), false, false), "below_min");
    EXPECT_EQ(openingReportKind(std::string("value"), true, false), "value");
    EXPECT_EQ(openingReportKind(std::string("margin"), true, true), "margin");
    // The limit is 0.005 in either direction and the limit itself counts as a gap, so smaller
    // rounding differences are not reported.
    EXPECT_FALSE(valuationGap(0.004));
    EXPECT_FALSE(valuationGap(-0.004));
    EXPECT_TRUE(valuationGap(0.005));
    EXPECT_TRUE(valuationGap(-0.005));
}

// The bundle is made uneven on purpose of the checks below: its schema is unsorted and has a key
// of another group, the cost method's value is not among its options, one setting has only a
// default and one has neither value nor default.
rest::SettingsBundle inventoryBundle(bool locked) {
    return rest::SettingsBundle::fromJson(Json{
        {"locked", locked},
        {"values", {{"inventory.cost_method", "weird"}, {"finance.base_currency", "ILS"}, {"inventory.reorder_days", 7}}},
        {"schema", Json::array({Json{{"key", "inventory.default_warehouse_id"}, {"type", "int"}},
                                Json{{"key", "finance.base_currency"}, {"type", "string"}},
                                Json{{"key", "inventory.cost_method"}, {"type", "enum"}, {"options", {"average", "fifo"}},
                                     {"locked_after_posting", true}},
                                Json{{"key", "inventory.allow_negative_stock"}, {"type", "bool"}, {"default", true}},
                                Json{{"key", "inventory.reorder_days"}, {"type", "int"}}})}});
}

TEST(InventorySettingsRules, KeepsTheGroupSortedWithDefaults) {
    const features::stock::InventorySettingsForm form = features::stock::inventorySettingsOf(inventoryBundle(false));
    std::vector<std::string> keys;
    for (const rest::SettingSchema &setting : form.schemas) keys.push_back(setting.key);
    // The finance key is left out and the rest are sorted by key, whatever order the schema came
    // in.
    EXPECT_EQ(keys, (std::vector<std::string>{"inventory.allow_negative_stock", "inventory.cost_method",
                                              "inventory.default_warehouse_id", "inventory.reorder_days"}));
    // No value was stored for this setting, so the form takes the default from the schema.
    EXPECT_EQ(form.values["inventory.allow_negative_stock"], Json(true));
    EXPECT_EQ(form.numberTexts.at("inventory.reorder_days"), "7");
    EXPECT_EQ(form.numberTexts.at("inventory.default_warehouse_id"), "");
    // Untouched, every value goes back as it came; an empty number that was empty stays null.
    const features::stock::InventorySettingsSave save = features::stock::inventorySettingsToSave(form);
    EXPECT_TRUE(save.unreadable.empty());
    // The cost method goes back as "weird" although it is not an option, so saving an untouched
    // form does not change a value it does not know.
    EXPECT_EQ(save.values, (Json{{"inventory.allow_negative_stock", true}, {"inventory.cost_method", "weird"},
                                 {"inventory.default_warehouse_id", nullptr}, {"inventory.reorder_days", 7}}));
}

TEST(InventorySettingsRules, LocksAndUnreadableNumbers) {
    features::stock::InventorySettingsForm form = features::stock::inventorySettingsOf(inventoryBundle(true));
    // Locked books leave the setting locked after posting out.
    EXPECT_FALSE(features::stock::inventorySettingsToSave(form).values.contains("inventory.cost_method"));
    form.numberTexts["inventory.reorder_days"] = "2.5";
    form.numberTexts["inventory.default_warehouse_id"] = "12";
    const features::stock::InventorySettingsSave save = features::stock::inventorySettingsToSave(form);
    // One unreadable number holds back the whole save: 12 reads well for the warehouse, but the
    // values stay empty until 2.5, which is no whole number, is corrected.
    EXPECT_EQ(save.unreadable, (std::vector<std::string>{"inventory.reorder_days"}));
    EXPECT_TRUE(save.values.empty());
    form.numberTexts["inventory.reorder_days"] = " 30 ";
    const features::stock::InventorySettingsSave fixed = features::stock::inventorySettingsToSave(form);
    // Spaces around the number are ignored, and the value is sent as a number, not as text.
    EXPECT_EQ(fixed.values["inventory.reorder_days"], Json(30));
    EXPECT_EQ(fixed.values["inventory.default_warehouse_id"], Json(12));
    // A number that had a value and was cleared does not read either.
    form.numberTexts["inventory.reorder_days"] = "";
    // An empty text is accepted only where there was no value before. The reorder days came with
    // 7, so clearing them is reported, while the empty default warehouse above became null.
    EXPECT_EQ(features::stock::inventorySettingsToSave(form).unreadable, (std::vector<std::string>{"inventory.reorder_days"}));
    EXPECT_EQ(features::stock::readSettingNumber("-3", true), std::nullopt);
    EXPECT_EQ(features::stock::readSettingNumber("3.25", false), Json(3.25));
}

}  // namespace
}  // namespace kelu

// The checkout's own rules: the money rounding, the entries under keys and chips (the amount's cap
// at remaining + 0.005, the fresh amount, the percentage cap), the discount's changed test, and
// the split bill's dues and greedy allocation.
#include "restaurant/domain/rst_checkout_entries.h"
#include "restaurant/domain/rst_format.h"
#include "restaurant/domain/rst_split_bill.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// Drives the checkout's free functions over plain RstCheckoutEntries values and bill JSON, and
// compares the texts and sums that come back. The entry tests name one active field, send keys or
// chips to it and read the field again; all state lives in that one value, so the order of taps
// within a test matters. The amount starts out fresh by default, which decides whether the first
// key replaces it or is appended. The split test follows one bill from its JSON to items with
// dues, then to the amount to pay, the allocation over the items and the JSON of that allocation.
RstCheckoutEntries on(const char *field) {
    RstCheckoutEntries e;
    e.active = field;
    return e;
}

}  // namespace

// A true half such as 0.125 goes away from zero, to 0.13. The literal 2.675 is stored as a double
// slightly below the half, so 2.67 is the right text for it. A negative value that rounds to
// nothing loses its minus sign.
TEST(RstCheckoutRules, MoneyRoundsHalfAwayFromZero) {
    struct Case {
        double value;
        const char *text;
    };
    for (const Case &c : {Case{0.125, "0.13"}, Case{-0.125, "-0.13"}, Case{2.675, "2.67"}, Case{2.5, "2.50"},
                          Case{-0.004, "0.00"}, Case{100.004, "100.00"}, Case{33.3333, "33.33"}})
        EXPECT_EQ(rstMoney(Json(c.value)), c.text) << c.value;
    EXPECT_DOUBLE_EQ(rstRound2(100.0 / 3), 33.33);
    // An infinite value comes back as 0, so it cannot spread into later sums.
    EXPECT_EQ(rstRound2(std::numeric_limits<double>::infinity()), 0.0);
    // rstNumText writes a whole value without decimals and any other with two, so 100 stays 100
    // but 7.5 becomes 7.50. This is the form the entry fields hold after a chip.
    for (const auto &[value, text] : {std::pair{100.0, "100"}, std::pair{33.333, "33.33"}, std::pair{4.55, "4.55"},
                                      std::pair{7.5, "7.50"}, std::pair{0.0, "0"}})
        EXPECT_EQ(rstNumText(value), text) << value;
}

TEST(RstCheckoutRules, AmountKeysStopAtTheRemainingAmount) {
    // A fresh amount is replaced by the first key; a key beyond remaining + 0.005 is ignored and
    // keeps the amount fresh or not as it was.
    RstCheckoutEntries e = on("amount");
    e.amount = "10";
    EXPECT_TRUE(rstTapKey(e, "1", 10.0));
    EXPECT_EQ(e.amount, "1");
    EXPECT_FALSE(e.amountFresh);
    // The amount is no longer fresh, so the key is appended: 12 is above 10.005 and the text stays
    // 1.
    EXPECT_FALSE(rstTapKey(e, "2", 10.0));
    EXPECT_EQ(e.amount, "1");
    // 10.01 of 10.00 is refused, 10.00 taken; 100.004 of 100.00 is within the tolerance.
    e.amount = "10.0";
    EXPECT_FALSE(rstTapKey(e, "1", 10.0));
    EXPECT_TRUE(rstTapKey(e, "0", 10.0));
    EXPECT_EQ(e.amount, "10.00");
    RstCheckoutEntries fresh = on("amount");
    fresh.amount = "5";
    // The cap is tested on the text as it would become. The 9 would replace the fresh 5, but 9 is
    // above 4.005, so neither the text nor the fresh mark changes.
    EXPECT_FALSE(rstTapKey(fresh, "9", 4.0));
    EXPECT_TRUE(fresh.amountFresh);
    EXPECT_EQ(fresh.amount, "5");
    // Backspace empties a fresh amount instead of taking one character; clear empties any.
    RstCheckoutEntries back = on("amount");
    back.amount = "42.50";
    rstBackspace(back);
    EXPECT_EQ(back.amount, "");
    EXPECT_FALSE(back.amountFresh);
    // Only the text is set here. The mark cleared by the first backspace stays cleared, which is
    // why the next one takes a single character.
    back.amount = "42.5";
    rstBackspace(back);
    EXPECT_EQ(back.amount, "42.");
    // Backspace on a tip with nothing entered must leave it as it is.
    RstCheckoutEntries tip = on("tip");
    rstBackspace(tip);
    EXPECT_EQ(tip.tip, "");
    tip.tip = "3";
    rstClear(tip);
    EXPECT_EQ(tip.tip, "");
}

// The percentage cap looks at the value after the key: 10 and 1 would give 101 and is refused, 10
// and 0 gives exactly 100 and is taken. The remaining amount passed is 0 throughout, which shows
// that the amount's cap plays no part in the discount field.
TEST(RstCheckoutRules, PercentDiscountStopsAtAHundredAndAmountsDoNot) {
    RstCheckoutEntries percent = on("discount");
    percent.discount = "10";
    EXPECT_FALSE(rstTapKey(percent, "1", 0));
    EXPECT_EQ(percent.discount, "10");
    EXPECT_TRUE(rstTapKey(percent, "0", 0));
    EXPECT_EQ(percent.discount, "100");
    RstCheckoutEntries fixed = on("discount");
    // Percent is the default kind, so a fixed discount has to be chosen before typing; 101 is then
    // an ordinary sum.
    fixed.discountPercent = false;
    fixed.discount = "10";
    EXPECT_TRUE(rstTapKey(fixed, "1", 0));
    EXPECT_EQ(fixed.discount, "101");
}

TEST(RstCheckoutRules, QuickChipsOfEachField) {
    RstCheckoutEntries amount = on("amount");
    ASSERT_EQ(rstQuickChips(amount).size(), 4u);
    EXPECT_TRUE(rstQuickChips(amount)[0].filled);
    // The chip at index 2 gives a third of the remaining amount, 100 / 3 rounded to 33.33. The
    // amount stays fresh afterwards, so a key typed next replaces the chip's value.
    rstApplyChip(amount, 2, 100.0);
    EXPECT_EQ(amount.amount, "33.33");
    EXPECT_TRUE(amount.amountFresh);

    RstCheckoutEntries tip = on("tip");
    tip.amount = "45.5";
    EXPECT_EQ(rstQuickChips(tip)[1].label, "10%");
    // The tip is worked out from the entered amount, 10% of 45.5 being 4.55; the remaining amount
    // of 0 passed here has no effect.
    rstApplyChip(tip, 1, 0);
    EXPECT_EQ(tip.tip, "4.55");

    RstCheckoutEntries received = on("received");
    received.amount = "42.5";
    received.tip = "2.5";
    // The received chips start from amount plus tip, 42.5 + 2.5 = 45, which is the label of the
    // first one.
    const std::vector<RstQuickChip> chips = rstQuickChips(received);
    ASSERT_EQ(chips.size(), 5u);
    EXPECT_EQ(chips[0].label, "45");
    EXPECT_EQ(chips[2].label, "50");
    // A banknote chip adds to what is already received, so two taps on 50 give 100. The exact chip
    // at index 0 replaces the sum, taking 100 back to 45.
    rstApplyChip(received, 2, 0);
    rstApplyChip(received, 2, 0);
    EXPECT_EQ(received.received, "100");
    rstApplyChip(received, 0, 0);
    EXPECT_EQ(received.received, "45");

    RstCheckoutEntries discount = on("discount");
    EXPECT_EQ(rstQuickChips(discount).size(), 4u);
    rstApplyChip(discount, 3, 0);
    EXPECT_EQ(discount.discount, "20");
    // Percentage chips make no sense for a fixed discount, so the list is empty in that mode.
    discount.discountPercent = false;
    EXPECT_TRUE(rstQuickChips(discount).empty());
}

// The change is the received sum less amount and tip, 50 - 45 = 5, and never shows below 0. Cash
// counts as short once more than 0.005 is missing: 44.99 lacks 0.01 and is short, 44.996 lacks
// 0.004 and is not.
TEST(RstCheckoutRules, ChangeAndShortCash) {
    RstCheckoutEntries e;
    e.amount = "42.50";
    e.tip = "2.50";
    EXPECT_EQ(rstChangeShown(e), 0);
    EXPECT_FALSE(rstReceivedShort(e)) << "no received amount: nothing to check";
    e.received = "50";
    EXPECT_DOUBLE_EQ(rstChangeShown(e), 5.0);
    EXPECT_FALSE(rstReceivedShort(e));
    e.received = "44.99";
    EXPECT_TRUE(rstReceivedShort(e));
    EXPECT_EQ(rstChangeShown(e), 0);
    e.received = "44.996";
    EXPECT_FALSE(rstReceivedShort(e)) << "within 0.005";
}

TEST(RstCheckoutRules, DiscountChangedAgainstTheStoredOne) {
    struct Case {
        const char *type;
        double value;
        const char *entry;
        bool percent;
        bool dirty;
    };
    // The same number under another kind counts as a change, as with FIXED 10 against 10 percent.
    // A stored NONE counts as no discount whatever its value, so NONE with 5 equals an entry of 0.
    // A difference as small as 0.00001 is not a change.
    for (const Case &c : {Case{"PERCENT", 10, "10", true, false}, Case{"FIXED", 10, "10", true, true},
                          Case{"NONE", 0, "", true, false}, Case{"NONE", 5, "0", false, false},
                          Case{"", 0, "5", true, true}, Case{"PERCENT", 10, "", true, true},
                          Case{"PERCENT", 10, "10.00001", true, false}})
        EXPECT_EQ(rstDiscountDirty(c.type, c.value, c.entry, c.percent), c.dirty)
            << c.type << " " << c.value << " / " << c.entry << (c.percent ? " %" : " #");
}

TEST(RstCheckoutRules, SplitDuesSeatsAndGreedyAllocation) {
    // The bill mixes the forms a hub may send: seat and paid amount as numbers or as texts, and a
    // cancelled item that still has a share of 9.
    const Json detail = {
        {"shares", {{"a", 40.0}, {"b", 35.0}, {"c", 25.0}, {"x", 9.0}}},
        {"orders",
         Json::array({{{"items", Json::array({{{"uuid", "a"}, {"seat_no", 3}, {"paid_amount", 0}},
                                              {{"uuid", "x"}, {"seat_no", 2}, {"kitchen_status", "CANCELLED"}},
                                              {{"uuid", "b"}, {"seat_no", 1}, {"paid_amount", 35.0}}})}},
                      {{"items", Json::array({{{"uuid", "c"}, {"seat_no", "3"}, {"paid_amount", "10.004"}}})}}})}};
    const std::vector<RstSplitItem> items = rstBillItems(detail);
    ASSERT_EQ(items.size(), 3u) << "the cancelled item is never listed";
    EXPECT_EQ(items[0].uuid, "a");
    EXPECT_DOUBLE_EQ(items[0].due, 40.0);
    EXPECT_DOUBLE_EQ(items[1].due, 0.0);
    // The share of 25 less the 10.004 paid is 14.996, which counts as 15.00 in money.
    EXPECT_DOUBLE_EQ(items[2].due, 15.0);
    // Seats come sorted and once each, with the text 3 equal to the number 3. The fully paid item
    // keeps seat 1 in the list, while seat 2 belongs to the cancelled item alone and is missing.
    EXPECT_EQ(rstSeatsOf(items), (std::vector<std::int64_t>{1, 3}));
    EXPECT_TRUE(rstSeatsOf(rstBillItems(Json{{"orders", Json::array({{{"items", Json::array({{{"uuid", "q"}}})}}})}})).empty());
    // An overpaid item owes 0, not -2, so it cannot lower the sum of the others.
    EXPECT_DOUBLE_EQ(rstDueOf(10, 12), 0.0);

    // The dues added up, capped at what remains; the allocation then stops when the amount is
    // used up, skipping the paid item.
    EXPECT_DOUBLE_EQ(rstSplitAmount(items, 100), 55.0);
    EXPECT_DOUBLE_EQ(rstSplitAmount(items, 50), 50.0);
    // The items are served in bill order: a takes its full 40, b owes nothing and is passed over,
    // c gets the last 10 of its 15.
    const std::vector<RstAllocation> alloc = rstAllocate(50, items);
    ASSERT_EQ(alloc.size(), 2u);
    EXPECT_EQ(alloc[0].itemUuid, "a");
    EXPECT_DOUBLE_EQ(alloc[0].amount, 40.0);
    EXPECT_EQ(alloc[1].itemUuid, "c");
    EXPECT_DOUBLE_EQ(alloc[1].amount, 10.0);
    // The dumped text is compared, so the key order and the form 40.0 are part of the check.
    EXPECT_EQ(rstAllocationsJson(alloc).dump(), R"([{"item_uuid":"a","amount":40.0},{"item_uuid":"c","amount":10.0}])");
    // An amount under half a cent allocates nothing, not even an entry of 0.
    EXPECT_TRUE(rstAllocate(0.004, items).empty());
}

}  // namespace kelu

// The allocation of a voucher to open documents: the free part of the total, capped at what a
// document has open; the whole open amount once nothing is free or no total is typed; cents
// rounding; the tolerance of 0.001; the order of the ticks kept for the settlements.
#include "domain/treasury/cheque_due_day.h"
#include "domain/treasury/voucher_allocations.h"

#include <gtest/gtest.h>

namespace kelu::treasury {

namespace {

TEST(VoucherAllocations, TicksTakeTheFreePartThenTheWholeRemainingOnceTheTotalIsUsedUp) {
    // Lines of 100 and 50; documents with 120, 80 and 40 open.
    VoucherAllocations allocations;
    EXPECT_TRUE(allocations.toggle(1, 120, 150));
    EXPECT_TRUE(allocations.toggle(2, 80, 150));
    EXPECT_TRUE(allocations.toggle(3, 40, 150));
    ASSERT_EQ(allocations.size(), 3u);
    EXPECT_DOUBLE_EQ(*allocations.of(1), 120);
    EXPECT_DOUBLE_EQ(*allocations.of(2), 30);
    EXPECT_DOUBLE_EQ(*allocations.of(3), 40);
    EXPECT_TRUE(overAllocated(allocations.sum(), 150));
    // A second tick takes the allocation away; the others keep their order.
    EXPECT_TRUE(allocations.toggle(2, 80, 150));
    ASSERT_EQ(allocations.size(), 2u);
    EXPECT_EQ(allocations.entries()[0].first, 1);
    EXPECT_EQ(allocations.entries()[1].first, 3);
}

TEST(VoucherAllocations, FieldReceiptExampleOfSixtySeventyAndThirty) {
    VoucherAllocations allocations;
    allocations.toggle(10, 60, 100);
    allocations.toggle(11, 70, 100);
    allocations.toggle(12, 30, 100);
    EXPECT_DOUBLE_EQ(*allocations.of(10), 60);
    EXPECT_DOUBLE_EQ(*allocations.of(11), 40);
    EXPECT_DOUBLE_EQ(*allocations.of(12), 30);
    EXPECT_TRUE(overAllocated(allocations.sum(), 100));
}

TEST(VoucherAllocations, WithoutATotalATickTakesTheWholeRemainingRoundedToCents) {
    EXPECT_DOUBLE_EQ(*amountToAllocate(0, 0, 99.999), 100.0);
    EXPECT_DOUBLE_EQ(*amountToAllocate(-5, 0, 12.345), 12.35);
    // Nothing open: nothing is allocated, and the tick changes nothing.
    EXPECT_FALSE(amountToAllocate(100, 0, 0).has_value());
    VoucherAllocations allocations;
    EXPECT_FALSE(allocations.toggle(4, 0, 100));
    EXPECT_TRUE(allocations.empty());
}

TEST(VoucherAllocations, TheToleranceIsOneThousandth) {
    EXPECT_FALSE(overAllocated(150.0005, 150));
    EXPECT_FALSE(overAllocated(150.001, 150));
    EXPECT_TRUE(overAllocated(150.002, 150));
}

TEST(VoucherAllocations, SetKeepsThePlaceOfAnEarlierEntry) {
    VoucherAllocations allocations;
    allocations.set(7, 10.5);
    allocations.set(8, 20);
    allocations.set(7, 3);
    ASSERT_EQ(allocations.size(), 2u);
    EXPECT_EQ(allocations.entries()[0], (VoucherAllocations::Entry{7, 3}));
    EXPECT_DOUBLE_EQ(allocations.sum(), 23);
}

TEST(ChequeDueDay, ThirtyCalendarDaysOnAcrossMonthEndsAndClockChanges) {
    EXPECT_EQ(chequeDueDay(calendarDay(2026, 3, 15)), calendarDay(2026, 4, 14));   // over the spring clock change
    EXPECT_EQ(chequeDueDay(calendarDay(2026, 10, 20)), calendarDay(2026, 11, 19));  // over the autumn one
    EXPECT_EQ(chequeDueDay(calendarDay(2028, 2, 10)), calendarDay(2028, 3, 11));    // a leap February
    EXPECT_EQ(chequeDueDay(calendarDay(2026, 12, 16)), calendarDay(2027, 1, 15));
}

}  // namespace

}  // namespace kelu::treasury

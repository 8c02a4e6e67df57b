/*
 * Checks how a sale total is settled: planTenders takes the total, the cash handed over, the card
 * and further tenders, and returns the split with a refusal reason and a payment status. Further
 * tenders come off the total first, the card is held to what they leave, and cash covers the rest.
 * Sales on account and returns skip parts of this. A refused plan in the table still has its
 * figures compared.
 */
#include "domain/pos/sale_tender_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kelu {

namespace {

// The anonymous namespace keeps this Case and walkIn from clashing with the differently shaped
// ones in the payment entry test when both are linked into one program.
struct Case {
    const char *name;
    TenderRequest request;
    TenderRefusal refusal;
    double card, cashDue, paid, cashTaken, remaining, change;
    std::optional<std::string> status;
};

// Leaving paid out means the exact cash due: a total of 80 with 20 on the card counts as 60 paid.
TenderRequest walkIn(double grand, std::optional<double> paid = std::nullopt, double card = 0) {
    TenderRequest r;
    r.grand = grand;
    r.amountPaid = paid;
    r.cardAmount = card;
    return r;
}

// collected chooses between paying now and putting the whole sale on account, where a typed amount
// is ignored.
TenderRequest withCustomer(double grand, std::optional<double> paid, bool collected, bool credit) {
    TenderRequest r = walkIn(grand, paid);
    r.hasCustomer = true;
    r.collected = collected;
    r.canSellCredit = credit;
    return r;
}

TEST(SaleTenderPlan, Cases) {
    TenderRequest extras = walkIn(100, std::nullopt, 30);
    extras.extraTotal = 50;
    TenderRequest overCard = walkIn(40, std::nullopt, 90);
    // Further tenders take 50 of the 100, so a card of 80 is cut to 50.
    TenderRequest cardOverExtras = walkIn(100, std::nullopt, 80);
    cardOverExtras.extraTotal = 50;
    TenderRequest extrasOver = walkIn(100);
    extrasOver.extraTotal = 120;
    TenderRequest extrasOnAccount = withCustomer(100, std::nullopt, false, true);
    extrasOnAccount.extraTotal = 120;  // dropped on account: nothing exceeds
    TenderRequest returned = walkIn(25, 30);
    returned.returns = true;
    returned.hasCustomer = true;  // ignored for a return
    returned.cardAmount = 10;     // ignored too
    TenderRequest returnedShort = walkIn(25, 10);
    returnedShort.returns = true;

    // 49.996 is 0.004 short of 50 and passes, while 40 is refused. With a customer, 60 of 100
    // leaves 40 and needs the credit right, but 99.996 leaves 0.004 and still counts as paid.
    // cashTaken excludes change: 50 handed over for 47.30 takes 47.30 and gives back 2.70.
    const std::vector<Case> cases = {
        {"walk-in hands over more", walkIn(47.30, 50), TenderRefusal::none, 0, 47.30, 50, 47.30, 0, 50 - 47.30, "cash"},
        {"walk-in, card and the rest cash", walkIn(80, std::nullopt, 20), TenderRefusal::none, 20, 60, 60, 60, 0, 0, "cash"},
        {"walk-in hands over less", walkIn(50, 40), TenderRefusal::cashShort, 0, 50, 40, 50, 0, 0, "cash"},
        {"walk-in short by less than half a cent", walkIn(50, 49.996), TenderRefusal::none, 0, 50, 49.996, 50, 0, 0, "cash"},
        {"card above the total is held to it", overCard, TenderRefusal::none, 40, 0, 0, 0, 0, 0, "cash"},
        {"further tenders lower the cash due", extras, TenderRefusal::none, 30, 20, 20, 20, 0, 0, "cash"},
        {"card held to what the further tenders leave", cardOverExtras, TenderRefusal::none, 50, 0, 0, 0, 0, 0, "cash"},
        {"further tenders above the total are refused", extrasOver, TenderRefusal::tendersExceed, 0, 0, 0, 0, 0, 0, "cash"},
        {"further tenders are dropped on account", extrasOnAccount, TenderRefusal::none, 0, 100, 0, 0, 100, 0, "credit"},
        {"on account", withCustomer(100, 70, false, true), TenderRefusal::none, 0, 100, 0, 0, 100, 0, "credit"},
        {"partial", withCustomer(100, 60, true, true), TenderRefusal::none, 0, 100, 60, 60, 40, 0, "partial"},
        {"partial without the credit right", withCustomer(100, 60, true, false), TenderRefusal::creditNotAllowed, 0, 100, 60, 60, 40, 0, "partial"},
        {"0.004 left counts as paid", withCustomer(100, 99.996, true, false), TenderRefusal::none, 0, 100, 99.996, 99.996, 100 - 99.996, 0, "paid"},
        {"customer pays more", withCustomer(100, 120, true, false), TenderRefusal::none, 0, 100, 120, 100, 0, 20, "paid"},
        {"return: all cash, no status", returned, TenderRefusal::none, 0, 25, 30, 25, 0, 5, std::nullopt},
        {"return with less typed is not refused", returnedShort, TenderRefusal::none, 0, 25, 10, 25, 0, 0, std::nullopt},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        const TenderPlan plan = planTenders(row.request);
        EXPECT_EQ(plan.refusal, row.refusal);
        EXPECT_NEAR(plan.card, row.card, 1e-9);
        EXPECT_NEAR(plan.cashDue, row.cashDue, 1e-9);
        EXPECT_NEAR(plan.paid, row.paid, 1e-9);
        EXPECT_NEAR(plan.cashTaken, row.cashTaken, 1e-9);
        EXPECT_NEAR(plan.remaining, row.remaining, 1e-9);
        EXPECT_NEAR(plan.change, row.change, 1e-9);
        // A return has no status, so nullopt is itself an expected value here.
        EXPECT_EQ(plan.paymentStatus, row.status);
    }
}

// NaN makes every ordered comparison false, so plain limit checks would let it pass; the plan has
// to test for usable amounts explicitly.
TEST(SaleTenderPlan, AmountsThatAreNoNumbersAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(planTenders(walkIn(10, nan)).refusal, TenderRefusal::badAmount);
    EXPECT_EQ(planTenders(walkIn(10, std::nullopt, inf)).refusal, TenderRefusal::badAmount);
    EXPECT_EQ(planTenders(walkIn(nan)).refusal, TenderRefusal::badAmount);
}

}  // namespace

}  // namespace kelu

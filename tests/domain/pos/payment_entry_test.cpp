/*
 * Drives PaymentEntry through key taps, chips and tile choices, then checks the texts, the cash
 * due, the confirm state and its label. Each row builds a fresh entry, hands it the sale through
 * setSale, runs its steps and compares the results. Taps go to the selected field, which is cash,
 * card or discount. Steps that alter the total pass the sale in again with setSale, and a discount
 * is reported through the callback.
 */
#include "domain/pos/payment_entry.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace kelu {

namespace {

// Gross and grand total are equal here, so a percentage limit on the gross can be worked out from
// the one figure.
PaymentSale walkIn(double grand) {
    PaymentSale s;
    s.grand = grand;
    s.gross = grand;
    return s;
}

// The credit flag decides how the entry opens: with it on account, without it as a collected sale
// that needs the cash due.
PaymentSale customer(double grand, bool credit) {
    PaymentSale s = walkIn(grand);
    s.hasCustomer = true;
    s.canSellCredit = credit;
    return s;
}

PosPayment cheque(const std::string &amount) {
    PosPayment p;
    p.method = "cheque";
    p.amount = amount;
    return p;
}

// Feeds one character per tapKey call, so each digit is accepted or refused on its own: "1000"
// against a cap of 100 stops at "100".
void keys(PaymentEntry &e, const std::string &digits) {
    for (char c : digits) e.tapKey(std::string(1, c));
}

// Optional members left at nullopt are not compared, so a row states a difference, discount or
// card flag just where it matters.
struct Expect {
    std::string paid;
    std::string card;
    double cashDue;
    bool enabled;
    ConfirmLabel label;
    std::optional<double> difference = std::nullopt;
    std::optional<std::string> discount = std::nullopt;  // the discount text
    std::optional<std::pair<double, double>> applied = std::nullopt;  // last (percent, value) sent
    std::optional<bool> cardAuto = std::nullopt;
};

struct Case {
    const char *name;
    PaymentSale sale;
    std::optional<double> limit;
    int decimals;
    // Gets the loop's copy of the sale, so a step can lower the total and hand it to the entry
    // again.
    std::function<void(PaymentEntry &, PaymentSale &)> steps;
    Expect expect;
};

TEST(PaymentEntry, Cases) {
    using L = ConfirmLabel;
    auto none = [](PaymentEntry &, PaymentSale &) {};
    // 12.5 against 12.5004 is 0.0004 short, and the difference reads 0. After 30 in cash the card
    // tile fills 70; retyping the cash as 40 moves the card to 60, while typing 5 on the filled
    // card leaves 100 - 5 = 95 due in cash and a difference of 30 - 95 = -65. A filled card gives
    // way to a cheque of 60, but a typed 50 does not, since 50 + 60 passes 100. On a gross of 200
    // a discount of 2 is 1 %, and 21 would be 10.5 %, above the limit of 10.
    const std::vector<Case> cases = {
        // Walk-in customer: nothing typed pays the cash due exactly.
        {"walk-in, nothing typed", walkIn(100), std::nullopt, 2, none, {"", "", 100, true, L::confirmPayment, -100}},
        {"walk-in, 0 typed while cash is due", walkIn(100), std::nullopt, 2,
         [](PaymentEntry &e, PaymentSale &) { keys(e, "0"); }, {"0", "", 100, false, L::confirmPayment}},
        {"0 then 0 keeps 0, then 5 replaces it", walkIn(100), std::nullopt, 2,
         [](PaymentEntry &e, PaymentSale &) { keys(e, "00"); keys(e, "5"); }, {"5", "", 100, false, L::confirmPayment}},
        {"130 typed gives change", walkIn(100), std::nullopt, 2,
         [](PaymentEntry &e, PaymentSale &) { keys(e, "130"); }, {"130", "", 100, true, L::confirmPayment, 30}},
        {"70 typed is short", walkIn(100), std::nullopt, 2,
         [](PaymentEntry &e, PaymentSale &) { keys(e, "70"); }, {"70", "", 100, false, L::confirmPayment, -30}},
        {"a short by less than 0.001 covers", walkIn(12.5004), std::nullopt, 4,
         [](PaymentEntry &e, PaymentSale &) { e.addQuick(12.5); }, {"12.50", "", 12.5004, true, L::confirmPayment, 0}},
        {"card covering everything enables with 0 cash", walkIn(100), std::nullopt, 2,
         [](PaymentEntry &e, PaymentSale &) { keys(e, "0"); e.selectCard(); keys(e, "100"); },
         {"0", "100", 0, true, L::confirmPayment}},
        {"grand total of 0 never confirms", walkIn(0), std::nullopt, 2, none, {"", "", 0, false, L::confirmPayment}},
        // Chips.
        {"chips add to the cash typed", walkIn(100), std::nullopt, 2,
         [](PaymentEntry &e, PaymentSale &) { keys(e, "5"); e.addQuick(20); e.addQuick(50); }, {"75", "", 100, false, L::confirmPayment}},
        {"a digit after a chip's 12.50 is refused past the currency's decimals", walkIn(100), std::nullopt, 2,
         [](PaymentEntry &e, PaymentSale &) { e.addQuick(12.5); keys(e, "3"); }, {"12.50", "", 100, false, L::confirmPayment}},
        {"three-decimal currency takes the third decimal", walkIn(100), std::nullopt, 3,
         [](PaymentEntry &e, PaymentSale &) { e.addQuick(12.5); keys(e, "3"); }, {"12.503", "", 100, false, L::confirmPayment}},
        {"exact chip while the discount is targeted pays cash", walkIn(47.3), 10.0, 2,
         [](PaymentEntry &e, PaymentSale &) { e.selectDiscount(); e.setExact(); }, {"47.30", "", 47.3, true, L::confirmPayment, 0}},
        // Card.
        {"card tile fills what the cash leaves and follows new cash", walkIn(100), std::nullopt, 2,
         [](PaymentEntry &e, PaymentSale &) { keys(e, "30"); e.selectCard(); EXPECT_EQ(e.cardText(), "70"); e.selectCash(); e.clear(); keys(e, "40"); },
         {"40", "60", 40, true, L::confirmPayment, 0, std::nullopt, std::nullopt, true}},
        {"a digit on the filled card replaces it", walkIn(100), std::nullopt, 2,
         [](PaymentEntry &e, PaymentSale &) { keys(e, "30"); e.selectCard(); keys(e, "5"); },
         {"30", "5", 95, false, L::confirmPayment, -65, std::nullopt, std::nullopt, false}},
        {"a card digit above the cap is ignored", walkIn(100), std::nullopt, 2,
         [](PaymentEntry &e, PaymentSale &) { e.selectCard(); e.clear(); keys(e, "1000"); }, {"", "100", 0, true, L::confirmPayment}},
        {"a quick chip on the card is clamped to the cap", walkIn(100), std::nullopt, 2,
         [](PaymentEntry &e, PaymentSale &) { e.selectCard(); e.clear(); e.addQuick(200); }, {"", "100", 0, true, L::confirmPayment}},
        {"card is clamped again when the total falls", walkIn(100), std::nullopt, 2,
         [](PaymentEntry &e, PaymentSale &s) { e.selectCard(); e.clear(); keys(e, "90"); s.grand = 80; e.setSale(s); },
         {"", "80", 0, true, L::confirmPayment}},
        // Further tenders.
        {"a tender within what remains is added and empties the filled card", walkIn(100), std::nullopt, 2,
         [](PaymentEntry &e, PaymentSale &) { e.selectCard(); EXPECT_TRUE(e.addExtra(cheque("60.00"))); },
         {"", "", 40, true, L::confirmPayment}},
        {"a tender above what remains is refused", walkIn(100), std::nullopt, 2,
         [](PaymentEntry &e, PaymentSale &) { e.selectCard(); e.clear(); keys(e, "50"); EXPECT_FALSE(e.addExtra(cheque("60.00"))); },
         {"", "50", 50, true, L::confirmPayment}},
        {"tenders above a lowered total block the confirmation", walkIn(100), std::nullopt, 2,
         [](PaymentEntry &e, PaymentSale &s) { EXPECT_TRUE(e.addExtra(cheque("90.00"))); s.grand = 80; e.setSale(s); },
         {"", "", 0, false, L::confirmPayment}},
        // Customer and account.
        {"customer, credit right: opens on account", customer(100, true), std::nullopt, 2, none,
         {"", "", 100, true, L::saveCredit}},
        {"customer collected, 30 of 100", customer(100, true), std::nullopt, 2,
         [](PaymentEntry &e, PaymentSale &) { e.setCollected(true); keys(e, "30"); }, {"30", "", 100, true, L::savePartial}},
        {"customer collected, nothing typed", customer(100, true), std::nullopt, 2,
         [](PaymentEntry &e, PaymentSale &) { e.setCollected(true); }, {"", "", 100, true, L::savePaid}},
        {"customer without the credit right needs the cash due", customer(100, false), std::nullopt, 2,
         [](PaymentEntry &e, PaymentSale &) { keys(e, "30"); }, {"30", "", 100, false, L::savePartial}},
        {"customer without the credit right, enough typed", customer(100, false), std::nullopt, 2,
         [](PaymentEntry &e, PaymentSale &) { keys(e, "100"); }, {"100", "", 100, true, L::savePaid}},
        // Header discount within the cashier's limit (gross 200, limit 10 %).
        {"amount mode: 2 accepted, a following 1 (10.5 %) ignored", walkIn(200), 10.0, 2,
         [](PaymentEntry &e, PaymentSale &) { e.setPercentMode(false); keys(e, "2"); keys(e, "1"); },
         {"", "", 200, true, L::confirmPayment, std::nullopt, "2", std::pair{0.0, 2.0}}},
        {"percent mode: 11 refused after 1", walkIn(200), 10.0, 2,
         [](PaymentEntry &e, PaymentSale &) { e.setPercentMode(true); keys(e, "11"); },
         {"", "", 200, true, L::confirmPayment, std::nullopt, "1", std::pair{1.0, 0.0}}},
        {"backspace of the last discount digit applies 0", walkIn(200), 10.0, 2,
         [](PaymentEntry &e, PaymentSale &) { e.selectDiscount(); keys(e, "5"); e.backspace(); },
         {"", "", 200, true, L::confirmPayment, std::nullopt, "", std::pair{0.0, 0.0}}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        std::optional<std::pair<double, double>> applied;
        // Keeps the latest report and leaves the sale alone, which is why the discount rows still
        // expect 200 as the cash due.
        PaymentEntry entry(row.limit, row.decimals, [&](double percent, double value) { applied = {percent, value}; });
        // A copy, since cases is const and the steps may change the sale.
        PaymentSale sale = row.sale;
        // Comes before the steps because the card cap and the cash due derive from the sale's
        // total.
        entry.setSale(sale);
        row.steps(entry, sale);
        EXPECT_EQ(entry.paid(), row.expect.paid);
        EXPECT_EQ(entry.cardText(), row.expect.card);
        EXPECT_NEAR(entry.cashDue(), row.expect.cashDue, 1e-9);
        EXPECT_EQ(entry.confirmEnabled(false), row.expect.enabled);
        // Passing true blocks the confirmation in each row, including those that are otherwise
        // ready.
        EXPECT_FALSE(entry.confirmEnabled(true));
        EXPECT_EQ(entry.confirmLabel(), row.expect.label);
        // The difference is checked apart from the confirm state: with nothing typed a walk-in
        // shows -100 and may still confirm, as empty text stands for the exact cash.
        if (row.expect.difference) { EXPECT_NEAR(entry.difference(), *row.expect.difference, 1e-9); }
        if (row.expect.discount) { EXPECT_EQ(entry.discountText(), *row.expect.discount); }
        if (row.expect.applied) { EXPECT_EQ(applied, row.expect.applied); }
        if (row.expect.cardAuto) { EXPECT_EQ(entry.cardAuto(), *row.expect.cardAuto); }
    }
}

// Follows one entry through several sales, so each step starts from the state the last one left.
TEST(PaymentEntry, DiscountOverTheLimitAfterRepricingBlocksAndCreditSplit) {
    PaymentEntry entry(10.0, 2, {});
    PaymentSale sale = customer(100, true);
    // 10.5 against a limit of 10 blocks even a customer with the credit right; exactly 10 passes
    // below, so the limit is inclusive.
    sale.discountPercent = 10.5;
    entry.setSale(sale);
    EXPECT_TRUE(entry.overDiscountLimit());
    EXPECT_FALSE(entry.confirmEnabled(false));

    sale.discountPercent = 10;
    entry.setSale(sale);
    EXPECT_TRUE(entry.confirmEnabled(false));
    // On account the credit check weighs the whole total; collected with 30 typed, the rest.
    EXPECT_DOUBLE_EQ(entry.accountSplit().onAccount, 100);
    // A customer with the credit right opens on account, so the sale is switched to collected
    // before the 30 is typed; the 100 then splits into 30 and 70.
    entry.setCollected(true);
    keys(entry, "30");
    EXPECT_DOUBLE_EQ(entry.accountSplit().cashApplied, 30);
    EXPECT_DOUBLE_EQ(entry.accountSplit().onAccount, 70);
    EXPECT_EQ(entry.amountPaid(), std::optional<double>(30));
    // A change of customer picks the opening rule again.
    sale.hasCustomer = false;
    entry.setSale(sale);
    entry.chooseCollected();
    EXPECT_TRUE(entry.collected());
    // The exact amount is the full 100, not the 70 that the earlier 30 would leave.
    EXPECT_EQ(entry.exactLabel(), "100");
}

}  // namespace

}  // namespace kelu

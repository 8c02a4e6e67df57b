// The checks of a voucher in their order, and those of the field receipt: each case breaks one
// rule on top of the earlier ones passing, so the table shows which rule wins.
#include "domain/treasury/cash_account_choice.h"
#include "domain/treasury/field_receipt_check.h"
#include "domain/treasury/voucher_check.h"

#include <gtest/gtest.h>

namespace kelu::treasury {

namespace {

// A voucher that passes every check, with lines summing to 150. Each case changes a fresh copy, so
// the limits in the cases are measured against that 150 unless the case changes the lines.
VoucherFacts sound() {
    VoucherFacts facts;
    facts.lines = {{"cash", 100, ""}, {"cheque", 50, "C-1"}};
    facts.hasCashAccounts = true;
    facts.hasCardClearing = true;
    facts.purpose = "invoice_settlement";
    facts.hasParty = true;
    return facts;
}

// Applies one change to a sound voucher and compares both the refusal and, for a refusal about a
// line, the index of that line counted from 0.
TEST(VoucherCheck, TheFirstBrokenRuleNamesTheRefusal) {
    struct Case {
        const char *name;
        // A plain function pointer, so the lambdas in the table cannot capture anything and must
        // do all their work on the facts they are given.
        void (*change)(VoucherFacts &);
        std::optional<VoucherProblem> expected;
    };
    const Case cases[] = {
        {"sound", [](VoucherFacts &) {}, std::nullopt},
        {"no total", [](VoucherFacts &f) { f.lines = {{"cash", 0, ""}}; }, VoucherProblem{VoucherRefusal::totalNotPositive}},
        {"a line of zero", [](VoucherFacts &f) { f.lines[1].value = 0; }, VoucherProblem{VoucherRefusal::lineNotPositive, 1}},
        {"a negative line under a positive total", [](VoucherFacts &f) { f.lines[0].value = -10; },
         VoucherProblem{VoucherRefusal::lineNotPositive, 0}},
        {"blank cheque number", [](VoucherFacts &f) { f.lines[1].chequeNumber = "  "; },
         VoucherProblem{VoucherRefusal::chequeNumberMissing, 1}},
        {"card without clearing", [](VoucherFacts &f) { f.lines[0].method = "card"; f.hasCardClearing = false; },
         VoucherProblem{VoucherRefusal::cardNeedsClearing, 0}},
        {"card when no account loaded", [](VoucherFacts &f) { f.lines[0].method = "card"; f.hasCashAccounts = false; f.hasCardClearing = false; },
         std::nullopt},
        {"over allocated", [](VoucherFacts &f) { f.allocationCount = 2; f.allocated = 150.002; }, VoucherProblem{VoucherRefusal::overAllocated}},
        {"within the tolerance", [](VoucherFacts &f) { f.allocationCount = 1; f.allocated = 150.0005; }, std::nullopt},
        {"settlement without party", [](VoucherFacts &f) { f.hasParty = false; }, VoucherProblem{VoucherRefusal::settlementNeedsParty}},
        {"advance without party", [](VoucherFacts &f) { f.hasParty = false; f.purpose = "advance"; }, VoucherProblem{VoucherRefusal::purposeNeedsParty}},
        {"refund without party", [](VoucherFacts &f) { f.hasParty = false; f.purpose = "refund"; }, VoucherProblem{VoucherRefusal::purposeNeedsParty}},
        {"expense without contra", [](VoucherFacts &f) { f.purpose = "expense"; }, VoucherProblem{VoucherRefusal::purposeNeedsContra}},
        {"other with contra", [](VoucherFacts &f) { f.purpose = "other"; f.hasContraAccount = true; }, std::nullopt},
        {"commission needs neither", [](VoucherFacts &f) { f.purpose = "commission"; f.hasParty = false; }, std::nullopt},
    };
    for (const Case &one : cases) {
        // Built anew in each turn, so no change leaks into the next case.
        VoucherFacts facts = sound();
        one.change(facts);
        EXPECT_EQ(checkVoucher(facts), one.expected) << one.name;
    }
}

// Starts from facts that pass and breaks them copy by copy. Where the order matters two rules are
// broken at once, and the earlier one must be the answer.
TEST(FieldReceiptCheck, TheFiveRulesInTheirOrder) {
    FieldReceiptFacts facts{true, false, 100, "cash", "", false, 0};
    EXPECT_EQ(checkFieldReceipt(facts), std::nullopt);
    FieldReceiptFacts none = facts;
    none.hasCustomer = false;
    // The customer is judged before the amount, so the unreadable amount goes unmentioned.
    none.amountInvalid = true;
    EXPECT_EQ(checkFieldReceipt(none), FieldReceiptRefusal::noCustomer);
    FieldReceiptFacts bad = facts;
    bad.amountInvalid = true;
    EXPECT_EQ(checkFieldReceipt(bad), FieldReceiptRefusal::amountUnreadable);
    FieldReceiptFacts zero = facts;
    zero.amount = 0;
    zero.hasAllocations = true;
    // An allocation of 30 against an amount of 0 would also be too much, but the amount itself is
    // refused first.
    zero.allocated = 30;
    EXPECT_EQ(checkFieldReceipt(zero), FieldReceiptRefusal::amountNotPositive);
    FieldReceiptFacts cheque = facts;
    // The cheque number is still the empty text of the starting facts.
    cheque.method = "cheque";
    EXPECT_EQ(checkFieldReceipt(cheque), FieldReceiptRefusal::chequeNumberMissing);
    FieldReceiptFacts over = facts;
    over.hasAllocations = true;
    over.allocated = 100.002;
    EXPECT_EQ(checkFieldReceipt(over), FieldReceiptRefusal::overAllocated);
    // Exactly one thousandth above the amount of 100 still passes; 100.002 above did not.
    over.allocated = 100.001;
    EXPECT_EQ(checkFieldReceipt(over), std::nullopt);
}

// The method first narrows the accounts, and the default is then picked among those left by the
// uses each account is marked for.
TEST(CashAccountChoice, CardsGoToClearingAccountsAndEveryOtherMethodElsewhere) {
    const std::vector<CashAccountFacts> accounts = {
        {1, "cashbox", {"pos"}}, {2, "bank", {"payments"}}, {3, "card_clearing", {}}, {4, "card_clearing", {"card"}}, {5, "cashbox", {"receipts"}}};
    EXPECT_EQ(defaultAccountFor("cash", "receipts", accounts), 5);
    EXPECT_EQ(defaultAccountFor("cheque", "payments", accounts), 2);
    // Account 3 comes first in the list, but account 4 is marked for card and wins over it.
    EXPECT_EQ(defaultAccountFor("card", "receipts", accounts), 4);
    EXPECT_EQ(accountsForMethod("card", accounts).size(), 2u);
    // The three accounts that are not card clearing: 1, 2 and 5.
    EXPECT_EQ(accountsForMethod("transfer", accounts).size(), 3u);
    // Nothing marked: the first the method may use; nothing usable: none.
    EXPECT_EQ(defaultAccountFor("card", "receipts", {{3, "card_clearing", {}}, {6, "card_clearing", {}}}), 3);
    // The mark alone is not enough: a cash box marked for card is still no clearing account, so
    // there is no default.
    EXPECT_EQ(defaultAccountFor("card", "receipts", {{1, "cashbox", {"card"}}}), std::nullopt);
    EXPECT_TRUE(holdsAccount(accountsForMethod("cash", accounts), 5));
    EXPECT_FALSE(holdsAccount(accountsForMethod("cash", accounts), 4));
    // No chosen account counts as not held, so callers can pass an unset choice.
    EXPECT_FALSE(holdsAccount(accounts, std::nullopt));
}

// Each list puts a less preferred account first, so the answer shows the preference and not the
// position. Only in the third list, with neither a receipts mark nor a cash box, does the position
// decide.
TEST(CashAccountChoice, TheFieldReceiptStartsOnTheReceiptsAccountElseACashBoxElseTheFirst) {
    EXPECT_EQ(fieldReceiptDefault({{2, "bank", {}}, {1, "cashbox", {}}, {5, "bank", {"receipts"}}}), 5);
    EXPECT_EQ(fieldReceiptDefault({{2, "bank", {}}, {1, "cashbox", {}}}), 1);
    EXPECT_EQ(fieldReceiptDefault({{2, "bank", {}}, {7, "wallet", {}}}), 2);
    EXPECT_EQ(fieldReceiptDefault({}), std::nullopt);
}

}  // namespace

}  // namespace kelu::treasury

// The treasury screens' rules without a screen: the steps of a cheque by status and right, the
// bank a step asks for, the checks of a fund transfer, the rows an opening-balance form sends and
// the server's row errors brought back to the form's rows, and who decides an approval.
#include "domain/treasury/approval_rules.h"
#include "domain/treasury/cheque_steps.h"
#include "domain/treasury/opening_rows.h"
#include "domain/treasury/transfer_check.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {

using Steps = std::vector<std::string>;

// Runs each status with its rights through the offered steps, then asks the bank need of each step
// by name. The order of the offered steps counts, since whole vectors are compared. In these cases
// the return step needs mayReturn, and a returned cheque offers nothing when only mayReturn is
// held.
TEST(ChequeSteps, FollowTheStatusAndTheRights) {
    struct Case {
        const char *status;
        bool mayUpdate;
        bool mayReturn;
        Steps offered;
    };
    const Case cases[] = {
        {"in_hand", true, true, {"deposit", "collect", "return"}},
        {"in_hand", true, false, {"deposit", "collect"}},
        {"deposited", true, true, {"collect", "return"}},
        {"issued", true, true, {"present"}},
        {"presented", true, true, {"clear", "return"}},
        {"presented", true, false, {"clear"}},
        {"returned", true, true, {"deposit"}},
        {"returned", false, true, {}},
        {"cleared", true, true, {}},
        {"", true, true, {}},
    };
    for (const Case &c : cases) {
        // The status and both flags are printed together, so a failure in the second row reads
        // in_hand10.
        EXPECT_EQ(offeredChequeSteps(c.status, c.mayUpdate, c.mayReturn), c.offered) << c.status << c.mayUpdate << c.mayReturn;
    }
    // These are the five step names that the table above offers, so a step added there needs its
    // bank need checked here too.
    EXPECT_EQ(chequeBankNeed("deposit"), ChequeBank::required);
    EXPECT_EQ(chequeBankNeed("collect"), ChequeBank::optional);
    EXPECT_EQ(chequeBankNeed("clear"), ChequeBank::optional);
    EXPECT_EQ(chequeBankNeed("present"), ChequeBank::none);
    EXPECT_EQ(chequeBankNeed("return"), ChequeBank::none);
}

// Asks two functions about the same choice: which refusal comes first, and whether two currencies
// are involved. With one side missing the received amount is also 0, yet chooseBoth is the answer,
// so the missing side is judged before the amount.
TEST(TransferCheck, RefusesInTheOrderTheFormAsks) {
    struct Case {
        const char *what;
        TransferChoice choice;
        TransferRefusal refusal;
        // Independent of the refusal: a cross-currency choice stays cross whether the received
        // amount is missing or given. An unknown currency on one side makes it false, so account 9
        // passes without a received amount.
        bool cross;
    };
    const Case cases[] = {
        {"nothing chosen", {}, TransferRefusal::chooseBoth, false},
        {"one side", {1, std::nullopt, "ILS", std::nullopt, 0}, TransferRefusal::chooseBoth, false},
        {"the same account", {1, 1, "ILS", "ILS", 0}, TransferRefusal::sameAccount, false},
        {"same currency needs no received amount", {1, 2, "ILS", "ILS", 0}, TransferRefusal::none, false},
        {"cross currency without a received amount", {1, 3, "ILS", "USD", 0}, TransferRefusal::receivedMissing, true},
        {"cross currency with a negative one", {1, 3, "ILS", "USD", -5}, TransferRefusal::receivedMissing, true},
        {"cross currency received", {1, 3, "ILS", "USD", 100}, TransferRefusal::none, true},
        {"an account not offered is no currency", {1, 9, "ILS", std::nullopt, 0}, TransferRefusal::none, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(transferRefusal(c.choice), c.refusal) << c.what;
        EXPECT_EQ(crossCurrency(c.choice), c.cross) << c.what;
    }
}

// Feeds one form to both the request and the totals, because the two treat rows differently: a row
// without an account is left out of the request but still counts in the totals.
TEST(OpeningRows, SendsRowsWithAnAccountAndAnAmountAndSumsBothSides) {
    const std::vector<OpeningFormRow> rows = {
        {std::nullopt, std::nullopt, std::nullopt, "50"},  // no account
        {11, std::string("ILS"), std::nullopt, "0"},         // zero
        {12, std::string("ILS"), std::nullopt, "١٢٠٫٥"},      // Arabic-Indic digits
        {13, std::string(""), 700, "-80"},                   // credit, with a party, no currency
        {14, std::nullopt, std::nullopt, "abc"},             // no number: counts as zero
    };
    const OpeningRequest request = openingRequest(rows);
    ASSERT_EQ(request.rows.size(), 2U);
    EXPECT_EQ(request.rows[0], (OpeningRequestRow{12, 120.5, std::string("ILS"), std::nullopt}));
    // The empty currency text arrives as no currency at all, and the minus sign of a credit is
    // kept in the amount.
    EXPECT_EQ(request.rows[1], (OpeningRequestRow{13, -80, std::nullopt, 700}));
    // Maps each request row back to its form row: request row 0 came from form row 2, and request
    // row 1 from form row 3. The error mapping needs this list in request order.
    EXPECT_EQ(request.formRow, (std::vector<std::size_t>{2, 3}));
    const OpeningTotals totals = openingTotals(rows);
    // 170.5 in all, although only 120.5 of it is sent, because the 50 has no account yet. The
    // credit side is summed as a positive number.
    EXPECT_DOUBLE_EQ(totals.debit, 50 + 120.5);
    EXPECT_DOUBLE_EQ(totals.credit, 80);
    EXPECT_TRUE(openingRequest({{std::nullopt, std::nullopt, std::nullopt, "5"}, {3, std::nullopt, std::nullopt, "0"}}).rows.empty());
}

// The server counts the rows it was sent, while the form has rows that were skipped, so the number
// inside each key has to be translated.
TEST(OpeningRows, ServerErrorsByRequestRowLandOnTheFormRow) {
    const std::map<std::string, std::vector<std::string>> errors = {
        {"rows.1.account_id", {"party required"}},
        {"rows.0.amount", {"too large"}},
        {"rows.7.amount", {"no such row"}},
        {"rows.x.amount", {"not a row number"}},
        {"date", {"closed period"}},
    };
    // Here request row 0 stands for form row 2 and request row 1 for form row 5. Row 7 lies past
    // the end of this list and its error is dropped, while keys without a row number pass
    // unchanged.
    const auto mapped = openingErrorsByFormRow(errors, {2, 5});
    const std::map<std::string, std::vector<std::string>> expected = {
        {"rows.5.account_id", {"party required"}},
        {"rows.2.amount", {"too large"}},
        {"rows.x.amount", {"not a row number"}},
        {"date", {"closed period"}},
    };
    EXPECT_EQ(mapped, expected);
    // Same shape as the mapped keys above, so a form can look up the errors of one field by it.
    EXPECT_EQ(openingRowKey(3, "amount"), "rows.3.amount");
}

TEST(ApprovalRules, TheDecideRightCountsOnlyWhenTheSessionNamesIt) {
    // With no entry for the decide right the first argument settles the answer. An entry of false
    // takes the decision away, and an entry of true cannot give it when the first argument is
    // false.
    EXPECT_TRUE(approvalDecidable(true, {}));
    EXPECT_TRUE(approvalDecidable(true, {{"platform.approvals.view", true}}));
    EXPECT_TRUE(approvalDecidable(true, {{kApprovalDecideRight, true}}));
    EXPECT_FALSE(approvalDecidable(true, {{kApprovalDecideRight, false}}));
    EXPECT_FALSE(approvalDecidable(false, {{kApprovalDecideRight, true}}));
}

}  // namespace

}  // namespace kelu

// The receipt and payment voucher form against the demo tenant's back office, used as a person
// does: a receipt with a cash line and a cheque line for a customer picked in the sheet,
// allocated to two open invoices, saved and posted with its settlements (the body as the
// server documents it; the invoices settled and the customer's balance lowered by the total;
// its cheque then falls due among the cheques received and is deposited and cleared);
// a draft saved alone; the refusals before anything is sent; a server refusal of the second
// line's amount under that field; a post refused after the draft was made; open documents of a
// party chosen before dropped; a hidden contra account cleared. Pictures go to
// build/screens/vouchers.
#include "voucher_desk.h"

#include "support/tenant_routes_treasury.h"

#include "features/vouchers/voucher_texts.h"
#include "data/api/treasury/treasury_api.h"
#include "features/vouchers/voucher_form_page.h"
#include "features/vouchers/voucher_view_parts.h"
#include "presentation/kit/account_picker.h"
#include "presentation/kit/amount_field.h"
#include "presentation/kit/submit_button.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/state_views.h"
#include "presentation/navigation/desk_shortcuts.h"

#include <QCoro/QCoroTask>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace kelu {

namespace {

using features::vouchers::VoucherFormPage;

// The rights open() gives when a test names none: they unlock the form and bring both the draft
// and the post button. Tests about a missing right pass their own shorter list.
const std::vector<std::string> kClerk = {"treasury.vouchers.view", "treasury.vouchers.create", "treasury.vouchers.post"};

// The tests follow one pattern: open() brings up a form, the helpers change it as a user would,
// settle() lets the form rebuild, and then the form, the recorded requests and the store are
// compared. Widgets are asked for again by line number after settle(), because a rebuild may have
// replaced them.
class VoucherFormTest : public VoucherDeskTest {
protected:
    // The session is set before the push, so that the page is opened under these rights. A missing
    // form is reported with EXPECT, since ASSERT cannot be used in a function that returns a
    // value; callers therefore check the pointer for null themselves.
    VoucherFormPage *open(const std::string &location, const std::vector<std::string> &rights = kClerk) {
        session = voucherSession(rights);
        push(location);
        auto *form = top<VoucherFormPage>();
        EXPECT_NE(form, nullptr);
        // A locked form is not waited on for its accounts. For an open one the wait matters,
        // because a test may read the cash accounts or the first line's preset account straight
        // away.
        if (form && !form->locked()) {
            EXPECT_TRUE(pumpUntil([&] { return form->accountsLoaded(); }));
        }
        return form;
    }
    // Searches the sheet by the party's code but picks the row by name. The wait ends once the
    // first open document has its check box, so the party must have at least one open document;
    // for a party without them this runs out of time and returns false.
    bool chooseParty(VoucherFormPage *form, const Json &party) {
        QTest::mouseClick(form->partyRow(), Qt::LeftButton);
        const QString name = QString::fromStdString(asString(jsonField(party, "name")));
        return pickInSheet(QString::fromStdString(asString(jsonField(party, "code"))), name) &&
               pumpUntil([&] { return form->party().has_value() && !form->loadingOpen() && form->openCheck(0) != nullptr; });
    }
    // Finds the entry by its stored value and not by the shown text, so it works in both
    // languages. Qt emits activated only for a user's choice and not for setCurrentIndex, so the
    // signal is emitted by hand for code that listens to it. A failed ASSERT here leaves this
    // helper, not the calling test.
    static void chooseIn(QComboBox *box, const QString &value) {
        ASSERT_NE(box, nullptr);
        const int index = box->findData(value);
        ASSERT_GE(index, 0) << value.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // The form after the queued rebuild that a change asks for.
    static void settle() {
        // Handling one event can queue another, so a single pass might return before the rebuild
        // has run.
        for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
    }
    // Gives the newest request when several went to the path, and a null Json when none did, since
    // taking the last of an empty list is not allowed.
    Json lastBody(const QByteArray &method, const QString &path) const {
        const auto requests = api.requestsTo(method, path);
        return requests.isEmpty() ? Json() : requests.last().json();
    }
    // Whether the snackbar shown over the stack comes to say the text.
    bool snackSays(const QString &text) const {
        // The bar is looked up anew in each round: it may not be there yet, or may still show the
        // message of an earlier step.
        return pumpUntil([&] {
            const Snackbar *bar = Snackbar::showingOn(stack);
            return bar && bar->message() == text;
        });
    }
    // For messages that end in a value the test cannot know beforehand, such as the number given
    // to a posted voucher.
    bool snackStartsWith(const QString &text) const {
        return pumpUntil([&] {
            const Snackbar *bar = Snackbar::showingOn(stack);
            return bar && bar->message().startsWith(text);
        });
    }
    // A receipt for the customer: a cash line of 100 and a cheque line of 50 without a drawer.
    void fillTwoLines(VoucherFormPage *form) {
        // Relies on a new form starting with one line, and leaves that line's method as it is. The
        // two amounts make a total of 150.
        type(form->lineField(0, "amount"), QStringLiteral("100"));
        QTest::mouseClick(form->addLineButton(), Qt::LeftButton);
        settle();
        ASSERT_NE(form->lineCard(1), nullptr);
        // The method is chosen first and the rebuild awaited, so that the lookups below find the
        // fields of a cheque line.
        chooseIn(form->lineCombo(1, "method"), QStringLiteral("cheque"));
        settle();
        type(form->lineField(1, "amount"), QStringLiteral("50"));
        // The spaces around the number are deliberate: the request is expected to carry it
        // trimmed, as CH-77.
        type(form->lineField(1, "chequeNumber"), QStringLiteral(" CH-77 "));
        type(form->lineField(1, "bank"), QStringLiteral("بنك القدس"));
    }
};

// Two levels of rights in turn: with the view right alone the page is locked and gives its reason,
// and with the create right alone the form opens with a draft button while postButton() is null.
TEST_F(VoucherFormTest, WithoutTheCreateRightOnlyTheLockShowsAndWithoutThePostRightOnlyTheDraftButton) {
    VoucherFormPage *locked = open("/erp/accounting/receipts/new", {"treasury.vouchers.view"});
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->state(), Page::State::locked);
    auto *lock = locked->findChild<EmptyView *>(QStringLiteral("pageLocked"));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->messageLabel()->text(), VoucherTexts::vchNoCreateRight());
    stack->pop();
    VoucherFormPage *form = open("/erp/accounting/payments/new", {"treasury.vouchers.create"});
    ASSERT_NE(form, nullptr);
    EXPECT_NE(form->draftButton(), nullptr);
    EXPECT_EQ(form->postButton(), nullptr);
    EXPECT_EQ(form->titleLabel()->text(), VoucherTexts::vchNewPaymentTitle());
}

// Follows one receipt from the empty form to the cleared cheque. Values the posting changes, such
// as the customer's balance and the number of receipts, are read before the click so that the
// differences can be checked afterwards.
TEST_F(VoucherFormTest, AReceiptWithCashAndChequeAllocatedToTwoInvoicesIsSavedAndPostedWithItsSettlements) {
    std::vector<const Json *> invoices;
    const Json *customer = customerWithOpenInvoices(2, &invoices);
    ASSERT_NE(customer, nullptr);
    const std::int64_t partyId = asInt(jsonField(*customer, "id"));
    const double balanceBefore = customerBalance(partyId);
    VoucherFormPage *form = open("/erp/accounting/receipts/new");
    ASSERT_NE(form, nullptr);
    // A new line starts on the cash box marked for receipts.
    ASSERT_FALSE(form->cashAccounts().empty());
    // The expected box is found by its code in the store, so the test does not depend on the ids
    // the demo data happens to give.
    const Json *receiptsBox = nullptr;
    for (const Json &account : store->collection("cash-accounts")) {
        if (asString(jsonField(account, "code")) == "CB1") receiptsBox = &account;
    }
    ASSERT_NE(receiptsBox, nullptr);
    EXPECT_EQ(form->lines()[0]->cashAccountId, asInt(jsonField(*receiptsBox, "id")));
    ASSERT_TRUE(chooseParty(form, *customer));
    ASSERT_GE(form->openDocuments().size(), 2u);
    fillTwoLines(form);
    EXPECT_EQ(form->totalLabel()->text(), features::vouchers::moneyOf(150));

    // The first two documents take what their remaining and the total allow.
    const double first = form->openDocuments()[0].remaining;
    // Both remainders are read before the first click, as the expected amounts below are worked
    // out from them.
    const double second = form->openDocuments()[1].remaining;
    QTest::mouseClick(form->openCheck(0), Qt::LeftButton);
    settle();
    QTest::mouseClick(form->openCheck(1), Qt::LeftButton);
    settle();
    ASSERT_EQ(form->allocations().size(), 2u);
    // With remainders of 120 and 80, the first document takes min(120, 150) = 120, which leaves 30
    // of the total for the second.
    const double allocatedFirst = std::min(first, 150.0);
    EXPECT_NEAR(*form->allocations().of(form->openDocuments()[0].targetId), allocatedFirst, 0.005);
    // The second document takes what is left, 30 in the example above. When the first has used up
    // the whole total, the second takes its full remainder instead: with 200 and 80 the
    // allocations are 150 and 80, which is 230 against a total of 150.
    const double allocatedSecond = 150.0 - allocatedFirst > 0 ? std::min(second, 150.0 - allocatedFirst) : second;
    EXPECT_NEAR(*form->allocations().of(form->openDocuments()[1].targetId), allocatedSecond, 0.005);
    const double allocated = form->allocations().sum();
    // An over-allocation is refused before anything is sent; raising the cash line makes room.
    if (allocated > 150.001) {
        // Reached only when the demo invoices are large enough to exceed the total; the extra
        // 0.001 keeps rounding from counting as an excess. For an allocation of 230 the cash line
        // becomes 230 - 50 + 1 = 181, so the total is 231, one more than is allocated.
        QTest::mouseClick(form->postButton(), Qt::LeftButton);
        EXPECT_TRUE(snackSays(VoucherTexts::vchOverAllocated()));
        EXPECT_TRUE(api.requestsTo("POST", QStringLiteral("/api/v2/receipts")).isEmpty());
        type(form->lineField(0, "amount"), QString::number(allocated - 50 + 1, 'f', 2));
    }
    // Read after the cash line may have been raised, and before the click, because the form leaves
    // the stack once the posting succeeds.
    const double total = form->total();
    const std::size_t before = store->collection("receipts").size();

    QTest::mouseClick(form->postButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return top<VoucherFormPage>() == nullptr; }));
    // The text is cut at its placeholder, so the comparison covers the words before the number.
    EXPECT_TRUE(snackStartsWith(VoucherTexts::vchPostedNumber().left(VoucherTexts::vchPostedNumber().indexOf(QLatin1Char('{')))));
    ASSERT_EQ(store->collection("receipts").size(), before + 1);

    const Json body = lastBody("POST", QStringLiteral("/api/v2/receipts"));
    std::vector<std::string> keys;
    for (const auto &[key, value] : body.items()) keys.push_back(key);
    // The whole list of keys is compared, order included. This also shows that fields left empty
    // are not sent, and that the settlements are not part of the request that creates the receipt.
    EXPECT_EQ(keys, (std::vector<std::string>{"party_id", "party_role", "purpose", "document_date", "lines"}));
    EXPECT_EQ(asInt(jsonField(body, "party_id")), partyId);
    EXPECT_EQ(asString(jsonField(body, "party_role")), "customer");
    EXPECT_EQ(asString(jsonField(body, "purpose")), "invoice_settlement");
    EXPECT_EQ(asString(jsonField(body, "document_date")), apiDate(localToday()));
    const Json &lines = jsonField(body, "lines");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(asString(jsonField(lines[0], "method")), "cash");
    EXPECT_TRUE(jsonField(lines[0], "cash_account_id").is_number());
    EXPECT_FALSE(lines[0].contains("cheque"));
    // The amount travels as a string, not as a JSON number.
    EXPECT_EQ(lines[1]["amount"], Json("50"));
    // A cheque line sends no cash account; its drawer is the party when none is typed, and it
    // falls due thirty calendar days on.
    EXPECT_FALSE(lines[1].contains("cash_account_id"));
    const Json &cheque = jsonField(lines[1], "cheque");
    EXPECT_EQ(asString(jsonField(cheque, "number")), "CH-77");
    EXPECT_EQ(asString(jsonField(cheque, "bank_name")), "بنك القدس");
    EXPECT_EQ(asString(jsonField(cheque, "drawer_name")), asString(jsonField(*customer, "name")));
    EXPECT_EQ(asString(jsonField(cheque, "due_date")), apiDate(addDays(localToday(), 30)));

    // A new receipt is added at the end of the collection. Its id gives the path of the second
    // request, the post, which is the one that carries the settlements.
    const Json &saved = store->collection("receipts").back();
    const Json post = lastBody("POST", QStringLiteral("/api/v2/receipts/%1/post").arg(asInt(jsonField(saved, "id"))));
    ASSERT_EQ(jsonField(post, "settlements").size(), 2u);
    EXPECT_EQ(asString(jsonField(post["settlements"][0], "target_type")), "sales_invoice");
    EXPECT_TRUE(post["settlements"][0]["amount"].is_string());
    EXPECT_EQ(asString(jsonField(saved, "status")), "posted");
    // The balance falls by the receipt's total, not by the allocated part: in the example with a
    // total of 231 and 230 allocated, it falls by 231.
    EXPECT_NEAR(customerBalance(partyId), balanceBefore - total, 0.005);
    double settledNow = 0;
    for (const Json &settlement : jsonField(saved, "settlements")) settledNow += asDouble(jsonField(settlement, "amount"));
    EXPECT_NEAR(settledNow, allocated, 0.01);

    // The cheque then falls due among the cheques received, is deposited with the bank and cleared.
    installTreasuryRoutes(api, store);
    TreasuryApi treasury(v2);
    // The window of 60 days takes in the cheque, which falls due after 30.
    const std::vector<rest::ChequeDue> due = QCoro::waitFor(treasury.chequesDue(60, QStringLiteral("received")));
    const auto dueCheque = std::find_if(due.begin(), due.end(), [](const rest::ChequeDue &one) { return one.number == "CH-77"; });
    ASSERT_NE(dueCheque, due.end());
    EXPECT_NEAR(dueCheque->amount, 50, 0.001);
    // Should the store hold several bank accounts, the last one is used.
    std::optional<std::int64_t> bank;
    for (const Json &account : store->collection("cash-accounts")) {
        if (asString(jsonField(account, "type")) == "bank") bank = asInt(jsonField(account, "id"));
    }
    ASSERT_TRUE(bank.has_value());
    // The order matters: the cheque is deposited first and collected after that, with its status
    // checked after each step. waitFor runs the event loop until the call has finished, so the
    // store can be read on the next line.
    QCoro::waitFor(treasury.chequeAction(dueCheque->id, QStringLiteral("deposit"), bank));
    ASSERT_NE(store->find("cheques", dueCheque->id), nullptr);
    EXPECT_EQ(asString(jsonField(*store->find("cheques", dueCheque->id), "status")), "deposited");
    QCoro::waitFor(treasury.chequeAction(dueCheque->id, QStringLiteral("collect"), bank));
    EXPECT_EQ(asString(jsonField(*store->find("cheques", dueCheque->id), "status")), "cleared");
}

TEST_F(VoucherFormTest, CtrlSSavesADraftOnlyAndAVoucherWithoutPartySendsTheRoleOther) {
    VoucherFormPage *form = open("/erp/accounting/payments/new");
    ASSERT_NE(form, nullptr);
    // This purpose lets the voucher be saved with neither a party nor a contra account, so the
    // test needs nothing but an amount.
    chooseIn(form->purposeBox(), QStringLiteral("commission"));
    settle();
    // Arabic-Indic digits with the Arabic decimal separator; the request is expected to carry
    // 25.5.
    type(form->lineField(0, "amount"), QStringLiteral("٢٥٫٥"));
    // A reference made of spaces counts as empty, so its key is left out of the request.
    type(form->field("reference"), QStringLiteral("  "));
    const std::size_t before = store->collection("payments").size();
    // Has to exist when the key is pressed, since the shortcut is handled through it. The clerk
    // also holds the post right, yet the voucher must stay a draft.
    const DeskShortcuts shortcuts;
    QTest::keyClick(form->lineField(0, "amount"), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(pumpUntil([&] { return top<VoucherFormPage>() == nullptr; }));
    EXPECT_TRUE(snackSays(VoucherTexts::vchDraftSaved()));
    ASSERT_EQ(store->collection("payments").size(), before + 1);
    const Json body = lastBody("POST", QStringLiteral("/api/v2/payments"));
    EXPECT_FALSE(body.contains("party_id"));
    EXPECT_FALSE(body.contains("reference"));
    EXPECT_EQ(asString(jsonField(body, "party_role")), "other");
    EXPECT_EQ(body["lines"][0]["amount"], Json("25.5"));
    EXPECT_EQ(asString(jsonField(store->collection("payments").back(), "status")), "draft");
}

// The store makes the voucher but its answer does not arrive, so the form cannot tell whether the
// save succeeded. Saving again must repeat the same idempotency key, by which the store recognises
// the voucher and does not make a second one.
TEST_F(VoucherFormTest, AVoucherWhoseAnswerWasLostIsMadeOnceWhenSavedAgain) {
    VoucherFormPage *form = open("/erp/accounting/payments/new");
    ASSERT_NE(form, nullptr);
    chooseIn(form->purposeBox(), QStringLiteral("commission"));
    settle();
    type(form->lineField(0, "amount"), QStringLiteral("12"));
    const std::size_t before = store->collection("payments").size();
    store->loseNextAnswer = true;
    QTest::mouseClick(form->draftButton(), Qt::LeftButton);
    // Allows for two outcomes: the request was repeated without the user and the form has closed,
    // or the form is idle again and waits for a second click. Both must end with two requests and
    // one voucher.
    ASSERT_TRUE(pumpUntil([&] { return !top<VoucherFormPage>() || !form->busy(); }));
    if (top<VoucherFormPage>()) {
        QTest::mouseClick(form->draftButton(), Qt::LeftButton);
        ASSERT_TRUE(pumpUntil([&] { return top<VoucherFormPage>() == nullptr; }));
    }
    EXPECT_EQ(store->collection("payments").size(), before + 1);
    const auto posts = api.requestsTo("POST", QStringLiteral("/api/v2/payments"));
    ASSERT_EQ(posts.size(), 2);
    // Checked first because two missing headers would also compare as equal.
    ASSERT_TRUE(posts.first().header("idempotency-key"));
    EXPECT_EQ(posts.first().header("idempotency-key"), posts.last().header("idempotency-key"));
}

// Goes through the checks on one form, changing just enough each time to meet the next refusal.
// The single look at the requests at the end covers all the attempts.
TEST_F(VoucherFormTest, TheChecksRefuseBeforeAnythingIsSent) {
    VoucherFormPage *form = open("/erp/accounting/receipts/new");
    ASSERT_NE(form, nullptr);
    // An empty amount is refused by the field itself.
    QTest::mouseClick(form->draftButton(), Qt::LeftButton);
    // The form has one line at this point, so the first amount field found is that line's.
    EXPECT_FALSE(form->findChild<AmountField *>()->shownError().isEmpty());
    type(form->lineField(0, "amount"), QStringLiteral("40"));
    // Each purpose is paired with the message for what it lacks. The placeholder is filled with
    // the purpose's Arabic name, so these cases expect the form to be in Arabic.
    const struct {
        const char *purpose;
        QString expected;
    } cases[] = {
        {"invoice_settlement", VoucherTexts::vchSettlementNeedsParty()},
        {"advance", VoucherTexts::vchPurposeNeedsParty().replace(QStringLiteral("{p}"), QStringLiteral("دفعة مقدّمة"))},
        {"expense", VoucherTexts::vchPurposeNeedsContra().replace(QStringLiteral("{p}"), QStringLiteral("مصروف"))},
    };
    for (const auto &one : cases) {
        chooseIn(form->purposeBox(), QString::fromLatin1(one.purpose));
        settle();
        QTest::mouseClick(form->draftButton(), Qt::LeftButton);
        EXPECT_TRUE(snackSays(one.expected)) << one.purpose;
    }
    // A card line when no allowed account clears cards.
    chooseIn(form->purposeBox(), QStringLiteral("commission"));
    settle();
    chooseIn(form->lineCombo(0, "method"), QStringLiteral("card"));
    settle();
    // With no account to offer, the line has no account box at all, and the refusal comes when the
    // draft is saved.
    EXPECT_EQ(form->lineCombo(0, "account"), nullptr);
    QTest::mouseClick(form->draftButton(), Qt::LeftButton);
    EXPECT_TRUE(snackSays(VoucherTexts::vchCardNeedsClearing()));
    // A cheque without its number.
    chooseIn(form->lineCombo(0, "method"), QStringLiteral("cheque"));
    settle();
    QTest::mouseClick(form->draftButton(), Qt::LeftButton);
    EXPECT_TRUE(snackSays(VoucherTexts::vchChequeNumberMissing()));
    EXPECT_TRUE(api.requestsTo("POST", QStringLiteral("/api/v2/receipts")).isEmpty());
}

// The server names the field as lines.1.amount, counted from zero, which is the second line and so
// lineCard(1).
TEST_F(VoucherFormTest, AServerRefusalOfTheSecondLinesAmountShowsUnderThatFieldAndTheFormStays) {
    VoucherFormPage *form = open("/erp/accounting/payments/new");
    ASSERT_NE(form, nullptr);
    chooseIn(form->purposeBox(), QStringLiteral("commission"));
    settle();
    type(form->lineField(0, "amount"), QStringLiteral("10"));
    QTest::mouseClick(form->addLineButton(), Qt::LeftButton);
    settle();
    type(form->lineField(1, "amount"), QStringLiteral("5"));
    api.enqueue("POST", QStringLiteral("/api/v2/payments"),
                StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QStringLiteral("البيانات غير صالحة"), Json::object(),
                                    Json{{"lines.1.amount", Json::array({"المبلغ يتجاوز سقف الصندوق"})}}));
    QTest::mouseClick(form->draftButton(), Qt::LeftButton);
    // Both conditions are needed: an idle form alone does not show that the request has gone out.
    ASSERT_TRUE(pumpUntil([&] { return !form->busy() && api.requestsTo("POST", QStringLiteral("/api/v2/payments")).size() == 1; }));
    ASSERT_TRUE(pumpUntil([&] { return form->lineCard(1) && form->lineCard(1)->findChild<AmountField *>()->shownError() == QStringLiteral("المبلغ يتجاوز سقف الصندوق"); }));
    EXPECT_TRUE(snackSays(QStringLiteral("المبلغ يتجاوز سقف الصندوق")));
    // A refused save must leave the same form on top with what was typed, so that the user can
    // correct the amount and try again.
    EXPECT_EQ(top<VoucherFormPage>(), form);
    EXPECT_EQ(form->lineField(1, "amount")->text(), QStringLiteral("5"));
}

TEST_F(VoucherFormTest, APostRefusedAfterTheDraftWasMadeNamesTheDraftAndClosesTheForm) {
    // A customer the lookup of the role lists (it answers the first twenty).
    const Json *customer = nullptr;
    int listed = 0;
    for (const Json &party : store->collection("parties")) {
        const Json &roles = jsonField(party, "roles");
        if (std::find(roles.begin(), roles.end(), Json("customer")) == roles.end()) continue;
        // The count is tested before the customer is taken, so the loop ends with the last
        // customer within the limit: the 20th of 25, or the 8th of 8. Anyone later would not be in
        // the lookup's answer and could not be preselected.
        if (++listed > 20) break;
        customer = &party;
    }
    ASSERT_NE(customer, nullptr);
    VoucherFormPage *form = open("/erp/accounting/receipts/new?party=" + std::to_string(asInt(jsonField(*customer, "id"))));
    ASSERT_NE(form, nullptr);
    // The route's party is preselected from the lookup of the role.
    ASSERT_TRUE(pumpUntil([&] { return form->party().has_value() && !form->loadingOpen(); }));
    type(form->lineField(0, "amount"), QStringLiteral("20"));
    // The draft is made; its post is refused.
    api.route("POST", QStringLiteral("/api/v2/receipts/{id}/post"), [](const StandInRequest &) {
        return StandInReply::error(422, QStringLiteral("ERR_PERIOD_CLOSED"), QStringLiteral("الفترة مغلقة"));
    });
    QTest::mouseClick(form->postButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return top<VoucherFormPage>() == nullptr; }));
    // Creating and posting are separate requests, so the refusal of the second leaves the receipt
    // of the first in the store as a draft.
    const Json &draft = store->collection("receipts").back();
    EXPECT_EQ(asString(jsonField(draft, "status")), "draft");
    // The message must give both the draft's id, by which the user can find it again, and the
    // server's own reason.
    EXPECT_TRUE(snackSays(VoucherTexts::vchPostFailedDraft()
                                .replace(QStringLiteral("{id}"), QString::number(asInt(jsonField(draft, "id"))))
                                .replace(QStringLiteral("{e}"), QStringLiteral("الفترة مغلقة"))));
}

// Two overlapping requests: the answer for the first party arrives while the one for the second is
// still on its way. The form must neither show the late list nor take it as the end of its
// loading.
TEST_F(VoucherFormTest, OpenDocumentsOfAPartyChosenBeforeAreDropped) {
    std::vector<const Json *> firstInvoices;
    const Json *first = customerWithOpenInvoices(1, &firstInvoices);
    ASSERT_NE(first, nullptr);
    const Json *second = nullptr;
    std::vector<std::int64_t> secondIds;
    for (const Json &party : store->collection("parties")) {
        // Comparing addresses is enough here, as both pointers lead into the same collection.
        if (&party == first) continue;
        std::vector<std::int64_t> ids;
        for (const Json &doc : store->collection("sales-invoices")) {
            // An invoice counts as open when it is posted and more than 1 is left to settle: 500
            // with 499.5 settled leaves 0.5 and is passed over.
            if (asInt(jsonField(doc, "party_id")) == asInt(jsonField(party, "id")) && asString(jsonField(doc, "status")) == "posted" &&
                asDouble(jsonField(doc, "grand_total")) - asDouble(jsonField(doc, "settled_amount")) > 1) {
                ids.push_back(asInt(jsonField(doc, "id")));
            }
        }
        if (!ids.empty()) {
            second = &party;
            secondIds = ids;
            break;
        }
    }
    ASSERT_NE(second, nullptr);
    VoucherFormPage *form = open("/erp/accounting/receipts/new");
    ASSERT_NE(form, nullptr);
    // The first party's documents come back first, while the second party is already chosen.
    const QString firstPath = QStringLiteral("/api/v2/receipts/open-documents/%1").arg(asInt(jsonField(*first, "id")));
    const QString secondPath = QStringLiteral("/api/v2/receipts/open-documents/%1").arg(asInt(jsonField(*second, "id")));
    api.enqueue("GET", firstPath, StandInReply::ok(Json::array({Json{{"target_type", "sales_invoice"}, {"target_id", 999999},
                                                                      {"number", "INV-OLD"}, {"grand_total", 10.0}, {"remaining", 10.0}}}))
                                      .after(200));
    api.enqueue("GET", secondPath, StandInReply::ok(Json::array({Json{{"target_type", "sales_invoice"}, {"target_id", secondIds[0]},
                                                                       {"number", "INV-NEW"}, {"grand_total", 30.0}, {"remaining", 30.0}}}))
                                       .after(1200));
    // Called directly and not through the sheet, because the chooseParty helper would wait for the
    // documents and the two requests would no longer overlap.
    form->chooseParty(rest::PartyRef::fromJson(*first));
    // Waits until the first request has been sent, but not for its answer, so that the second
    // party is chosen in between.
    ASSERT_TRUE(pumpUntil([&] { return api.requestsTo("GET", firstPath).size() == 1; }));
    form->chooseParty(rest::PartyRef::fromJson(*second));
    ASSERT_TRUE(pumpUntil([&] { return !form->loadingOpen(); }));
    // Exactly one document: the old list must not be added to the new one either.
    ASSERT_EQ(form->openDocuments().size(), 1u);
    EXPECT_EQ(form->openDocuments()[0].number, "INV-NEW");
}

// The contra account is chosen while the purpose offers it, then the purpose and the party change
// until it no longer does. An account the user cannot see any more must not reach the request.
TEST_F(VoucherFormTest, AContraAccountTheFormStopsOfferingIsClearedAndNotSent) {
    const Json *customer = customerWithOpenInvoices(1);
    ASSERT_NE(customer, nullptr);
    VoucherFormPage *form = open("/erp/accounting/receipts/new");
    ASSERT_NE(form, nullptr);
    chooseIn(form->purposeBox(), QStringLiteral("expense"));
    settle();
    ASSERT_NE(form->contraPicker(), nullptr);
    const Json *account = nullptr;
    for (const Json &one : store->collection("accounts")) {
        // Header accounts are passed over; of the others the last one is taken, and an account
        // without the mark counts as no header.
        if (!asBool(jsonField(one, "is_header"), false)) account = &one;
    }
    ASSERT_NE(account, nullptr);
    form->chooseContra(rest::LedgerAccount::fromJson(*account));
    settle();
    EXPECT_TRUE(form->contraAccount().has_value());
    // A party chosen under the purpose "advance": the picker goes and takes the account with it.
    chooseIn(form->purposeBox(), QStringLiteral("advance"));
    settle();
    EXPECT_TRUE(form->contraAccount().has_value());  // still offered: no party yet
    ASSERT_TRUE(chooseParty(form, *customer));
    // For this purpose it is the chosen party that ends the offer, so the picker and its account
    // must both be gone now.
    EXPECT_EQ(form->contraPicker(), nullptr);
    EXPECT_FALSE(form->contraAccount().has_value());
    type(form->lineField(0, "amount"), QStringLiteral("15"));
    QTest::mouseClick(form->draftButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return top<VoucherFormPage>() == nullptr; }));
    EXPECT_FALSE(lastBody("POST", QStringLiteral("/api/v2/receipts")).contains("contra_account_id"));
}

TEST_F(VoucherFormTest, PicturesOfTheForm) {
    std::vector<const Json *> invoices;
    const Json *customer = customerWithOpenInvoices(2, &invoices);
    ASSERT_NE(customer, nullptr);
    // The function runs once for each of the eight pictures: two languages, two themes and two
    // shapes. It opens a new form each time, as pictures() pops the page after saving; returning
    // false stops the run as a failure.
    pictures(QStringLiteral("receipt-form"), [&] {
        VoucherFormPage *form = open("/erp/accounting/receipts/new");
        if (!form || !chooseParty(form, *customer)) return false;
        fillTwoLines(form);
        // One invoice is ticked so that the pictures also show an allocation beside the two lines.
        QTest::mouseClick(form->openCheck(0), Qt::LeftButton);
        settle();
        return true;
    }, 1900, 2500);
}

}  // namespace

}  // namespace kelu

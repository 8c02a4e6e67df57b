// The field receipt against the demo tenant's back office, used as a person in the field does:
// a preselected customer's invoices ticked, the confirmation, the voucher made and posted with
// its settlements, then the amount fields emptied and the invoices loaded again for the same
// customer; "تسديد الكل"; a receipt without ticks posted without a body and a cheque without a
// cash account; the checks; a post refused after the voucher was made, which keeps the form
// and posts that same draft on the next press; the customer sheet's searches. Pictures go to
// build/screens/vouchers.
#include "voucher_desk.h"

#include "base/text/number_text.h"
#include "features/vouchers/voucher_texts.h"
#include "features/vouchers/field_receipt_page.h"
#include "features/vouchers/voucher_view_parts.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/state_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace kelu {

namespace {

using features::vouchers::FieldReceiptPage;

const std::vector<std::string> kField = {"treasury.vouchers.create", "treasury.vouchers.post"};

// Builds on the voucher desk's fixture, adding ways to open the page, answer its question and make
// a post fail.
class FieldReceiptTest : public VoucherDeskTest {
protected:
    // The session is set before the push, because the push builds the page. Waiting for the
    // accounts matters even to tests that do not touch them: it marks the end of the page's first
    // load.
    FieldReceiptPage *open(const std::string &location, const std::vector<std::string> &rights = kField) {
        session = voucherSession(rights);
        push(location);
        auto *page = top<FieldReceiptPage>();
        EXPECT_NE(page, nullptr);
        // A failed EXPECT does not leave the function, so the null check keeps the wait from using
        // a missing page.
        if (page) {
            EXPECT_TRUE(pumpUntil([&] { return page->accountsLoaded(); }));
        }
        return page;
    }
    // Passes the customer in the query, as a link from elsewhere would. Use it for a customer with
    // open invoices; for one without, the wait would run out.
    FieldReceiptPage *openFor(const Json &customer) {
        FieldReceiptPage *page = open("/erp/treasury/field-receipt?party=" + std::to_string(asInt(jsonField(customer, "id"))));
        if (page) {
            // Every customer opened so has open invoices: their rows are the sign that they came.
            EXPECT_TRUE(pumpUntil([&] {
                // The customer is known before the invoices are, so the first invoice's check box
                // is what ends the wait.
                return page->customer().has_value() && !page->loadingOpen() && page->submitButton() && page->openCheck(0) != nullptr;
            }));
        }
        return page;
    }
    // Lets queued widget work run after a press. It does not wait for an answer from the server;
    // use pumpUntil for that.
    static void settle() {
        for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
    }
    // Polls, since a message may follow an answer that is still on its way. The bar is looked for
    // on the stack, not on the page.
    bool snackSays(const QString &text) const {
        return pumpUntil([&] {
            const Snackbar *bar = Snackbar::showingOn(stack);
            return bar && bar->message() == text;
        });
    }
    // Presses the dialog's real button. False means that no question appeared, so callers assert
    // on it.
    bool confirm() {
        ConfirmDialog *question = nullptr;
        if (!pumpUntil([&] { return (question = shownTopLevel<ConfirmDialog>()) != nullptr; })) return false;
        QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
        return true;
    }
    // Takes the full path with its prefix, and counts from the start of the test.
    int requests(const QByteArray &method, const QString &path) const { return int(api.requestsTo(method, path).size()); }
    // Presses for a receipt of 30 for the customer whose post the server answers with `error`
    // (its status, code and words): the voucher made is kept as a draft, none when the press
    // did not get that far. postForReal() lets the posts through again.
    std::optional<std::int64_t> keptAfterAFailedPost(const Json &customer, int status, const QString &code, const QString &words) {
        // Kept in a member, because the function returns the draft's id and the test also needs
        // the page.
        received = openFor(customer);
        if (!received) return std::nullopt;
        type(received->amountField(), QStringLiteral("30"));
        // The working handler is saved before it is replaced; postForReal() depends on it.
        realPost = api.handler("POST", kPost);
        // The captures are copies, because the handler is called after this function's arguments
        // may be gone.
        api.route("POST", kPost, [status, code, words](const StandInRequest &) { return StandInReply::error(status, code, words); });
        QTest::mouseClick(received->submitButton(), Qt::LeftButton);
        // Creation still works, so the receipt exists when its post fails. The page must have
        // finished with the failure before the draft is read.
        if (!confirm() || !pumpUntil([&] { return received->keptDraft().has_value() && !received->busy(); })) return std::nullopt;
        return received->keptDraft();
    }
    // Call it after keptAfterAFailedPost(), which fills realPost.
    void postForReal() { api.route("POST", kPost, realPost); }

    // The {id} makes one route cover every receipt's post, so the replacement works without
    // knowing the id beforehand.
    inline static const QString kPost = QStringLiteral("/api/v2/receipts/{id}/post");
    // The page keptAfterAFailedPost opened.
    FieldReceiptPage *received = nullptr;
    StandInHandler realPost;
};

TEST_F(FieldReceiptTest, WithoutBothRightsOnlyTheLockShows) {
    // Holds the create right without the post right. The page does both in one press, so half of
    // the pair locks it.
    FieldReceiptPage *page = open("/erp/treasury/field-receipt", {"treasury.vouchers.create"});
    ASSERT_NE(page, nullptr);
    auto *lock = page->findChild<EmptyView *>(QStringLiteral("pageLocked"));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->messageLabel()->text(), VoucherTexts::vchFieldLocked());
    // Visibility is asked relative to the stack, which gives an answer whether or not the window
    // itself is on screen.
    EXPECT_TRUE(lock->isVisibleTo(stack));
    EXPECT_FALSE(page->titleLabel()->isVisibleTo(stack));
    // The locked page does not build the button at all.
    EXPECT_EQ(page->submitButton(), nullptr);
}

TEST_F(FieldReceiptTest, AQueryPartyThatIsNoNumberOpensWithoutACustomerAndSubmittingAsksForOne) {
    FieldReceiptPage *page = open("/erp/treasury/field-receipt?party=abc");
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->customer().has_value());
    // Without an amount the button shows its general text; a typed amount changes it, as the next
    // test shows.
    EXPECT_EQ(page->submitButton()->text(), VoucherTexts::vchReceiveAndPost());
    QTest::mouseClick(page->submitButton(), Qt::LeftButton);
    EXPECT_TRUE(snackSays(VoucherTexts::vchChooseCustomerFirst()));
}

// Follows a complete receipt from tick to posting and on to the cleared form.
TEST_F(FieldReceiptTest, APreselectedCustomerIsAllocatedConfirmedPostedAndTheFormStartsAgainForThem) {
    std::vector<const Json *> invoices;
    const Json *customer = customerWithOpenInvoices(2, &invoices);
    ASSERT_NE(customer, nullptr);
    const std::int64_t partyId = asInt(jsonField(*customer, "id"));
    // Read before posting, to measure at the end by how much the receipt lowered it.
    const double balanceBefore = customerBalance(partyId);
    FieldReceiptPage *page = openFor(*customer);
    ASSERT_NE(page, nullptr);
    ASSERT_GE(page->openDocuments().size(), 2u);
    ASSERT_TRUE(pumpUntil([&] { return page->accountBox() != nullptr; }));
    const double first = page->openDocuments()[0].remaining;
    // Five more than the first invoice needs. If 100 remain on it, 105 is received: its tick takes
    // 100 and the second tick gets the 5 left over.
    const double amount = first + 5;
    type(page->amountField(), QString::number(amount, 'f', 2));
    EXPECT_EQ(page->submitButton()->text(), VoucherTexts::vchReceiveAmount().replace(QStringLiteral("{a}"), features::vouchers::moneyOf(amount)));
    // The order of the ticks decides the shares, since each takes what the earlier ones left.
    QTest::mouseClick(page->openCheck(0), Qt::LeftButton);
    settle();
    QTest::mouseClick(page->openCheck(1), Qt::LeftButton);
    settle();
    ASSERT_EQ(page->allocations().size(), 2u);
    EXPECT_NEAR(*page->allocations().of(page->openDocuments()[1].targetId), 5, 0.001);
    type(page->referenceField(), QStringLiteral("زيارة الخميس"));
    const QString openPath = QStringLiteral("/api/v2/receipts/open-documents/%1").arg(partyId);
    // Noted before the press, so the reload after posting can be told from the first load.
    const int openLoads = requests("GET", openPath);

    QTest::mouseClick(page->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(confirm());
    // Emptied allocations and a finished reload mark the end of the whole run, not just of the
    // post.
    ASSERT_TRUE(pumpUntil([&] { return !page->busy() && page->allocations().empty() && !page->loadingOpen(); }));
    const Json &saved = store->collection("receipts").back();
    EXPECT_EQ(asString(jsonField(saved, "status")), "posted");
    EXPECT_TRUE(snackSays(VoucherTexts::vchPostedNumber().replace(QStringLiteral("{n}"), QString::fromStdString(asString(jsonField(saved, "number"))))));
    const Json body = api.requestsTo("POST", QStringLiteral("/api/v2/receipts")).last().json();
    std::vector<std::string> keys;
    for (const auto &[key, value] : body.items()) keys.push_back(key);
    // The exact list of keys shows that settlements are not part of creating the receipt; they go
    // with the post, checked below.
    EXPECT_EQ(keys, (std::vector<std::string>{"party_id", "party_role", "purpose", "document_date", "lines"}));
    ASSERT_EQ(body["lines"].size(), 1u);
    EXPECT_EQ(asString(jsonField(body["lines"][0], "method")), "cash");
    EXPECT_TRUE(body["lines"][0].contains("cash_account_id"));
    EXPECT_EQ(asString(jsonField(body["lines"][0], "reference")), "زيارة الخميس");
    const Json post = api.requestsTo("POST", QStringLiteral("/api/v2/receipts/%1/post").arg(asInt(jsonField(saved, "id")))).last().json();
    ASSERT_EQ(post["settlements"].size(), 2u);
    // Amounts travel here as text without empty decimals: "5" and not "5.00".
    EXPECT_EQ(post["settlements"][1]["amount"], Json("5"));
    // The balance falls by the whole amount received, the sum of both settlements.
    EXPECT_NEAR(customerBalance(partyId), balanceBefore - amount, 0.005);
    // The customer stays; the amount fields are empty; the invoices came again.
    EXPECT_EQ(page->customer()->id, partyId);
    EXPECT_TRUE(page->amountField()->text().isEmpty());
    EXPECT_TRUE(page->referenceField()->text().isEmpty());
    EXPECT_EQ(page->method(), QStringLiteral("cash"));
    EXPECT_GT(requests("GET", openPath), openLoads);
}

// What a person gave for a receipt is asked about before the page goes; a chosen customer alone,
// or a receipt posted, lets it go at once.
TEST_F(FieldReceiptTest, ATypedReceiptAsksBeforeItIsLeftAndAPostedOneGoesAtOnce) {
    const Json *customer = customerWithOpenInvoices(1);
    ASSERT_NE(customer, nullptr);
    FieldReceiptPage *page = openFor(*customer);
    ASSERT_NE(page, nullptr);
    std::optional<bool> left;
    // The optional separates "no answer yet" from "no", and the reset keeps an earlier answer from
    // ending the next wait.
    const auto leave = [&] {
        left.reset();
        page->tasks()->start(page->mayLeave(), [&](bool go) { left = go; });
    };
    // The customer came with the location and nothing has been typed, so there is nothing to lose.
    leave();
    ASSERT_TRUE(pumpUntil([&] { return left.has_value(); }));
    EXPECT_TRUE(*left);

    type(page->amountField(), QStringLiteral("30"));
    leave();
    ConfirmDialog *question = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (question = shownTopLevel<ConfirmDialog>()) != nullptr; }));
    // Rejecting the question means staying, and the typed amount must survive it.
    question->reject();
    ASSERT_TRUE(pumpUntil([&] { return left.has_value(); }));
    EXPECT_FALSE(*left);
    EXPECT_EQ(page->amountField()->text(), QStringLiteral("30"));

    QTest::mouseClick(page->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(confirm());
    // The field is emptied after a successful post, which makes it the sign that the receipt went
    // through.
    ASSERT_TRUE(pumpUntil([&] { return !page->busy() && page->amountField()->text().isEmpty(); }));
    leave();
    ASSERT_TRUE(pumpUntil([&] { return left.has_value(); }));
    EXPECT_TRUE(*left);
}

TEST_F(FieldReceiptTest, PayAllTicksEveryInvoiceAndWritesTheOpenTotal) {
    const Json *customer = customerWithOpenInvoices(2);
    ASSERT_NE(customer, nullptr);
    FieldReceiptPage *page = openFor(*customer);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->payAllButton(), nullptr);
    // Adds up what remains on each invoice, the amount the button is expected to write.
    double open = 0;
    for (const rest::OpenDocument &doc : page->openDocuments()) open += doc.remaining;
    QTest::mouseClick(page->payAllButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(page->allocations().size(), page->openDocuments().size());
    EXPECT_EQ(page->amountField()->text(), QString::fromStdString(apiNumber(open, 2)));
    // Decimals must not end in a zero, while a whole number such as 100 may; that is why the point
    // is part of the condition.
    EXPECT_FALSE(page->amountField()->text().endsWith(QLatin1Char('0')) && page->amountField()->text().contains(QLatin1Char('.')));
    // The ticks add up to exactly the amount, so the total is not marked as exceeding it.
    EXPECT_FALSE(page->totalLabel()->property("over").toBool());
}

TEST_F(FieldReceiptTest, AChequeWithoutTicksIsPostedWithoutABodyAndWithoutACashAccount) {
    const Json *customer = customerWithOpenInvoices(1);
    ASSERT_NE(customer, nullptr);
    FieldReceiptPage *page = openFor(*customer);
    ASSERT_NE(page, nullptr);
    // Text that is no number is flagged while typing, and pressing the button then names the
    // problem instead of asking for confirmation.
    type(page->amountField(), QStringLiteral("abc"));
    EXPECT_TRUE(page->amountError()->isVisibleTo(page));
    QTest::mouseClick(page->submitButton(), Qt::LeftButton);
    EXPECT_TRUE(snackSays(VoucherTexts::vchAmountUnreadable()));
    // Arabic-Indic digits are read as a number; the request further down carries "75".
    type(page->amountField(), QStringLiteral("٧٥"));
    EXPECT_FALSE(page->amountError()->isVisibleTo(page));
    QTest::mouseClick(page->methodButton("cheque"), Qt::LeftButton);
    settle();
    // A cheque goes into no cash account, so the choice disappears and the line below has no such
    // key.
    EXPECT_EQ(page->accountBox(), nullptr);
    ASSERT_NE(page->chequeNumberField(), nullptr);
    // The amount is fine by now, so the check moves on to the missing cheque number.
    QTest::mouseClick(page->submitButton(), Qt::LeftButton);
    EXPECT_TRUE(snackSays(VoucherTexts::vchChequeNumberMissing()));
    type(page->chequeNumberField(), QStringLiteral("CQ-5"));
    QTest::mouseClick(page->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(confirm());
    // Cleared after posting, the form returns to cash, which shows that the run is over.
    ASSERT_TRUE(pumpUntil([&] { return !page->busy() && page->method() == QStringLiteral("cash"); }));
    const Json &saved = store->collection("receipts").back();
    const Json line = api.requestsTo("POST", QStringLiteral("/api/v2/receipts")).last().json()["lines"][0];
    EXPECT_FALSE(line.contains("cash_account_id"));
    EXPECT_EQ(line["amount"], Json("75"));
    // Details not typed are filled in: the drawer is the customer and the due date is 30 days from
    // today. The bank has no default and carries no text.
    EXPECT_EQ(asString(jsonField(jsonField(line, "cheque"), "drawer_name")), asString(jsonField(*customer, "name")));
    EXPECT_EQ(asString(jsonField(jsonField(line, "cheque"), "due_date")), apiDate(addDays(localToday(), 30)));
    EXPECT_FALSE(jsonField(jsonField(line, "cheque"), "bank_name").is_string());
    const auto posts = api.requestsTo("POST", QStringLiteral("/api/v2/receipts/%1/post").arg(asInt(jsonField(saved, "id"))));
    ASSERT_EQ(posts.size(), 1);
    // With no invoice ticked there are no settlements to send, so the post has an empty body.
    EXPECT_TRUE(posts.last().body.isEmpty());
}

// The receipt exists once creation has succeeded, so a second press must not create another.
TEST_F(FieldReceiptTest, APostRefusedAfterTheVoucherWasMadeKeepsTheFormAndTheNextPressPostsThatSameDraft) {
    const Json *customer = customerWithOpenInvoices(1);
    ASSERT_NE(customer, nullptr);
    // The demo already has receipts, so tests count from here rather than from zero.
    const std::size_t before = store->collection("receipts").size();
    const std::optional<std::int64_t> kept = keptAfterAFailedPost(*customer, 422, QStringLiteral("ERR_PERIOD_CLOSED"), QStringLiteral("الفترة مغلقة"));
    ASSERT_TRUE(kept.has_value());
    FieldReceiptPage *page = received;
    ASSERT_EQ(store->collection("receipts").size(), before + 1);
    const std::int64_t draft = *kept;
    // The message names both the draft's id and the server's own words, so the person knows that
    // something was saved.
    EXPECT_TRUE(snackSays(VoucherTexts::vchPostFailedDraft()
                              .replace(QStringLiteral("{id}"), QString::number(draft))
                              .replace(QStringLiteral("{e}"), QStringLiteral("الفترة مغلقة"))));
    EXPECT_EQ(page->amountField()->text(), QStringLiteral("30"));

    postForReal();
    // The form is unchanged since the refusal, which is what lets this press reuse the draft. The
    // question is asked again.
    QTest::mouseClick(page->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(confirm());
    ASSERT_TRUE(pumpUntil([&] { return !page->keptDraft().has_value() && !page->busy(); }));
    EXPECT_EQ(store->collection("receipts").size(), before + 1);
    // One creation for two presses: the second went straight to posting.
    EXPECT_EQ(int(api.requestsTo("POST", QStringLiteral("/api/v2/receipts")).size()), 1);
    EXPECT_EQ(asString(jsonField(*store->find("receipts", draft), "status")), "posted");
}

// A post whose outcome is unknown keeps its draft too; a receipt changed after it is a new one,
// made under a key of its own (the first key made the kept draft and would bring it back).
TEST_F(FieldReceiptTest, AReceiptChangedAfterAPostWithoutAnAnswerIsMadeAsANewVoucher) {
    const Json *customer = customerWithOpenInvoices(1);
    ASSERT_NE(customer, nullptr);
    const std::size_t before = store->collection("receipts").size();
    // The 503 leaves open whether the post took effect, unlike the plain refusal of the test
    // before.
    const std::optional<std::int64_t> kept = keptAfterAFailedPost(*customer, 503, QStringLiteral("ERR_UNAVAILABLE"), QStringLiteral("الخادم غير متاح"));
    ASSERT_TRUE(kept.has_value());
    FieldReceiptPage *page = received;
    const std::int64_t abandoned = *kept;

    postForReal();
    // Changing 30 to 40 means the kept draft no longer matches the form, so it may not be posted
    // in its place.
    type(page->amountField(), QStringLiteral("40"));
    QTest::mouseClick(page->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(confirm());
    ASSERT_TRUE(pumpUntil([&] { return !page->keptDraft().has_value() && !page->busy(); }));
    // Both the abandoned draft and the new receipt are in the store.
    ASSERT_EQ(store->collection("receipts").size(), before + 2);
    const Json &made = store->collection("receipts").back();
    EXPECT_NE(asInt(jsonField(made, "id")), abandoned);
    EXPECT_EQ(asString(jsonField(made, "status")), "posted");
    // The old draft is left as it was; the new receipt's post does not touch it.
    EXPECT_EQ(asString(jsonField(*store->find("receipts", abandoned), "status")), "draft");
    const auto creates = api.requestsTo("POST", QStringLiteral("/api/v2/receipts"));
    ASSERT_EQ(creates.size(), 2);
    // With the first key repeated, the server would answer with the old receipt of 30.
    EXPECT_NE(creates.first().header("idempotency-key"), creates.last().header("idempotency-key"));
    EXPECT_EQ(creates.last().json()["lines"][0]["amount"], Json("40"));
}

// Switching customers while invoices are loading must not show the first customer's invoices under
// the second.
TEST_F(FieldReceiptTest, InvoicesOfACustomerChosenBeforeAreDropped) {
    std::vector<const Json *> customers;
    // Takes the first two parties whose roles include customer; whether they have invoices does
    // not matter, since the answers are supplied below.
    for (const Json &party : store->collection("parties")) {
        const Json &roles = jsonField(party, "roles");
        if (std::find(roles.begin(), roles.end(), Json("customer")) != roles.end()) customers.push_back(&party);
        if (customers.size() == 2) break;
    }
    ASSERT_EQ(customers.size(), 2u);
    FieldReceiptPage *page = open("/erp/treasury/field-receipt");
    ASSERT_NE(page, nullptr);
    const QString firstPath = QStringLiteral("/api/v2/receipts/open-documents/%1").arg(asInt(jsonField(*customers[0], "id")));
    const QString secondPath = QStringLiteral("/api/v2/receipts/open-documents/%1").arg(asInt(jsonField(*customers[1], "id")));
    // The first customer's answer comes while the second is already chosen; the second's later.
    api.enqueue("GET", firstPath, StandInReply::ok(Json::array({Json{{"target_type", "sales_invoice"}, {"target_id", 999998},
                                                                      {"number", "INV-OLD"}, {"grand_total", 10.0}, {"remaining", 10.0}}}))
                                      .after(200));
    // The delays fix the order: the old answer lands after 200 ms, when the second customer is
    // already chosen, and the right one a second later.
    api.enqueue("GET", secondPath, StandInReply::ok(Json::array()).after(1200));
    page->chooseCustomer(rest::PartyRef::fromJson(*customers[0]));
    // The first request must be on its way before the switch, or there would be no late answer to
    // drop.
    ASSERT_TRUE(pumpUntil([&] { return api.requestsTo("GET", firstPath).size() == 1; }));
    page->chooseCustomer(rest::PartyRef::fromJson(*customers[1]));
    // The old answer must not end the loading either: had it done so, the wait would stop early
    // with INV-OLD on the page.
    ASSERT_TRUE(pumpUntil([&] { return !page->loadingOpen(); }));
    EXPECT_TRUE(page->openDocuments().empty());
    ASSERT_TRUE(pumpUntil([&] { return page->findChild<QLabel *>(QStringLiteral("noInvoices")) != nullptr; }));
}

TEST_F(FieldReceiptTest, TheCustomerSheetSearchesOnTwoCharactersAndOnEnter) {
    FieldReceiptPage *page = open("/erp/treasury/field-receipt");
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->customerRow(), Qt::LeftButton);
    SearchSheet *sheet = nullptr;
    // The sheet loads a first set of rows by itself, so the count is taken after they are there.
    ASSERT_TRUE(pumpUntil([&] { return (sheet = shownTopLevel<SearchSheet>()) != nullptr && sheet->bodyState() == QStringLiteral("rows"); }));
    const QString path = QStringLiteral("/api/v2/parties/lookup");
    const int opened = requests("GET", path);
    keys(sheet->field(), QStringLiteral("م"));
    QCoreApplication::processEvents();
    // A single character is too short to search while typing.
    EXPECT_EQ(requests("GET", path), opened);
    // Enter asks at once, even with one character.
    QTest::keyClick(sheet->field(), Qt::Key_Return);
    ASSERT_TRUE(pumpUntil([&] { return requests("GET", path) == opened + 1; }));
    const Json *customer = customerWithOpenInvoices(1);
    ASSERT_NE(customer, nullptr);
    ASSERT_TRUE(pickInSheet(QString::fromStdString(asString(jsonField(*customer, "code"))), QString::fromStdString(asString(jsonField(*customer, "name")))));
    // Compares the id and not just the presence of a customer, so the wrong row would not pass.
    ASSERT_TRUE(pumpUntil([&] { return page->customer().has_value() && page->customer()->id == asInt(jsonField(*customer, "id")); }));
}

TEST_F(FieldReceiptTest, PicturesOfTheFieldReceipt) {
    const Json *customer = customerWithOpenInvoices(2);
    ASSERT_NE(customer, nullptr);
    // The callback prepares the page for its picture and returns false when it could not, so a
    // half-loaded page is not taken for a ready one.
    pictures(QStringLiteral("field-receipt"), [&] {
        FieldReceiptPage *page = openFor(*customer);
        if (!page) return false;
        type(page->amountField(), QStringLiteral("120"));
        // The customer's open invoices come after the customer: wait for their rows.
        if (!pumpUntil([&] { return page->openCheck(0) != nullptr; })) return false;
        QTest::mouseClick(page->openCheck(0), Qt::LeftButton);
        settle();
        return true;
    }, 1300, 1700);
    pictures(QStringLiteral("field-receipt-cheque"), [&] {
        FieldReceiptPage *page = open("/erp/treasury/field-receipt");
        if (!page || !pumpUntil([&] { return page->methodButton("cheque") != nullptr; })) return false;
        QTest::mouseClick(page->methodButton("cheque"), Qt::LeftButton);
        settle();
        // The cheque number field exists once the method has changed, which makes it the proof
        // that the picture shows the cheque form.
        return page->chequeNumberField() != nullptr;
    });
}

}  // namespace

}  // namespace kelu

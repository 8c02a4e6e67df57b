// The fund transfer screens against the demo tenant, as a person uses them: the list naming each
// transfer's accounts, the rights on the list, the form and the detail; the form's body for a
// draft and for a transfer posted at once, in one currency and across two, its checks before
// sending, the user's cash account scope and the server's field errors under their fields; the
// detail's post and cancel (a blank reason sends nothing) and what it shows of the received
// amount and the fee. Pictures go to build/screens/transfers.
#include "treasury_fixture.h"

#include "data/api/treasury/treasury_api.h"
#include "features/treasury/acc_doc_row_delegate.h"
#include "features/treasury/transfer_detail_page.h"
#include "features/treasury/transfer_form_page.h"
#include "features/treasury/transfers_page.h"
#include "presentation/kit/amount_field.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/submit_button.h"
#include "presentation/kit/paged_list_model.h"
#include "presentation/kit/paged_list_view.h"
#include "presentation/kit/state_views.h"
#include "presentation/kit/page_return.h"
#include "presentation/navigation/desk_commands.h"
#include "presentation/navigation/page_stack.h"

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>

namespace kelu {

namespace {

namespace AccDocRole = features::treasury::AccDocRole;
using features::treasury::TransferDetailPage;
using features::treasury::TransferFormPage;
using features::treasury::TransfersPage;

// The default for the three show helpers. A test that checks a missing right passes its own
// shorter list instead.
const std::vector<std::string> kAllRights = {"treasury.transfers.view", "treasury.transfers.create", "treasury.transfers.post",
                                             "treasury.transfers.cancel"};
// The list's GET and the form's POST share this path, so requests are told apart by method. The
// detail and cancel paths are built on it by adding the id.
const QString kTransfersPath = QStringLiteral("/api/v2/fund-transfers");

// Each show helper replaces the page of its kind, builds the new one over the fixture's shared
// client and waits until its data is in, so a test can read and click straight away. A page
// pointer kept from an earlier call of the same helper dangles after the next one.
class TransfersTest : public TreasuryScreenTest {
protected:
    // The form starts on the real today.
    static std::string todayText() { return QDate::currentDate().toString(Qt::ISODate).toStdString(); }
    // The pages go first, while the store and the client they were built on still stand. A test
    // seldom opens all three, and deleting a null pointer does nothing.
    void TearDown() override {
        delete list;
        delete form;
        delete detail;
        TreasuryScreenTest::TearDown();
    }

    // Building the page anew is also how a test makes it read the store again after changing a
    // record there.
    TransfersPage *showList(const std::vector<std::string> &rights = kAllRights) {
        delete list;
        // Routes are only recorded here and nothing opens, so a test can compare what the page
        // asked for. The record is not cleared when the list is shown again.
        list = new TransfersPage(std::make_shared<TreasuryApi>(v2), treasurySession(rights), [this](const std::string &route) {
            pushed.push_back(route);
        });
        list->resize(900, 700);
        list->show();
        if (!list->locked()) {
            // Rows and account names are both awaited, because a row's first line is made from the
            // names. The 4 is the number of cash accounts in the demo data and has to change with
            // it.
            EXPECT_TRUE(pumpUntil([&] { return !list->list()->model()->loadingFirst() && list->accountNames().size() == 4; }));
        }
        desk::settle();
        return list;
    }
    // The scopes are put into the session before the page is built from it. Left out, they stay at
    // their defaults and only the rights differ between tests.
    TransferFormPage *showForm(const std::vector<std::string> &rights = kAllRights, UserScopes scopes = {}) {
        delete form;
        AppSession session = treasurySession(rights);
        session.scopes = std::move(scopes);
        form = new TransferFormPage(std::make_shared<TreasuryApi>(v2), session);
        form->resize(900, 800);
        form->show();
        if (!form->locked()) {
            // A filled box is the sign that the accounts have arrived. A scope that leaves no
            // account at all would make this wait fail.
            EXPECT_TRUE(pumpUntil([&] { return form->fromBox()->count() > 0; }));
        }
        return form;
    }
    TransferDetailPage *showDetail(std::int64_t id, const std::vector<std::string> &rights = kAllRights) {
        delete detail;
        detail = new TransferDetailPage(std::make_shared<TreasuryApi>(v2), id, treasurySession(rights));
        detail->resize(900, 700);
        detail->show();
        if (!detail->locked()) {
            // Both conditions are needed: the tests read the transfer's own data and also the
            // title, rows and buttons of the page in its content state.
            EXPECT_TRUE(pumpUntil([&] { return detail->transfer().has_value() && detail->state() == Page::State::content; }));
        }
        return detail;
    }
    // Picks an account with the arrow keys, as a person would, so the box's own signals run. Going
    // from row 0 to row 2 takes two Down keys. The asserts here leave only this helper, not the
    // test that called it.
    static void choose(QComboBox *box, std::int64_t id) {
        // std::int64_t is a different built-in type from one platform to another, so the variant's
        // type is named outright.
        const int target = box->findData(QVariant::fromValue<qlonglong>(id));
        ASSERT_GE(target, 0) << id;
        box->setFocus();
        // The limit of ten steps ends the loop when the box ignores the keys. It also means that a
        // row more than ten away cannot be reached.
        for (int step = 0; step < 10 && box->currentIndex() != target; ++step) {
            QTest::keyClick(box, box->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        }
        ASSERT_EQ(box->currentIndex(), target);
    }
    // Presses a save button and waits for the answer; the body sent, or null when none was.
    Json save(QAbstractButton *button) {
        // The count from before the click tells a new request from an older one. If one POST was
        // made earlier and the form now refuses, the count stays 1 and the result is null rather
        // than the earlier body.
        const int before = asked("POST", kTransfersPath);
        QTest::mouseClick(button, Qt::LeftButton);
        // The checks run at once; a request keeps the form busy until its answer.
        EXPECT_TRUE(pumpUntil([&] { return !form->busy(); }));
        desk::settle();
        return asked("POST", kTransfersPath) > before ? lastBody("POST", kTransfersPath) : Json();
    }
    // Tests name transfers by their printed number, so they do not depend on the ids the store
    // gave out. An unknown number gives 0.
    std::int64_t transferNumbered(const char *number) const {
        for (const Json &transfer : store->collection("fund-transfers")) {
            if (asString(jsonField(transfer, "number")) == number) return asInt(jsonField(transfer, "id"));
        }
        return 0;
    }
    // Each row becomes "label=value". findChildren also returns hidden widgets, so a row missing
    // from this list is absent from the page and not merely hidden.
    QStringList detailRows() const {
        QStringList out;
        for (DetailRow *row : detail->findChildren<DetailRow *>()) out << row->labelLabel()->text() + QStringLiteral("=") + row->valueLabel()->text();
        return out;
    }

    // Owned by the fixture and null until the matching helper runs.
    TransfersPage *list = nullptr;
    TransferFormPage *form = nullptr;
    TransferDetailPage *detail = nullptr;
    std::vector<std::string> pushed;
};

TEST_F(TransfersTest, TheListNamesTheAccountsAndOpensARow) {
    showList();
    PagedListModel *model = list->list()->model();
    // The three seeded transfers; the row numbers used below rely on this count.
    ASSERT_EQ(model->dataRows(), 3);
    // Newest first, each naming its accounts.
    const QModelIndex first = model->index(0, 0);
    EXPECT_EQ(first.data(AccDocRole::number).toString(), QStringLiteral("TR-0003"));
    EXPECT_EQ(first.data(AccDocRole::status).toString(), QStringLiteral("draft"));
    // The source account comes first, then the arrow, then the destination. The arrow points left
    // because the Arabic line is read from right to left.
    EXPECT_EQ(first.data(AccDocRole::firstLine).toString(), QStringLiteral("صندوق الدولار ← الصندوق الرئيسي"));
    EXPECT_EQ(first.data(AccDocRole::secondLine).toString(), QStringLiteral("2026/03/14"));
    EXPECT_DOUBLE_EQ(first.data(AccDocRole::amount).toDouble(), 200.0);
    // An account the server no longer lists shows by its id.
    Json *transfer = store->find("fund-transfers", transferNumbered("TR-0001"));
    (*transfer)["to_cash_account_id"] = 9999;
    // The change was made directly in the store, so the list must be loaded again to see it.
    // Newest first puts TR-0001 in the last row, index 2.
    showList();
    EXPECT_EQ(list->list()->model()->index(2, 0).data(AccDocRole::firstLine).toString(), QStringLiteral("الصندوق الرئيسي ← #9999"));

}

TEST_F(TransfersTest, ARowAndTheNewButtonOpenOverTheListWhichReloadsAsTheyClose) {
    // The list on a page stack; what it pushes opens as a plain page over it.
    PageStack stack;
    stack.resize(900, 700);
    // This page belongs to the stack and is kept out of the fixture's list member, which TearDown
    // deletes.
    auto *page = new TransfersPage(std::make_shared<TreasuryApi>(v2), treasurySession(kAllRights), [&](const std::string &route) {
        pushed.push_back(route);
        stack.push(new QWidget);
    });
    stack.push(page);
    stack.show();
    ASSERT_TRUE(pumpUntil([&] { return !page->list()->model()->loadingFirst(); }));
    // Taken once the first load is over, so a higher count later can only come from a reload.
    const int loads = asked("GET", kTransfersPath);
    QListView *view = page->list()->list();
    // A list view gets its mouse events through its viewport, and visualRect gives the row's place
    // in the viewport's coordinates.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(page->list()->model()->index(0, 0)).center());
    ASSERT_EQ(pushed, (std::vector<std::string>{"/erp/accounting/transfers/" + std::to_string(transferNumbered("TR-0003"))}));
    // The detail closes by going back: the list loads again all the same.
    ASSERT_TRUE(stack.pop());
    // Waiting for the reload to finish as well keeps it from running on into the next step's
    // count.
    ASSERT_TRUE(pumpUntil([&] { return asked("GET", kTransfersPath) > loads && !page->list()->model()->loadingFirst(); }));

    // The form closed without a save leaves the list as it is; after a save it loads again.
    QTest::mouseClick(page->createButton(), Qt::LeftButton);
    ASSERT_EQ(pushed.back(), "/erp/accounting/transfers/new");
    const int beforeForm = asked("GET", kTransfersPath);
    ASSERT_TRUE(stack.pop());
    // Gives an unwanted reload the time to be sent; without it the equal counts below would prove
    // little.
    desk::settle();
    EXPECT_EQ(asked("GET", kTransfersPath), beforeForm);
    QTest::mouseClick(page->createButton(), Qt::LeftButton);
    // The plain widget stands in for the form here: closing with true reports a save, while the
    // pop above reported nothing. That result is what makes the list load again.
    ASSERT_TRUE(closeWithResult(stack.top(), true));
    ASSERT_TRUE(pumpUntil([&] { return asked("GET", kTransfersPath) > beforeForm; }));
}

TEST_F(TransfersTest, RightsLockTheScreensAndHideTheirActions) {
    // The right to create does not open the list; only the view right does.
    showList({"treasury.transfers.create"});
    EXPECT_TRUE(list->locked());
    auto *lock = list->findChild<EmptyView *>(QStringLiteral("pageLocked"));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->messageLabel()->text(), QStringLiteral("لا تملك صلاحية التحويلات"));
    showList({"treasury.transfers.view"});
    // A missing right means the button does not exist, so the accessor returns null instead of a
    // disabled or hidden button.
    EXPECT_EQ(list->createButton(), nullptr);

    // The form depends on the create right alone: viewing and posting together do not open it,
    // while creating by itself does, without the button that posts.
    showForm({"treasury.transfers.view", "treasury.transfers.post"});
    EXPECT_TRUE(form->locked());
    showForm({"treasury.transfers.create"});
    EXPECT_EQ(form->postButton(), nullptr);

    // The detail asks for the list's view right, whatever other rights the session holds.
    showDetail(transferNumbered("TR-0003"), {"treasury.transfers.post", "treasury.transfers.cancel"});
    EXPECT_TRUE(detail->locked());
    // The lock comes before any request. This has to be checked before the next showDetail, which
    // does fetch the same path.
    EXPECT_EQ(asked("GET", kTransfersPath + QStringLiteral("/") + QString::number(transferNumbered("TR-0003"))), 0);
    showDetail(transferNumbered("TR-0003"), {"treasury.transfers.view"});
    EXPECT_EQ(detail->postButton(), nullptr);
    EXPECT_EQ(detail->cancelButton(), nullptr);
}

TEST_F(TransfersTest, ADraftInOneCurrencySendsOnlyWhatWasGiven) {
    showForm();
    choose(form->fromBox(), cashId("CB1"));
    choose(form->toBox(), cashId("BK1"));
    // Both accounts hold the same currency, so there is no second amount to ask for.
    EXPECT_FALSE(form->receivedField()->isVisible());
    desk::typeInto(form->amountField()->field(), QStringLiteral("250.5"));
    desk::typeInto(form->notesField(), QStringLiteral("   "));
    const Json body = save(form->draftButton());
    ASSERT_TRUE(body.is_object());
    // The whole body is compared, so an extra key fails the test: notes made only of spaces, the
    // untouched fee, the received amount and the post flag must all be absent.
    EXPECT_EQ(body.dump(), Json({{"from_cash_account_id", cashId("CB1")}, {"to_cash_account_id", cashId("BK1")}, {"amount", 250.5},
                                 {"document_date", todayText()}}).dump()) << body.dump();
    EXPECT_EQ(snack(form), QStringLiteral("تم حفظ المسودة"));
    EXPECT_EQ(asString(jsonField(store->collection("fund-transfers").back(), "status")), "draft");

    // Ctrl+S saves a draft too.
    const int before = asked("POST", kTransfersPath);
    // The shortcut does not go through the save helper, so the test counts and waits for itself.
    // The form still holds the values of the first save, which gives it something to send.
    DeskCommands::invoke(DeskCommand::save);
    ASSERT_TRUE(pumpUntil([&] { return asked("POST", kTransfersPath) > before && !form->busy(); }));
    EXPECT_FALSE(lastBody("POST", kTransfersPath).contains("post"));
}

TEST_F(TransfersTest, ATransferWhoseAnswerWasLostIsMadeOnceWhenPostedAgain) {
    showForm();
    choose(form->fromBox(), cashId("CB1"));
    choose(form->toBox(), cashId("BK1"));
    desk::typeInto(form->amountField()->field(), QStringLiteral("40"));
    const std::size_t before = store->collection("fund-transfers").size();
    // Set last, after the form has loaded its accounts, so that the answer lost is the one to the
    // transfer's POST.
    store->loseNextAnswer = true;
    ASSERT_TRUE(save(form->postButton()).is_object());
    // Unless the client sent it again by itself, the user presses again.
    if (asked("POST", kTransfersPath) == 1) {
        // The second press must really send, since save returns null when no new POST was made.
        // Either way two requests reach the server and one transfer is added.
        ASSERT_TRUE(save(form->postButton()).is_object());
    }
    EXPECT_EQ(store->collection("fund-transfers").size(), before + 1);
    EXPECT_EQ(asString(jsonField(store->collection("fund-transfers").back(), "status")), "posted");
    const auto posts = api.requestsTo("POST", kTransfersPath);
    ASSERT_EQ(posts.size(), 2);
    // Checked before the comparison, because two missing headers would also be equal. The same key
    // on both requests is what lets the server see the second as a repeat of the first.
    ASSERT_TRUE(posts.first().header("idempotency-key"));
    EXPECT_EQ(posts.first().header("idempotency-key"), posts.last().header("idempotency-key"));
}

TEST_F(TransfersTest, SaveAndPostAcrossCurrenciesSendsTheReceivedAmountAndTheFee) {
    showForm();
    choose(form->fromBox(), cashId("USD"));
    choose(form->toBox(), cashId("CB1"));
    EXPECT_TRUE(form->receivedField()->isVisible());
    desk::typeInto(form->amountField()->field(), QStringLiteral("100"));
    desk::typeInto(form->feeField(), QStringLiteral("0"));
    // No received amount: refused before anything is sent.
    EXPECT_TRUE(save(form->postButton()).is_null());
    EXPECT_EQ(form->receivedField()->shownError(), QStringLiteral("أدخل مبلغاً صحيحاً"));

    desk::typeInto(form->receivedField()->field(), QStringLiteral("370"));
    desk::typeInto(form->notesField(), QStringLiteral("  صرف  "));
    const Json body = save(form->postButton());
    ASSERT_TRUE(body.is_object());
    // A fee typed as 0 is sent as 0.0, unlike an untouched fee, which is left out. The notes lose
    // their outer spaces, and the post flag is what sets this body apart from a draft.
    EXPECT_EQ(body.dump(), Json({{"from_cash_account_id", cashId("USD")}, {"to_cash_account_id", cashId("CB1")}, {"amount", 100.0},
                                 {"to_amount", 370.0}, {"fee_amount", 0.0}, {"document_date", todayText()}, {"notes", "صرف"},
                                 {"post", true}}).dump());
    // The demo data ends at TR-0003, so the next number is 4: the refused attempt before it used
    // none up.
    EXPECT_EQ(snack(form), QStringLiteral("تم ترحيل التحويل TR-0004"));
    EXPECT_EQ(asString(jsonField(store->collection("fund-transfers").back(), "status")), "posted");

    // Back to one currency: the received amount typed before is neither shown nor sent.
    showForm();
    choose(form->fromBox(), cashId("USD"));
    choose(form->toBox(), cashId("CB1"));
    desk::typeInto(form->receivedField()->field(), QStringLiteral("370"));
    // Changing the source from dollars to BK1 leaves both sides in one currency while 370 still
    // sits in the received field, so the form must judge by the accounts and not by the field's
    // text.
    choose(form->fromBox(), cashId("BK1"));
    EXPECT_FALSE(form->receivedField()->isVisible());
    desk::typeInto(form->amountField()->field(), QStringLiteral("10"));
    // Letters are no number, so the fee is left out of the body just as an empty one is.
    desk::typeInto(form->feeField(), QStringLiteral("abc"));
    const Json same = save(form->draftButton());
    EXPECT_FALSE(same.contains("to_amount")) << same.dump();
    EXPECT_FALSE(same.contains("fee_amount")) << same.dump();
}

TEST_F(TransfersTest, ChecksRunBeforeSendingAndServerErrorsShowUnderTheirFields) {
    showForm();
    // An id of 0 means that the box is left untouched. The amount is a valid 5 in each case, so
    // only the check on the accounts can refuse.
    struct Case {
        const char *what;
        std::int64_t from;
        std::int64_t to;
        const char *amount;
        QString message;
    };
    const Case cases[] = {
        {"no account", 0, 0, "5", QStringLiteral("اختر الصندوقين")},
        {"one account", cashId("CB1"), 0, "5", QStringLiteral("اختر الصندوقين")},
        {"the same account", cashId("CB1"), cashId("CB1"), "5", QStringLiteral("لا يمكن التحويل إلى الصندوق نفسه")},
    };
    for (const Case &c : cases) {
        // A new form for each case, so that no choice or message carries over from the one before.
        showForm();
        if (c.from) choose(form->fromBox(), c.from);
        if (c.to) choose(form->toBox(), c.to);
        desk::typeInto(form->amountField()->field(), QString::fromLatin1(c.amount));
        EXPECT_TRUE(save(form->draftButton()).is_null()) << c.what;
        EXPECT_EQ(snack(form), c.message) << c.what;
    }
    // An amount that is no number or not above zero stops at the field.
    showForm();
    choose(form->fromBox(), cashId("CB1"));
    choose(form->toBox(), cashId("BK1"));
    desk::typeInto(form->amountField()->field(), QStringLiteral("0"));
    EXPECT_TRUE(save(form->draftButton()).is_null());
    // Zero itself is refused, and the message stands at the amount field, whereas the account
    // checks above answer with a snackbar.
    EXPECT_EQ(form->amountField()->shownError(), QStringLiteral("المبلغ يجب أن يكون أكبر من صفر"));

    // The server's 422 with field errors: under the fee, no snackbar.
    desk::typeInto(form->amountField()->field(), QStringLiteral("5"));
    // The form does not check the fee's sign. The -3 goes out in the body and the refusal comes
    // from the server, which is the path this part needs.
    desk::typeInto(form->feeField(), QStringLiteral("-3"));
    desk::closeDialogs();
    const Json body = save(form->draftButton());
    EXPECT_DOUBLE_EQ(asDouble(jsonField(body, "fee_amount")), -3.0);
    // The line is looked up by the key the server uses for the field, the same key as in the body.
    QLabel *feeError = form->errorLine("fee_amount");
    ASSERT_NE(feeError, nullptr);
    EXPECT_TRUE(feeError->isVisible());
    EXPECT_EQ(feeError->text(), QStringLiteral("العمولة لا تكون سالبة"));
    EXPECT_EQ(Snackbar::showingOn(form), nullptr);
}

TEST_F(TransfersTest, TheUsersScopeNarrowsTheAccountsOffered) {
    UserScopes scopes;
    // Two of the four demo accounts, so a count of 2 shows that the others were held back. The
    // second box is narrowed in the same way, with the dollar account at index 1.
    scopes.cashAccountIds = {cashId("CB1"), cashId("USD")};
    showForm(kAllRights, scopes);
    EXPECT_EQ(form->fromBox()->count(), 2);
    EXPECT_EQ(form->fromBox()->itemText(0), QStringLiteral("الصندوق الرئيسي (ILS)"));
    EXPECT_EQ(form->toBox()->itemText(1), QStringLiteral("صندوق الدولار (USD)"));
}

TEST_F(TransfersTest, TheDetailPostsAndCancelsOneActionAtATime) {
    const std::int64_t id = transferNumbered("TR-0003");
    showDetail(id);
    EXPECT_EQ(detail->titleLabel()->text(), QStringLiteral("TR-0003"));
    // TR-0003 moves 200 dollars and 740 shekels arrive, 3.7 for each dollar. The received amount
    // is shown in the destination's currency.
    EXPECT_TRUE(detailRows().contains(QStringLiteral("المستلَم=740.00 ILS")));
    EXPECT_TRUE(detailRows().contains(QStringLiteral("من=صندوق الدولار")));
    // Kept in a variable because each call builds a new list, and begin and end must come from the
    // same one.
    const QStringList shown = detailRows();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const QString &row) { return row.startsWith(QStringLiteral("العمولة=")); }));
    ASSERT_NE(detail->postButton(), nullptr);
    ASSERT_NE(detail->cancelButton(), nullptr);

    QTest::mouseClick(detail->postButton(), Qt::LeftButton);
    // The new status and the end of the request are both awaited, since the buttons are read right
    // after. They depend on the status: a posted transfer can still be cancelled but not posted
    // again.
    ASSERT_TRUE(pumpUntil([&] { return detail->transfer() && detail->transfer()->status == "posted" && !detail->busy(); }));
    EXPECT_EQ(snack(detail), QStringLiteral("تم ترحيل التحويل"));
    EXPECT_EQ(detail->postButton(), nullptr);
    ASSERT_NE(detail->cancelButton(), nullptr);

    // A blank reason sends nothing.
    const QString cancelPath = kTransfersPath + QStringLiteral("/%1/cancel").arg(id);
    QTest::mouseClick(detail->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(desk::answerPrompt(QStringLiteral("   ")));
    // Lets a request that should not exist go out before the count of zero is read.
    desk::settle();
    EXPECT_EQ(asked("POST", cancelPath), 0);
    QTest::mouseClick(detail->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(desk::answerPrompt(QStringLiteral(" مكرر ")));
    ASSERT_TRUE(pumpUntil([&] { return detail->transfer() && detail->transfer()->status == "cancelled" && !detail->busy(); }));
    // The reason is trimmed before it is sent, and it is the only key in the body.
    EXPECT_EQ(lastBody("POST", cancelPath).dump(), Json({{"reason", "مكرر"}}).dump());
    EXPECT_EQ(snack(detail), QStringLiteral("تم إلغاء التحويل"));
    EXPECT_EQ(detail->cancelButton(), nullptr);
    // Nothing is left to do: the bar goes, not an empty strip under the data.
    const QWidget *bar = detail->findChild<QWidget *>(QStringLiteral("transferActions"));
    ASSERT_NE(bar, nullptr);
    // isHidden asks about the bar itself, while isVisible would also be false if only a parent
    // were not shown.
    EXPECT_TRUE(bar->isHidden());

    // One currency and no fee: neither the received amount nor the fee shows.
    showDetail(transferNumbered("TR-0001"));
    for (const QString &row : detailRows()) {
        EXPECT_FALSE(row.startsWith(QStringLiteral("المستلَم=")) || row.startsWith(QStringLiteral("العمولة="))) << row.toStdString();
    }
}

// Each call of pictures builds its page eight times, for two languages, two themes and two widths,
// and deletes it after the shot. The pages are therefore not stored in the fixture's members,
// which would delete them a second time.
TEST_F(TransfersTest, PicturesOfTheListTheFormAndTheDetail) {
    pictures("transfers", "list", [this](QSize) {
        // The route callback is left empty because nothing is clicked while the picture is taken.
        auto *page = new TransfersPage(std::make_shared<TreasuryApi>(v2), treasurySession(kAllRights), {});
        return page;
    }, [](QWidget *widget) {
        auto *page = static_cast<TransfersPage *>(widget);
        pumpUntil([page] { return !page->list()->model()->loadingFirst() && !page->accountNames().empty(); });
    });
    pictures("transfers", "form", [this](QSize) {
        return new TransferFormPage(std::make_shared<TreasuryApi>(v2), treasurySession(kAllRights));
    }, [this](QWidget *widget) {
        auto *page = static_cast<TransferFormPage *>(widget);
        pumpUntil([page] { return page->fromBox()->count() > 0; });
        // The accounts can be chosen only once the boxes are filled. Dollars to CB1 brings the
        // received amount into the picture.
        choose(page->fromBox(), cashId("USD"));
        choose(page->toBox(), cashId("CB1"));
        page->amountField()->field()->setText(QStringLiteral("100"));
    });
    const std::int64_t id = transferNumbered("TR-0003");
    // The id is captured by value and used for each of the eight pages.
    pictures("transfers", "detail", [this, id](QSize) {
        return new TransferDetailPage(std::make_shared<TreasuryApi>(v2), id, treasurySession(kAllRights));
    }, [](QWidget *widget) {
        auto *page = static_cast<TransferDetailPage *>(widget);
        pumpUntil([page] { return page->transfer().has_value() && page->state() == Page::State::content; });
    });
}

}  // namespace

}  // namespace kelu

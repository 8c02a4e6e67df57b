// The opening balance screens against the demo tenant, as a person uses them: the list of
// opening entries with the reversal chip and the line count, the rights on the list, the form
// and the detail; the form's totals, the rows it sends and leaves out, the party asked only for
// an account that holds parties, the server's row errors under the form's own rows when rows
// before them were left out; the detail's chips, lines and its reverse with a reason. Pictures
// go to build/screens/opening-balances.
#include "treasury_fixture.h"

#include "data/api/parties/parties_api.h"
#include "data/api/reports/reports_api.h"
#include "features/treasury/acc_doc_row_delegate.h"
#include "features/treasury/journal_line_tile.h"
#include "features/treasury/opening_balance_detail_page.h"
#include "features/treasury/opening_balance_form_page.h"
#include "features/treasury/opening_balances_page.h"
#include "presentation/kit/account_picker.h"
#include "presentation/kit/amount_field.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/submit_button.h"
#include "presentation/kit/paged_list_model.h"
#include "presentation/kit/paged_list_view.h"
#include "presentation/kit/search_sheet.h"
#include "presentation/kit/state_views.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace kelu {

namespace {

namespace AccDocRole = features::treasury::AccDocRole;
using features::treasury::JournalLineTile;
using features::treasury::OpeningBalanceDetailPage;
using features::treasury::OpeningBalanceFormPage;
using features::treasury::OpeningBalancesPage;

// The tests take rights away from this full set. View opens the list and the detail, the posting
// right opens the form and gives the list its create button, and the reverse right gives the
// detail its reverse button.
const std::vector<std::string> kOpeningRights = {"accounting.journal.view", "accounting.opening.post", "accounting.journal.reverse"};
const QString kOpeningPath = QStringLiteral("/api/v2/opening-balances");

// Holds at most one page of each kind. The show helpers put a new page in the matching member, and
// the other helpers read either the demo store or the form shown last, so fillRow() and post()
// need showForm() first.
class OpeningBalancesTest : public TreasuryScreenTest {
protected:
    // The pages go before the base fixture is torn down, because they were built on its API client
    // and session. Deleting a page that was never shown is harmless, since its pointer is null.
    void TearDown() override {
        delete list;
        delete form;
        delete detail;
        TreasuryScreenTest::TearDown();
    }
    // Replaces the list shown before, so a pointer into the earlier page must not be used after
    // this call. A locked page is returned at once, without waiting for a first load.
    OpeningBalancesPage *showList(const std::vector<std::string> &rights = kOpeningRights) {
        delete list;
        list = new OpeningBalancesPage(std::make_shared<ReportsApi>(v2), treasurySession(rights), {});
        list->resize(900, 700);
        list->show();
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a helper that returns the page.
        if (!list->locked()) { EXPECT_TRUE(pumpUntil([&] { return !list->list()->model()->loadingFirst(); })); }
        return list;
    }
    // Returns right after showing the form and waits for no load. fillRow() does its own waiting
    // when it opens the account sheet.
    OpeningBalanceFormPage *showForm(const std::vector<std::string> &rights = kOpeningRights) {
        delete form;
        form = new OpeningBalanceFormPage({std::make_shared<ReportsApi>(v2), std::make_shared<PartiesApi>(v2)}, treasurySession(rights));
        form->resize(900, 900);
        form->show();
        return form;
    }
    // The id is taken by value on purpose: one test passes the reversal id read from the page that
    // is deleted on the next line, and a reference would be left dangling.
    OpeningBalanceDetailPage *showDetail(std::int64_t id, const std::vector<std::string> &rights = kOpeningRights) {
        delete detail;
        detail = new OpeningBalanceDetailPage(std::make_shared<ReportsApi>(v2), id, treasurySession(rights));
        detail->resize(900, 800);
        detail->show();
        // Both conditions are needed before the widgets are read: the entry has arrived and the
        // page has switched to showing its content.
        if (!detail->locked()) { EXPECT_TRUE(pumpUntil([&] { return detail->entry().has_value() && detail->state() == Page::State::content; })); }
        return detail;
    }
    // Reads the account straight from the demo store, for tests that call chooseAccount() without
    // opening the picker. An unknown code gives a default account and not a failure.
    rest::LedgerAccount ledger(const char *code) const {
        for (const Json &account : store->collection("accounts")) {
            if (asString(jsonField(account, "code")) == code) return rest::LedgerAccount::fromJson(account);
        }
        return {};
    }
    // Fills row i with an account (through the picker's sheet) and an amount.
    void fillRow(std::size_t i, const char *code, const QString &amount) {
        // A null code skips the picker and types only the amount, which is how a test makes a row
        // that has an amount but no account.
        if (code) {
            form->rows()[i].picker->tap();
            // The sheet must be shown and also done loading, or the search below could run over a
            // list that is not filled yet.
            ASSERT_TRUE(pumpUntil([] { return shownTopLevel<AccountSheet>() && !shownTopLevel<AccountSheet>()->loading(); }));
            AccountSheet *sheet = shownTopLevel<AccountSheet>();
            const auto shown = sheet->visible();
            int row = -1;
            // The position is looked up among the accounts the sheet shows, because choose() takes
            // a row of that list and not an account id or code.
            for (std::size_t n = 0; n < shown.size(); ++n) {
                if (shown[n].code == code) row = static_cast<int>(n);
            }
            // A fatal assertion leaves only this helper. The calling test goes on, so a missing
            // account can be followed by further failures there.
            ASSERT_GE(row, 0) << code;
            sheet->choose(row);
            ASSERT_TRUE(pumpUntil([&] { return form->rows()[i].account.has_value(); }));
        }
        desk::typeInto(form->rows()[i].amount->field(), amount);
    }
    // Presses submit and returns the body that was sent, or a null Json if the form sent nothing.
    // An object proves only that a request left, not that the server accepted it, so callers also
    // check the snack or the store.
    Json post() {
        // The count tells a new request from an old one: without it, a press stopped by the form's
        // own checks would return the body of an earlier post.
        const int before = asked("POST", kOpeningPath);
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        EXPECT_TRUE(pumpUntil([&] { return !form->busy(); }));
        desk::settle();
        return asked("POST", kOpeningPath) > before ? lastBody("POST", kOpeningPath) : Json();
    }
    // Finds the id of a journal entry by its number, and gives 0 when no entry has that number.
    std::int64_t entryNumbered(const char *number) const {
        for (const Json &entry : store->collection("journal-entries")) {
            if (asString(jsonField(entry, "number")) == number) return asInt(jsonField(entry, "id"));
        }
        return 0;
    }

    // All three start as null, so the first show call and TearDown() can delete them without a
    // check.
    OpeningBalancesPage *list = nullptr;
    OpeningBalanceFormPage *form = nullptr;
    OpeningBalanceDetailPage *detail = nullptr;
};

TEST_F(OpeningBalancesTest, TheListShowsEachEntryWithItsLinesAndTheReversalChip) {
    // A reversal without a line count: the lines it holds are counted.
    Json reversal = store->collection("journal-entries").front();
    // The reversal is a copy of an existing entry. With the id left in, it would claim to be the
    // entry it was copied from.
    reversal.erase("id");
    reversal.erase("lines_count");
    reversal["number"] = "RV-OB-0002";
    // The empty description makes the row fall back to the general opening-balance title, while
    // the second row below shows its own description.
    reversal["description"] = "";
    // The link to the reversed entry is what sets this row apart from the ordinary one, whose chip
    // is expected to be empty.
    reversal["reversal_of_id"] = entryNumbered("OB-0001");
    store->add("journal-entries", reversal);
    showList();
    PagedListModel *model = list->list()->model();
    ASSERT_EQ(model->dataRows(), 2);
    const QModelIndex first = model->index(0, 0);
    // The entry added last is expected at the top, before the one it reverses.
    EXPECT_EQ(first.data(AccDocRole::number).toString(), QStringLiteral("RV-OB-0002"));
    EXPECT_EQ(first.data(AccDocRole::firstLine).toString(), QStringLiteral("رصيد افتتاحي"));
    EXPECT_EQ(first.data(AccDocRole::secondLine).toString(), QStringLiteral("2026/01/01 · 2 سطراً"));
    EXPECT_EQ(first.data(AccDocRole::extraChip).toString(), QStringLiteral("قيد عكسي"));
    const QModelIndex second = model->index(1, 0);
    EXPECT_EQ(second.data(AccDocRole::firstLine).toString(), QStringLiteral("رأس المال الافتتاحي"));
    EXPECT_TRUE(second.data(AccDocRole::extraChip).toString().isEmpty());
    // The screen reads the general journal endpoint and narrows it to opening entries with the
    // kind parameter, starting with the first page of 50.
    EXPECT_EQ(api.requestsTo("GET", QStringLiteral("/api/v2/journal-entries")).back().query,
              QStringLiteral("kind=opening&page=1&per_page=50"));
    ASSERT_NE(list->createButton(), nullptr);
    EXPECT_EQ(list->createButton()->text(), QStringLiteral("أرصدة جديدة"));
}

// Each call gives too few rights on purpose. The list stays locked with the posting right alone
// and the detail with the reverse right alone, while the view right alone opens both but leaves
// out their action buttons.
TEST_F(OpeningBalancesTest, RightsLockTheScreens) {
    showList({"accounting.opening.post"});
    EXPECT_TRUE(list->locked());
    EXPECT_EQ(list->findChild<EmptyView *>(QStringLiteral("pageLocked"))->messageLabel()->text(), QStringLiteral("لا تملك صلاحية عرض القيود"));
    showList({"accounting.journal.view"});
    EXPECT_EQ(list->createButton(), nullptr);
    showForm({"accounting.journal.view"});
    EXPECT_TRUE(form->locked());
    EXPECT_EQ(form->findChild<EmptyView *>(QStringLiteral("pageLocked"))->messageLabel()->text(),
              QStringLiteral("لا تملك صلاحية ترحيل الأرصدة الافتتاحية"));
    // The detail asks for the list's view right.
    showDetail(entryNumbered("OB-0001"), {"accounting.journal.reverse"});
    EXPECT_TRUE(detail->locked());
    showDetail(entryNumbered("OB-0001"), {"accounting.journal.view"});
    EXPECT_EQ(detail->reverseButton(), nullptr);
}

// One form goes through three presses: a zero amount and then a text that is no number, which both
// send nothing, and at last rows that are partly sent.
TEST_F(OpeningBalancesTest, TheFormSendsTheRowsWithAnAccountAndAnAmountAndFollowsTheTotals) {
    showForm();
    ASSERT_EQ(form->rows().size(), 1U);
    EXPECT_EQ(form->rows()[0].header->text(), QStringLiteral("سطر 1"));
    // The only row cannot be removed. Its remove button appears once there are more rows, as
    // checked after the two clicks on add.
    EXPECT_FALSE(form->rows()[0].remove->isVisible());
    // Nothing to send yet.
    desk::typeInto(form->rows()[0].amount->field(), QStringLiteral("0"));
    // Null means that no request left: the form stopped by itself and told the user why.
    EXPECT_TRUE(post().is_null());
    EXPECT_EQ(snack(form), QStringLiteral("أضف سطراً واحداً على الأقل بحساب ومبلغ"));
    // A text that is no number stops at its field.
    desk::typeInto(form->rows()[0].amount->field(), QStringLiteral("abc"));
    EXPECT_TRUE(post().is_null());
    EXPECT_EQ(form->rows()[0].amount->shownError(), QStringLiteral("أدخل مبلغاً صحيحاً"));

    fillRow(0, "11", QStringLiteral("1000"));
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    ASSERT_EQ(form->rows().size(), 3U);
    EXPECT_TRUE(form->rows()[0].remove->isVisible());
    EXPECT_EQ(form->rows()[2].header->text(), QStringLiteral("سطر 3"));
    fillRow(1, nullptr, QStringLiteral("50"));  // no account: left out
    // The sign picks the side and Arabic digits are accepted: this text counts as 400.00 in the
    // credit total and goes out as -400.0.
    fillRow(2, "31", QStringLiteral("-٤٠٠"));
    // The totals follow the typed amounts, with or without an account: 1000 + 50 gives 1,050.00
    // debit, though the row of 50 is not sent.
    EXPECT_EQ(form->debitLabel()->text(), QStringLiteral("1,050.00 ₪"));
    EXPECT_EQ(form->creditLabel()->text(), QStringLiteral("400.00 ₪"));
    // The account without a party role shows no party field.
    EXPECT_FALSE(form->rows()[0].partyBox->isVisible());

    const Json body = post();
    ASSERT_TRUE(body.is_object());
    // Only form rows 0 and 2 are expected, in their order. Row 1 has no account and leaves no gap
    // or empty object in the array.
    EXPECT_EQ(body.dump(), Json({{"date", QDate::currentDate().toString(Qt::ISODate).toStdString()},
                                 {"rows", Json::array({Json{{"account_id", accountId("11")}, {"amount", 1000.0}},
                                                       Json{{"account_id", accountId("31")}, {"amount", -400.0}}})}}).dump());
    EXPECT_EQ(snack(form), QStringLiteral("تم ترحيل 1 قيداً افتتاحياً"));
    // The difference went to the opening-balance account.
    const Json &made = store->collection("journal-entries").back();
    // Two rows were sent, 1000 debit and 400 credit. They differ by 600, so the entry needs a
    // third line to balance.
    EXPECT_EQ(jsonField(made, "lines").size(), 3U);
}

TEST_F(OpeningBalancesTest, APostTheServerMadeButAnsweredAsFailedIsMadeOnceWhenPressedAgain) {
    showForm();
    fillRow(0, "11", QStringLiteral("250"));
    // Counted before the first press, so the check after the second one covers both: one entry
    // more means the retry made none of its own.
    const std::size_t before = store->collection("journal-entries").size();
    // The server posts the entry and answers 503: the user sees a failure and presses again.
    store->failAfterNextWrite = true;
    // The body is an object although the answer was a failure, because post() reports what was
    // sent. The entry already exists in the store at this point.
    ASSERT_TRUE(post().is_object());
    EXPECT_FALSE(snack(form).isEmpty());
    ASSERT_TRUE(post().is_object());
    EXPECT_EQ(store->collection("journal-entries").size(), before + 1);
    EXPECT_EQ(snack(form), QStringLiteral("تم ترحيل 1 قيداً افتتاحياً"));
    const auto posts = api.requestsTo("POST", kOpeningPath);
    ASSERT_EQ(posts.size(), 2);
    // The key must be present before the two are compared, since two missing headers would also be
    // equal.
    ASSERT_TRUE(posts.first().header("idempotency-key"));
    EXPECT_EQ(posts.first().header("idempotency-key"), posts.last().header("idempotency-key"));
}

// Follows one form from a refused post to an accepted one. Form rows 0 and 2 are sent as request
// rows 0 and 1, so an error for request row 1 has to be carried back to form row 2.
TEST_F(OpeningBalancesTest, APartyIsAskedForAccountsThatHoldPartiesAndErrorsLandOnTheFormsRow) {
    showForm();
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    // Row 1 is left out (zero), so row 2 is the request's second row.
    fillRow(0, "11", QStringLiteral("10"));
    fillRow(1, "12", QStringLiteral("0"));
    fillRow(2, "13", QStringLiteral("300"));
    ASSERT_TRUE(form->rows()[2].partyBox->isVisible());
    EXPECT_EQ(form->rows()[2].partyField->text(), QString());

    // Without a party the server refuses the request's row 1, which is the form's row 2.
    EXPECT_TRUE(post().is_object());
    EXPECT_EQ(snack(form), QStringLiteral("حسابات الذمم تتطلب طرفاً"));
    AccountPicker *picker = form->rows()[2].picker;
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->findChildren<QLabel *>().size() > 0);
    // Only visible labels are collected, so an error text held in a hidden label would not pass as
    // shown to the user.
    QStringList shown;
    for (QLabel *label : picker->findChildren<QLabel *>()) if (label->isVisible()) shown << label->text();
    EXPECT_TRUE(shown.contains(QStringLiteral("حسابات الذمم تتطلب طرفاً"))) << shown.join('|').toStdString();
    // Row 0 was sent as well but was not refused, so none of its labels, hidden ones included, may
    // carry the message.
    for (QLabel *label : form->rows()[0].picker->findChildren<QLabel *>()) {
        EXPECT_NE(label->text(), QStringLiteral("حسابات الذمم تتطلب طرفاً"));
    }

    // The party sheet of the account's role.
    QTest::mouseClick(form->rows()[2].partyField, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([] { return shownTopLevel<SearchSheet>() != nullptr; }));
    EXPECT_TRUE(pumpUntil([&] { return !api.requestsTo("GET", QStringLiteral("/api/v2/parties/lookup")).isEmpty(); }));
    // The role in the lookup comes from the chosen account: the receivable account 13 asks for
    // customers only.
    EXPECT_TRUE(api.requestsTo("GET", QStringLiteral("/api/v2/parties/lookup")).back().query.contains(QStringLiteral("role=customer")));
    desk::closeDialogs();
    const Json customer = store->collection("parties").front();
    // The sheet was closed without a choice, so the party is set directly on the form, at the
    // form's row index.
    form->chooseParty(2, rest::PartyRef::fromJson(customer));
    EXPECT_EQ(form->rows()[2].partyField->text(), QString::fromStdString(asString(jsonField(customer, "name"))));
    // Another account without a party role drops the party.
    form->chooseAccount(2, ledger("31"));
    EXPECT_FALSE(form->rows()[2].party.has_value());
    EXPECT_FALSE(form->rows()[2].partyBox->isVisible());
    // The receivable account is chosen again, and the party must be given again too, because the
    // change to account 31 dropped it.
    form->chooseAccount(2, ledger("13"));
    form->chooseParty(2, rest::PartyRef::fromJson(customer));
    ReportsApi reports(v2);
    const std::int64_t customerId = asInt(jsonField(customer, "id"));
    // The closing balance is read before the post, so that the last check measures only the change
    // made by this row of 300 and does not depend on what the demo data holds.
    const double before = QCoro::waitFor(reports.statement(accountId("13"), std::nullopt, customerId)).closingBase;
    const Json body = post();
    // Index 1 is the request's row, not the form's: the party was set on form row 2, and the zero
    // row before it was left out.
    EXPECT_EQ(jsonField(jsonField(body, "rows")[1], "party_id"), jsonField(customer, "id")) << body.dump();
    EXPECT_EQ(snack(form), QStringLiteral("تم ترحيل 1 قيداً افتتاحياً"));

    // The ledger follows: the customer's statement on the receivable account moves by the row.
    EXPECT_DOUBLE_EQ(QCoro::waitFor(reports.statement(accountId("13"), std::nullopt, customerId)).closingBase, before + 300.0);
}

TEST_F(OpeningBalancesTest, TheDetailShowsTheLinesAndReversesOnceWithAReason) {
    const std::int64_t id = entryNumbered("OB-0001");
    showDetail(id);
    EXPECT_EQ(detail->titleLabel()->text(), QStringLiteral("OB-0001"));
    EXPECT_EQ(detail->chips(), (QStringList{QStringLiteral("مُرحّل"), QStringLiteral("رصيد افتتاحي")}));
    const auto tiles = detail->findChildren<JournalLineTile *>();
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_EQ(tiles[0]->amountLabel()->text(), QStringLiteral("5,000.00 ₪"));
    EXPECT_EQ(tiles[0]->factsLabel()->text(), QStringLiteral("مدين · رصيد افتتاحي"));
    EXPECT_TRUE(tiles[1]->factsLabel()->text().startsWith(QStringLiteral("دائن")));
    ASSERT_NE(detail->reverseButton(), nullptr);

    const QString path = QStringLiteral("/api/v2/journal-entries/%1/reverse").arg(id);
    QTest::mouseClick(detail->reverseButton(), Qt::LeftButton);
    // An empty reason is answered first: the prompt closes, but no reverse request may be sent.
    ASSERT_TRUE(desk::answerPrompt(QString()));
    desk::settle();
    EXPECT_EQ(asked("POST", path), 0);
    QTest::mouseClick(detail->reverseButton(), Qt::LeftButton);
    ASSERT_TRUE(desk::answerPrompt(QStringLiteral(" خطأ في الإدخال ")));
    // The page reads the entry again after the reverse. Waiting for the reversal id as well as for
    // the content keeps the old entry, which is still there at first, from ending the wait too
    // early.
    ASSERT_TRUE(pumpUntil([&] { return detail->entry() && detail->entry()->reversalId && detail->state() == Page::State::content; }));
    // The reason was typed with a space at each end and is sent without them.
    EXPECT_EQ(lastBody("POST", path).dump(), Json({{"reason", "خطأ في الإدخال"}}).dump());
    EXPECT_EQ(snack(detail), QStringLiteral("تم عكس القيد"));
    EXPECT_TRUE(detail->chips().contains(QStringLiteral("معكوس")));
    // An entry can be reversed once, so the button is gone although the user still has the right.
    EXPECT_EQ(detail->reverseButton(), nullptr);
    QStringList rows;
    for (DetailRow *row : detail->findChildren<DetailRow *>()) rows << row->labelLabel()->text();
    EXPECT_TRUE(rows.contains(QStringLiteral("عُكس بالقيد")));

    // The reversing entry shows what it reverses and offers no reverse of its own.
    showDetail(*detail->entry()->reversalId);
    EXPECT_EQ(detail->reverseButton(), nullptr);
    rows.clear();
    for (DetailRow *row : detail->findChildren<DetailRow *>()) rows << row->labelLabel()->text() + QLatin1Char('=') + row->valueLabel()->text();
    // The list is searched for a whole string, so the label and the value must both match exactly,
    // as in a label followed by "=#" and the id.
    EXPECT_TRUE(rows.contains(QStringLiteral("عكسٌ للقيد=#%1").arg(id))) << rows.join('|').toStdString();
}

// The tiles are built straight from lines made here, with no page and no request, so only their
// formatting is tested.
TEST_F(OpeningBalancesTest, AJournalLineShowsItsSideItsPartyAndAForeignAmountOnlyWhenItDiffers) {
    struct Case {
        const char *what;
        rest::JournalLine line;
        QString amount;
        QString facts;
    };
    rest::JournalLine base;
    base.accountCode = "11";
    base.accountName = "الصندوق";
    base.currency = "ILS";
    // The amount in the line's currency equals the base amount, so the facts name the side and add
    // no second amount.
    base.debit = base.debitBase = 250;
    rest::JournalLine foreign;
    foreign.accountCode = "21";
    foreign.accountName = "ذمم الموردين";
    foreign.partyName = "شركة النجار";
    foreign.currency = "USD";
    // 100 dollars stand for 370 in the base currency. The tile's main amount is the base one,
    // 370.00 ₪, and the facts add 100.00 USD because the two differ.
    foreign.credit = 100;
    foreign.creditBase = 370;
    foreign.description = "رصيد مورد";
    const Case cases[] = {
        {"a debit in the base currency", base, QStringLiteral("250.00 ₪"), QStringLiteral("مدين")},
        {"a credit in dollars", foreign, QStringLiteral("370.00 ₪"), QStringLiteral("دائن · شركة النجار · 100.00 USD · رصيد مورد")},
    };
    for (const Case &c : cases) {
        JournalLineTile tile(c.line);
        EXPECT_EQ(tile.amountLabel()->text(), c.amount) << c.what;
        EXPECT_EQ(tile.factsLabel()->text(), c.facts) << c.what;
    }
}

// For each picture set, the first function builds the page and the second brings it to the state
// to be drawn. These pages are not kept in the fixture's members.
TEST_F(OpeningBalancesTest, PicturesOfTheListTheFormAndTheDetail) {
    pictures("opening-balances", "list", [this](QSize) {
        return new OpeningBalancesPage(std::make_shared<ReportsApi>(v2), treasurySession(kOpeningRights), {});
    }, [](QWidget *widget) {
        auto *page = static_cast<OpeningBalancesPage *>(widget);
        pumpUntil([page] { return !page->list()->model()->loadingFirst(); });
    });
    pictures("opening-balances", "form", [this](QSize) {
        return new OpeningBalanceFormPage({std::make_shared<ReportsApi>(v2), std::make_shared<PartiesApi>(v2)}, treasurySession(kOpeningRights));
    }, [this](QWidget *widget) {
        auto *page = static_cast<OpeningBalanceFormPage *>(widget);
        // The form is filled through its own methods and not through the sheets, so no dialog is
        // opened. The account comes before the party, since the party belongs to an account that
        // holds parties.
        page->chooseAccount(0, ledger("13"));
        page->chooseParty(0, rest::PartyRef::fromJson(store->collection("parties").front()));
        page->rows()[0].amount->field()->setText(QStringLiteral("1200"));
        // The second row must exist before it is indexed below. Its -1200 balances the 1200 of the
        // first row.
        page->addRow();
        page->rows()[1].amount->field()->setText(QStringLiteral("-1200"));
        page->chooseAccount(1, ledger("31"));
    });
    const std::int64_t id = entryNumbered("OB-0001");
    pictures("opening-balances", "detail", [this, id](QSize) {
        return new OpeningBalanceDetailPage(std::make_shared<ReportsApi>(v2), id, treasurySession(kOpeningRights));
    }, [](QWidget *widget) {
        auto *page = static_cast<OpeningBalanceDetailPage *>(widget);
        // The wait is the same as in showDetail(), so the picture shows the entry and not the
        // loading state.
        pumpUntil([page] { return page->entry().has_value() && page->state() == Page::State::content; });
    });
}

}  // namespace

}  // namespace kelu

// The statement of account, the balances and the accounting home against the demo tenant's
// back office, as a person uses them: a customer's statement after a posted invoice and a
// receipt (the control account found by its key, the party picked in the search, the running
// balance and the totals), its PDF in the print preview with the inputs of the statement shown
// even after the choices changed; the trial balance that reloads on a date, with the balanced
// chip only when the server says so, the tabs by the two rights; the home's figures, actions
// and menu by right. Pictures go to build/screens/ledger.
#include "ledger_page_fixture.h"

#include "base/money/money_format.h"
#include "features/accounting/ledger_texts.h"
#include "data/api/parties/parties_api.h"
#include "data/api/reports/reports_api.h"
#include "data/api/treasury/treasury_api.h"
#include "features/accounting/accounting_home_page.h"
#include "features/accounting/balances_page.h"
#include "features/accounting/statement_page.h"
#include "features/accounting/statement_row_delegate.h"
#include "presentation/kit/accounting_labels.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/amount_row.h"
#include "presentation/kit/date_field.h"
#include "presentation/kit/state_views.h"
#include "presentation/kit/tap_frame.h"
#include "support/text_contrast.h"

#include <QButtonGroup>
#include <QLabel>
#include <QListView>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QUrlQuery>

namespace kelu {

namespace {

using features::accounting::AccountingHomePage;
using features::accounting::BalancesPage;
using features::accounting::PartySearchDialog;
using features::accounting::StatementMode;
using features::accounting::StatementPage;

// Expected amounts go through MoneyFormat rather than being typed out, so a test states the number
// and leaves separators and the currency sign to the formatter.
QString moneyText(double value) { return QString::fromStdString(MoneyFormat::format(value)); }

// Holds one page at a time. Each show method builds its page over the fixture's API client and
// hands it to showPage, which deletes the page shown before. A pointer returned by an earlier show
// method therefore dangles after the next one, and only the page field is good to use across them.
class LedgerReportsTest : public LedgerScreenTest {
protected:
    // The page goes before the base fixture is torn down, because it holds APIs built on the
    // fixture's client and callbacks that capture this test. Deleting a null page is harmless when
    // a test showed none.
    void TearDown() override {
        delete page;
        LedgerScreenTest::TearDown();
    }
    // A template so that callers get the concrete page type back while the fixture keeps it as a
    // plain Page.
    template <typename T>
    T *showPage(T *made, QSize size = {1000, 720}) {
        // The new page is already constructed here, as it came in as an argument, so both exist
        // for a moment. The old one is gone before the new one is sized and shown.
        delete page;
        page = made;
        page->resize(size);
        page->show();
        // The wait ends when loading ends, whether that leaves content, a locked view or an error.
        // Callers that need content check the state themselves.
        EXPECT_TRUE(pumpUntil([&] { return page->state() != Page::State::loading; }));
        return made;
    }
    // The session holds just the statements right. Without an account the page opens with its
    // choices still to be made; with one it loads that account's statement by itself.
    StatementPage *showStatement(std::optional<std::int64_t> account = std::nullopt, QSize size = {1000, 720}) {
        StatementPage::Apis apis{v2, std::make_shared<ReportsApi>(v2), std::make_shared<PartiesApi>(v2)};
        return showPage(new StatementPage(apis, ledgerSession({"accounting.ledger_statements.view"}), account), size);
    }
    // The date passed in stands for today, so the month so far runs from 2026-03-01 to 2026-03-15
    // on whatever day the test runs. Locations the page wants to open are recorded in pushed
    // instead of being opened.
    BalancesPage *showBalances(const std::vector<std::string> &rights, QSize size = {1000, 720}) {
        return showPage(new BalancesPage(std::make_shared<TreasuryApi>(v2), std::make_shared<ReportsApi>(v2), ledgerSession(rights),
                                         [this](const std::string &route) { pushed.push_back(route); }, QDate(2026, 3, 15)),
                        size);
    }
    // As for the balances, a tap that leads elsewhere only adds its location to pushed, where the
    // test reads it.
    AccountingHomePage *showHome(const std::vector<std::string> &rights, QSize size = {1000, 720}) {
        return showPage(new AccountingHomePage(std::make_shared<TreasuryApi>(v2), ledgerSession(rights),
                                               [this](const std::string &route) { pushed.push_back(route); }),
                        size);
    }
    // Reads a named child of the page shown now, not of a page passed in. A missing widget gives
    // an empty string, so comparing it with an expected text fails instead of crashing.
    template <typename T>
    QString textOf(const char *name) const {
        // A page's content shown before is deleted later: it goes first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto *widget = page->findChild<T *>(QString::fromLatin1(name));
        // Chosen at compile time: the two row kinds keep their text in an inner label, other
        // widgets have text() themselves, and an ordinary if would have to compile each call for
        // every type.
        if constexpr (std::is_same_v<T, DetailRow>) return widget ? widget->valueLabel()->text() : QString();
        else if constexpr (std::is_same_v<T, AmountRow>) return widget ? widget->amountLabel()->text() : QString();
        else return widget ? widget->text() : QString();
    }
    // The customer's statement of the receivable account: mode, party from the search, show.
    StatementPage *customerStatement(QSize size = {1000, 720}) {
        // Starts from a fresh page on each call, so neither party nor period carries over from an
        // earlier statement.
        StatementPage *statement = showStatement(std::nullopt, size);
        QTest::mouseClick(statement->modes()->button(int(StatementMode::customer)), Qt::LeftButton);
        // The click only starts the search for the control account; the account arrives later,
        // with the reply.
        EXPECT_TRUE(pumpUntil([&] { return statement->account().has_value(); }));
        // In customer mode the account alone is not enough: the button stays off until a party is
        // picked too.
        EXPECT_FALSE(statement->showButton()->isEnabled());
        QTest::mouseClick(statement->partyButton(), Qt::LeftButton);
        EXPECT_TRUE(pumpUntil([] { return shownTopLevel<PartySearchDialog>() != nullptr; }));
        auto *dialog = shownTopLevel<PartySearchDialog>();
        // The search text is read from the stored party, so the flow holds whatever code the
        // fixture gave the customer.
        const QString code = QString::fromStdString(asString(jsonField(*store->find("parties", customer), "code")));
        dialog->field()->setText(code);
        // Waits for the narrowed result, not just for some rows, since a click on an earlier list
        // could pick another party. The count is tested first, so front() is not called on an
        // empty result.
        EXPECT_TRUE(pumpUntil([&] { return dialog->list()->count() == 1 && dialog->found().front().id == customer; }));
        QListWidget *list = dialog->list();
        // An item view takes its mouse events on the viewport, and visualItemRect gives the row in
        // the viewport's coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        EXPECT_TRUE(pumpUntil([&] { return statement->party().has_value(); }));
        EXPECT_TRUE(statement->showButton()->isEnabled());
        QTest::mouseClick(statement->showButton(), Qt::LeftButton);
        // Both are awaited, so a caller can read the rows and the totals as soon as this returns.
        EXPECT_TRUE(pumpUntil([&] { return statement->statement().has_value() && statement->state() == Page::State::content; }));
        return statement;
    }

    // Owned by the fixture: null until the first page is shown, then deleted by the next showPage
    // or by TearDown.
    Page *page = nullptr;
};

// One page is carried through the whole test, and each part builds on the state the last one left:
// the statement, its PDF, changed choices, a shorter period, then another mode.
TEST_F(LedgerReportsTest, ACustomersStatementShowsTheInvoiceAndTheReceiptWithTheRunningBalance) {
    postInvoice("INV-7", "2026-03-02", 500);
    postReceipt("RV-7", "2026-03-05", 200);
    StatementPage *statement = customerStatement();
    EXPECT_EQ(statement->account()->id, accountId("13"));
    // The movements are rows of one list, not a widget each.
    const QAbstractItemModel *lines = statement->movements()->model();
    // Stops the test on a wrong count, as the checks below read rows 0 and 1.
    ASSERT_EQ(lines->rowCount(), 2);
    EXPECT_TRUE(statement->findChildren<QFrame *>(QStringLiteral("statementLine")).isEmpty());
    // A movement is one index in column 0 with its parts under separate roles, so they can be read
    // without painting the row.
    auto cell = [lines](int row, int role) { return lines->index(row, 0).data(role).toString(); };
    using features::accounting::StatementRole::head;
    using features::accounting::StatementRole::running;
    using features::accounting::StatementRole::credit;
    EXPECT_TRUE(cell(0, head).contains(QStringLiteral("INV-7")));
    EXPECT_EQ(cell(0, running), naturedBalanceLabel(500, QStringLiteral("debit")));
    // The invoice has no credit side, and that side reads as a dash rather than as a zero amount.
    EXPECT_EQ(cell(0, credit), QStringLiteral("—"));
    EXPECT_TRUE(cell(1, head).contains(QStringLiteral("RV-7")));
    // 500 from the invoice less the receipt's 200 leaves 300, still on the debit side.
    EXPECT_EQ(cell(1, running), naturedBalanceLabel(300, QStringLiteral("debit")));
    // The totals add up each side on its own, 500 and 200. With nothing brought forward, the
    // closing balance is their difference, 300 debit.
    EXPECT_EQ(textOf<AmountRow>("debitTotal"), moneyText(500));
    EXPECT_EQ(textOf<AmountRow>("creditTotal"), moneyText(200));
    EXPECT_EQ(textOf<DetailRow>("closingRow"), naturedBalanceLabel(300, QStringLiteral("debit")));
    EXPECT_EQ(textOf<DetailRow>("rowsCount"), QStringLiteral("2"));
    const auto asked = api.requestsTo("GET", QStringLiteral("/api/v2/accounts/%1/statement").arg(accountId("13")));
    // Exactly one request: choosing the mode and the party asked for nothing, only the press on
    // show did.
    ASSERT_EQ(asked.size(), 1);
    // The control account is shared by the customers, so the party in the query is what narrows
    // the statement to one of them.
    EXPECT_EQ(QUrlQuery(asked.front().query).queryItemValue(QStringLiteral("party_id")), QString::number(customer));

    // The PDF opens in the preview, made with the statement's own inputs...
    ASSERT_TRUE(statement->pdfButton()->isVisible());
    QTest::mouseClick(statement->pdfButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([] { return shownTopLevel<QPrintPreviewDialog>() != nullptr; }));
    // Closed before going on, or the later wait for a shown preview would be met by this one.
    shownTopLevel<QPrintPreviewDialog>()->done(QDialog::Rejected);
    ASSERT_EQ(store->printed.size(), 1u);
    // Each entry of printed is the query of one print request, parsed here to look at its parts.
    const QUrlQuery first(QString::fromStdString(store->printed.back()));
    EXPECT_EQ(first.queryItemValue(QStringLiteral("account_id")), QString::number(accountId("13")));
    EXPECT_EQ(first.queryItemValue(QStringLiteral("party_id")), QString::number(customer));
    // A period with no start is left out of the query, not sent as an empty value.
    EXPECT_FALSE(first.hasQueryItem(QStringLiteral("from")));
    // ...and still with them after a date and the party were changed without showing again.
    statement->setPeriod(QDate(2026, 3, 4), std::nullopt);
    // Any id other than the statement's customer will do: if the changed choice reached the print
    // request, its query would differ from the first.
    statement->setParty(rest::PartyRef{customer + 1, "آخر"});
    QTest::mouseClick(statement->pdfButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return store->printed.size() == 2u && shownTopLevel<QPrintPreviewDialog>() != nullptr; }));
    shownTopLevel<QPrintPreviewDialog>()->done(QDialog::Rejected);
    // Comparing the whole query covers the start date and the party at once.
    EXPECT_EQ(store->printed.back(), store->printed.front());

    // A period after the invoice: the invoice goes into the opening balance.
    statement->setParty(rest::PartyRef{customer, "زبون الكشف"});
    // The start of 4 March set above is still in the choices, and this press is what applies it.
    // The invoice of 2 March falls before it and the receipt of 5 March within it, so one row is
    // left.
    QTest::mouseClick(statement->showButton(), Qt::LeftButton);
    // Waits for the row count, because the statement of two rows may still be held until the reply
    // arrives and its mere presence would prove nothing.
    ASSERT_TRUE(pumpUntil([&] { return statement->statement() && statement->statement()->rows.size() == 1u; }));
    EXPECT_EQ(textOf<DetailRow>("openingRow"), naturedBalanceLabel(500, QStringLiteral("debit")));
    // Moving the start only shifts the invoice into the opening balance: 500 less 200 still closes
    // on 300.
    EXPECT_EQ(textOf<DetailRow>("closingRow"), naturedBalanceLabel(300, QStringLiteral("debit")));

    // A change of mode clears the statement and the PDF button; account mode keeps the account.
    QTest::mouseClick(statement->modes()->button(int(StatementMode::account)), Qt::LeftButton);
    // Nothing is pumped between the click and these checks, so the clearing has to happen while
    // the click is handled and not with a later reply.
    EXPECT_FALSE(statement->statement().has_value());
    EXPECT_FALSE(statement->pdfButton()->isVisible());
    EXPECT_FALSE(statement->party().has_value());
    EXPECT_EQ(statement->account()->id, accountId("13"));
}

// Covers the two ways to have no movements on show: an account without any, which is a statement
// with zero rows, and a mode without an account, which is no statement at all.
TEST_F(LedgerReportsTest, AStatementOpenedByIdLoadsAtOnceAndAnEmptyPeriodSaysSo) {
    StatementPage *statement = showStatement(accountId("41"));
    // Show was not pressed: the page's own loading, awaited in showPage, already brought the
    // statement.
    ASSERT_TRUE(statement->statement().has_value());
    EXPECT_EQ(statement->account()->id, accountId("41"));
    EXPECT_EQ(statement->findChild<QLabel *>(QStringLiteral("noRows"))->text(), LedgerTexts::noRows());
    EXPECT_EQ(textOf<DetailRow>("rowsCount"), QStringLiteral("0"));
    // Supplier mode over a chart without a payable account: no account, no statement to show.
    for (Json &account : store->collection("accounts")) {
        // Changes the account in the store itself, and before the mode is switched, since the
        // switch is what looks the account up by this key.
        if (asString(jsonField(account, "system_key")) == "payable") account.erase("system_key");
    }
    QTest::mouseClick(statement->modes()->button(int(StatementMode::supplier)), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return api.requestsTo("GET", QStringLiteral("/api/v2/accounts")).size() >= 1; }));
    // The expected outcome is that nothing is chosen, so there is no value to wait for. The events
    // are run instead, to let the reply be handled.
    settle();
    // Account 41 from the opening must be gone as well, or supplier mode would offer the statement
    // of an unrelated account.
    EXPECT_FALSE(statement->account().has_value());
    EXPECT_FALSE(statement->showButton()->isEnabled());
}

TEST_F(LedgerReportsTest, TheTrialBalanceReloadsOnADateAndShowsTheChipOnlyWhenTheServerSays) {
    postInvoice("INV-1", "2026-03-02", 500);
    postReceipt("RV-1", "2026-03-05", 200);
    BalancesPage *balances = showBalances({"treasury.reports.view", "reports.financial.view"});
    ASSERT_EQ(balances->state(), Page::State::content);
    ASSERT_NE(balances->tabs(), nullptr);
    EXPECT_EQ(balances->tabs()->count(), 2);
    // The cash position first, then the trial balance of the month so far.
    const auto &requests = api.requests();
    // Guards the index of the last request but one. Counting from the end leaves out whatever was
    // asked before the page loaded.
    ASSERT_GE(requests.size(), 2);
    EXPECT_EQ(requests[requests.size() - 2].path, QStringLiteral("/api/v2/treasury/cash-position"));
    EXPECT_EQ(requests.back().path, QStringLiteral("/api/v2/ledger/trial-balance"));
    EXPECT_EQ(QUrlQuery(requests.back().query).queryItemValue(QStringLiteral("from")), QStringLiteral("2026-03-01"));
    EXPECT_EQ(QUrlQuery(requests.back().query).queryItemValue(QStringLiteral("to")), QStringLiteral("2026-03-15"));
    // The receipt's 200 in the store's currency plus 1,200 dollars at 3.7, which is 4,440, gives
    // 4,640.
    EXPECT_EQ(textOf<AmountRow>("totalBase"), moneyText(200 + 1200 * 3.7));
    auto *chip = balances->findChild<StatusChip *>(QStringLiteral("balancedChip"));
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->label(), LedgerTexts::ledgerBalanced());
    // The debits of the period are summed, not netted: 500 on the receivable from the invoice and
    // 200 on the cash box from the receipt.
    EXPECT_EQ(textOf<AmountRow>("totalDebit"), moneyText(700));
    // Only accounts with movements get a row: the receivable, the cash box and the account the
    // invoice credits.
    EXPECT_EQ(balances->findChildren<TapFrame *>(QStringLiteral("trialRow")).size(), 3);
    // The USD box shows its base line; an ILS one does not.
    int baseLines = 0;
    // A box in the store's currency may still have the label, but empty, so the lines with text
    // are counted rather than the labels.
    for (QLabel *label : balances->findChildren<QLabel *>(QStringLiteral("cashBalanceBase"))) baseLines += !label->text().isEmpty();
    EXPECT_EQ(baseLines, 1);
    // Each balance in its own account's currency: the USD box in dollars, the ILS one in the store's.
    QStringList balancesShown;
    for (QLabel *label : balances->findChildren<QLabel *>(QStringLiteral("cashBalance"))) balancesShown << label->text();
    // Looked up in the collected texts, so the order of the boxes does not matter; on failure the
    // joined list shows what was there.
    EXPECT_TRUE(balancesShown.contains(QStringLiteral("1,200.00 $"))) << balancesShown.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(balancesShown.contains(moneyText(200))) << balancesShown.join(QStringLiteral(" | ")).toStdString();

    // A from date after the invoice: loaded again with it; the receivable closes on 300 debit.
    const int before = int(api.requestsTo("GET", QStringLiteral("/api/v2/ledger/trial-balance")).size());
    balances->findChild<DateField *>(QStringLiteral("trialFrom"))->choose(QDate(2026, 3, 4));
    ASSERT_TRUE(pumpUntil([&] {
        // One reload and no more for one chosen date. The content state is awaited too, because
        // the request is counted before its reply is on the page.
        return int(api.requestsTo("GET", QStringLiteral("/api/v2/ledger/trial-balance")).size()) == before + 1 &&
               balances->state() == Page::State::content;
    }));
    EXPECT_EQ(QUrlQuery(api.requestsTo("GET", QStringLiteral("/api/v2/ledger/trial-balance")).back().query)
                  .queryItemValue(QStringLiteral("from")),
              QStringLiteral("2026-03-04"));
    // Only the receipt of 5 March is left in the period, so the debits fall from 700 to 200.
    EXPECT_EQ(textOf<AmountRow>("totalDebit"), moneyText(200));

    // A reply without the flag: no chip at all.
    store->trialWithoutBalanced = true;
    balances->refresh();
    ASSERT_TRUE(pumpUntil([&] { return balances->state() == Page::State::content; }));
    // Content replaced by the refresh is deleted later. Until that has run, the old chip is still
    // a child of the page and the search below would find it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(balances->findChild<StatusChip *>(QStringLiteral("balancedChip")), nullptr);

    // A trial row opens the statement of its account.
    TapFrame *row = balances->findChildren<TapFrame *>(QStringLiteral("trialRow")).front();
    // The trial balance is the second tab. It is brought to the front and laid out first, so that
    // the click lands on a visible row.
    balances->tabs()->setCurrentIndex(1);
    settle();
    QTest::mouseClick(row, Qt::LeftButton);
    ASSERT_FALSE(pushed.empty());
    // The expected location is built from the row's own account id, so whichever account comes
    // first will do.
    EXPECT_EQ(pushed.back(), "/erp/accounting/statement?account=" + std::to_string(row->property("accountId").toLongLong()));
}

TEST_F(LedgerReportsTest, TheBalancesTabsFollowTheRights) {
    BalancesPage *balances = showBalances({"reports.financial.view"});
    // With a single view allowed there is no tab bar; the view stands on the page by itself.
    EXPECT_EQ(balances->tabs(), nullptr);
    EXPECT_NE(balances->findChild<QWidget *>(QStringLiteral("trialBalanceView")), nullptr);
    // The missing right also keeps the request from being sent, not just the tab from being shown.
    EXPECT_TRUE(api.requestsTo("GET", QStringLiteral("/api/v2/treasury/cash-position")).isEmpty());
    // This deletes the page behind balances, so the checks below go through page.
    showBalances({});
    EXPECT_NE(page->findChild<EmptyView *>(QStringLiteral("balancesLocked")), nullptr);
    // The one request is that of the first page, as the list was not cleared in between; the
    // locked page added none.
    EXPECT_TRUE(api.requestsTo("GET", QStringLiteral("/api/v2/ledger/trial-balance")).size() == 1);
}

TEST_F(LedgerReportsTest, TheHomeShowsItsFiguresActionsAndMenuByRight) {
    // The two cheques differ in direction and in lateness, so that the figures can be told apart:
    // 100 received and three days overdue, 40 issued and not overdue.
    store->add("cheques", Json{{"number", "CH-1"}, {"direction", "received"}, {"amount", 100.0}, {"overdue_days", 3}});
    store->add("cheques", Json{{"number", "CH-2"}, {"direction", "issued"}, {"amount", 40.0}, {"overdue_days", 0}});
    const std::vector<std::string> all = {"treasury.reports.view", "treasury.vouchers.create", "treasury.vouchers.post",
                                          "treasury.transfers.create", "accounting.ledger_statements.view",
                                          "treasury.cash_accounts.view", "treasury.vouchers.view", "treasury.transfers.view",
                                          "accounting.chart.view", "accounting.opening.post"};
    AccountingHomePage *home = showHome(all);
    ASSERT_EQ(home->state(), Page::State::content);
    const auto figures = home->findChildren<TapFrame *>(QStringLiteral("homeFigure"));
    // Stops here on a wrong count, since the figures are read by position below.
    ASSERT_EQ(figures.size(), 4);
    EXPECT_EQ(figures[0]->findChild<QLabel *>(QStringLiteral("figureSecond"))->text(), QStringLiteral("3") + LedgerTexts::boxes());
    // The received cheque's 100 alone; the 40 of the issued one is not added in.
    EXPECT_EQ(figures[1]->findChild<QLabel *>(QStringLiteral("figureValue"))->text(), moneyText(100));
    // Both directions are counted here, two cheques, with one of them overdue in the second line.
    EXPECT_EQ(figures[3]->findChild<QLabel *>(QStringLiteral("figureValue"))->text(), QStringLiteral("2"));
    EXPECT_EQ(figures[3]->findChild<QLabel *>(QStringLiteral("figureSecond"))->text(), QStringLiteral("1") + LedgerTexts::overdue());
    EXPECT_EQ(home->findChildren<TapFrame *>(QStringLiteral("homeAction")).size(), 6);
    EXPECT_EQ(home->findChildren<TapFrame *>(QStringLiteral("homeMenuEntry")).size(), 7);
    EXPECT_TRUE(home->refreshButton()->isEnabled());
    QTest::mouseClick(figures[0], Qt::LeftButton);
    ASSERT_FALSE(pushed.empty());
    EXPECT_EQ(pushed.back(), "/erp/accounting/balances");

    // One row of the table: the rights held, how many figures and actions they give, and the exact
    // menu paths in order.
    struct RightsCase {
        std::vector<std::string> rights;
        int figures;
        int actions;
        QStringList menu;
    };
    // Each case holds a single right, which shows what that right brings alone: viewing vouchers
    // gives two menu entries and no action, creating them gives two actions and no menu entry.
    for (const RightsCase &row : std::vector<RightsCase>{
             {{"treasury.vouchers.view"}, 0, 0, {"/erp/accounting/receipts", "/erp/accounting/payments"}},
             {{"treasury.vouchers.create"}, 0, 2, {}},
             {{"reports.financial.view"}, 0, 1, {}},
         }) {
        SCOPED_TRACE(row.rights.front());
        // The home shown above asked for the cash position, so its requests are dropped before the
        // check at the end of the round.
        api.clearRequests();
        AccountingHomePage *shown = showHome(row.rights);
        EXPECT_EQ(shown->findChildren<TapFrame *>(QStringLiteral("homeFigure")).size(), row.figures);
        EXPECT_EQ(shown->findChildren<TapFrame *>(QStringLiteral("homeAction")).size(), row.actions);
        QStringList menu;
        for (TapFrame *entry : shown->findChildren<TapFrame *>(QStringLiteral("homeMenuEntry"))) menu << entry->property("path").toString();
        EXPECT_EQ(menu, row.menu);
        // None of these rights covers the treasury reports, so the figures are not even asked for.
        EXPECT_TRUE(api.requestsTo("GET", QStringLiteral("/api/v2/treasury/cash-position")).isEmpty());
    }
    // A right from another area opens nothing here, and the page shows its locked view instead of
    // an empty home.
    showHome({"catalog.items.view"});
    EXPECT_NE(page->findChild<EmptyView *>(QStringLiteral("homeLocked")), nullptr);
}

TEST_F(LedgerReportsTest, PicturesWideAndNarrowInBothLanguagesAndThemes) {
    // Posted once, before the loops: the rounds share one store, and posting in each round would
    // pile up movements and change the balances from picture to picture.
    postInvoice("INV-7", "2026-03-02", 500);
    postReceipt("RV-7", "2026-03-05", 200);
    store->add("cheques", Json{{"number", "CH-1"}, {"direction", "received"}, {"amount", 100.0}, {"overdue_days", 3}});
    const QString folder = pictureFolder("ledger");
    const PictureLanguage keep;
    const std::vector<std::string> all = {"treasury.reports.view", "reports.financial.view", "treasury.vouchers.create",
                                          "treasury.vouchers.post", "treasury.transfers.create",
                                          "accounting.ledger_statements.view", "treasury.cash_accounts.view",
                                          "treasury.vouchers.view", "treasury.transfers.view", "accounting.chart.view"};
    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        for (const bool dark : {false, true}) {
            // Set before the round's pages are built, so each page is made in the language and
            // theme it is pictured in.
            PictureLanguage::use(language, dark);
            for (const auto &[size, shape] : {std::pair{QSize(1100, 760), QStringLiteral("wide")},
                                              std::pair{QSize(420, 860), QStringLiteral("narrow")}}) {
                // Shape, language and theme together make the name unique. Two of each give eight
                // rounds of four pictures, 32 files with none overwriting another.
                const QString tail = QStringLiteral("%1-%2-%3.png").arg(shape, language.code(), PictureLanguage::themeName(dark));
                StatementPage *statement = customerStatement(size);
                settle();
                EXPECT_TRUE(statement->grab().save(folder + QStringLiteral("/statement-") + tail));
                // Compared with an empty list rather than tested for emptiness, so that a failure
                // prints the texts found. This has to come before the balances are shown, which
                // deletes the statement.
                if (shape == QStringLiteral("wide")) { EXPECT_EQ(unreadableTexts(statement), std::vector<std::string>{}); }
                BalancesPage *balances = showBalances({"treasury.reports.view", "reports.financial.view"}, size);
                settle();
                EXPECT_TRUE(balances->grab().save(folder + QStringLiteral("/cash-position-") + tail));
                // The page opens on the cash position, pictured above; the second tab gives the
                // trial balance its own picture.
                balances->tabs()->setCurrentIndex(1);
                settle();
                EXPECT_TRUE(balances->grab().save(folder + QStringLiteral("/trial-balance-") + tail));
                if (shape == QStringLiteral("wide")) { EXPECT_EQ(unreadableTexts(balances), std::vector<std::string>{}); }
                AccountingHomePage *home = showHome(all, size);
                settle();
                EXPECT_TRUE(home->grab().save(folder + QStringLiteral("/home-") + tail));
                // The same check on the home, again for the wide shape only; the narrow pictures
                // are just saved.
                if (shape == QStringLiteral("wide")) { EXPECT_EQ(unreadableTexts(home), std::vector<std::string>{}); }
            }
        }
    }
}

}  // namespace

}  // namespace kelu

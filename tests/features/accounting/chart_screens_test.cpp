// The chart of accounts and the account form against the demo tenant's back office, as a person
// uses them: the roots with their chips, a level walked down to a posting account whose
// statement it opens, the level's search that asks nothing, the rights on taps and menus, the
// active switch asked first; the form's three modes with their bodies (a new root, a new
// sub-account that follows its parent's type, a system account of which only the name and
// order change), the server's field error under its field, and an account the chart does not
// hold. Pictures go to build/screens/accounts.
#include "ledger_page_fixture.h"

#include "base/money/money_format.h"
#include "features/accounting/ledger_texts.h"
#include "core/l10n/text_table.h"
#include "data/api/reports/reports_api.h"
#include "features/accounting/account_form_page.h"
#include "features/accounting/account_row_card.h"
#include "features/accounting/chart_page.h"
#include "presentation/kit/accounting_labels.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/form_fields.h"
#include "presentation/kit/form_page.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/state_views.h"
#include "support/text_contrast.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace kelu {

namespace {

using features::accounting::AccountFormPage;
using features::accounting::AccountFormTarget;
using features::accounting::AccountRowCard;
using features::accounting::ChartPage;

// Expected amounts are formatted through MoneyFormat, so the checks compare label text without
// fixing separators or decimals by hand.
QString money(double value) { return QString::fromStdString(MoneyFormat::format(value)); }

// The default rights of a chart and the fixed rights of a form. A test narrows them by passing its
// own list to showChart; showForm has no such parameter.
const std::vector<std::string> kChartRights = {"accounting.chart.view", "accounting.chart.create", "accounting.chart.update",
                                               "accounting.ledger_statements.view"};

// Owns at most one chart page and one form page at a time. Each show helper destroys the previous
// page of its kind and builds a new one on the shared store, so a test can go through several
// rights, levels or targets in a row.
class ChartScreensTest : public LedgerScreenTest {
protected:
    // The pages go before the base TearDown because they hold the API object and a callback into
    // this fixture. Deleting a null pointer does nothing, so a test that showed one page, or none,
    // needs no check.
    void TearDown() override {
        delete chart;
        delete form;
        LedgerScreenTest::TearDown();
    }
    // Returns once the page has left the loading state, whatever it went to: content, empty,
    // locked or error. Rows taken from an earlier chart are dangling after this call. The routes
    // in pushed are kept, so a test that counts them again must clear them first.
    ChartPage *showChart(std::optional<std::int64_t> parent, const std::vector<std::string> &rights = kChartRights,
                         QSize size = {900, 640}) {
        delete chart;
        chart = new ChartPage(std::make_shared<ReportsApi>(v2), ledgerSession(rights), parent,
                              [this](const std::string &route) { pushed.push_back(route); });
        chart->resize(size);
        chart->show();
        EXPECT_TRUE(pumpUntil([&] { return chart->state() != Page::State::loading; }));
        return chart;
    }
    // The target picks the mode: {} is a new root, {nullopt, parent} a new sub-account, {account,
    // nullopt} an edit. The save count restarts with each form, but wentTo keeps the last route
    // until another save replaces it.
    AccountFormPage *showForm(AccountFormTarget target, QSize size = {900, 760}) {
        delete form;
        saves = 0;
        // Shown alone, a save goes on to the chart.
        form = new AccountFormPage(std::make_shared<ReportsApi>(v2), ledgerSession(kChartRights), target, [this](const std::string &route) {
            ++saves;
            wentTo = route;
        });
        form->resize(size);
        form->show();
        EXPECT_TRUE(pumpUntil([&] { return form->state() != Page::State::loading; }));
        return form;
    }
    QString nameOf(AccountRowCard *card) const { return card->findChild<QLabel *>(QStringLiteral("accountName"))->text(); }
    // Looks the card up by its displayed name at the moment of the call and returns the first
    // match, or null. Call it again after a reload instead of keeping the pointer, since the page
    // may have replaced its cards.
    AccountRowCard *rowNamed(const char *name) const {
        for (AccountRowCard *card : chart->rows()) {
            if (nameOf(card) == QString::fromUtf8(name)) return card;
        }
        return nullptr;
    }
    // Menu entries are identified by their action data, which unlike their labels doesn't depend
    // on the language. A card without a menu button gives an empty list, and the order is the
    // menu's own, so comparisons check order too.
    static QStringList entryValues(AccountRowCard *card) {
        QStringList out;
        if (!card->menuButton()) return out;
        for (QAction *action : card->menuButton()->menu()->actions()) out << action->data().toString();
        return out;
    }
    // Fires the action directly, without opening the menu. The card must have a menu button, and a
    // value the menu doesn't hold triggers nothing, so the caller has to check the effect.
    static void trigger(AccountRowCard *card, const char *value) {
        for (QAction *action : card->menuButton()->menu()->actions()) {
            if (action->data().toString() == QLatin1String(value)) action->trigger();
        }
    }
    // Replaces the field's content through the editor as a user would. The assertion returns from
    // this helper only; the calling test goes on after a missing editor.
    void type(const char *key, const QString &text) {
        auto *edit = qobject_cast<QLineEdit *>(form->form()->form()->editor(key));
        ASSERT_NE(edit, nullptr) << key;
        // With everything selected, the first key or the insert overwrites the old value. An empty
        // text takes the key path, presses nothing and so leaves the old value in place.
        edit->selectAll();
        // The two encodings agree only for plain ASCII: "6" is one equal byte in both, while
        // Arabic letters have no Latin-1 form. ASCII is typed key by key, and other text is
        // inserted in one go because key clicks can't produce it.
        if (text.toLatin1() == text.toUtf8()) QTest::keyClicks(edit, text);
        else edit->insert(text);
    }
    // Counting the requests before the click tells this save from earlier ones to the same path.
    // For a form that refuses locally no request goes out, so the wait would run out and fail; use
    // a plain click there.
    Json saveAndGetBody(const QString &path, const QByteArray &method) {
        const int before = asked(method, path);
        QTest::mouseClick(form->form()->saveButton(), Qt::LeftButton);
        // Both conditions are needed: the request is recorded before the form has dealt with its
        // reply, and the field errors and the save callback are checked afterwards.
        EXPECT_TRUE(pumpUntil([&] { return asked(method, path) > before && !form->form()->busy(); }));
        const auto requests = api.requestsTo(method, path);
        // The last request is the one just sent. No request gives a null Json, and a malformed
        // body gives a discarded value instead of an exception, so either shows up as a failed
        // comparison.
        return requests.isEmpty() ? Json() : Json::parse(requests.back().body.toStdString(), nullptr, false);
    }

    // Raw owning pointers: they are deleted by the next show helper or by TearDown, and no test
    // deletes them itself.
    ChartPage *chart = nullptr;
    AccountFormPage *form = nullptr;
    // Counts the form's route callbacks since the last showForm, so 0 after a refused save means
    // the form didn't leave.
    int saves = 0;
    std::string wentTo;
};

// Covers the root level in three states: content with five roots, empty once no account lacks a
// parent, and locked without the view right.
TEST_F(ChartScreensTest, RootsShowTheirChipsAndBalancesAndOpenTheNextLevel) {
    postInvoice("INV-1", "2026-03-02", 500);
    postReceipt("RV-1", "2026-03-05", 200);
    showChart(std::nullopt);
    ASSERT_EQ(chart->state(), Page::State::content);
    ASSERT_EQ(chart->rows().size(), 5u);
    AccountRowCard *assets = chart->rows().front();
    EXPECT_EQ(nameOf(assets), QStringLiteral("الأصول"));
    EXPECT_NE(assets->findChild<StatusChip *>(QStringLiteral("typeChip")), nullptr);
    EXPECT_EQ(assets->findChild<StatusChip *>(QStringLiteral("stoppedChip")), nullptr);
    // 500 invoiced, 200 received: the assets hold 300 net of the receivable and the cash.
    EXPECT_TRUE(assets->findChild<QLabel *>(QStringLiteral("accountBalance"))->text() == money(500));
    // The full set of rights still leaves a root with "edit" alone: neither "statement" nor
    // "toggle" is offered here, unlike the cash account one level down.
    EXPECT_EQ(entryValues(assets), QStringList{QStringLiteral("edit")});
    // A root row always opens its level, header or not.
    QTest::mouseClick(assets, Qt::LeftButton);
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed.back(), "/erp/accounting/accounts/" + std::to_string(accountId("1")));

    // A chart whose accounts all have a parent shows the empty state, and F5 reloads it.
    for (Json &account : store->collection("accounts")) account["parent_id"] = 1;
    // The store was changed behind the page's back, so the rows stay stale until this reload.
    // Giving the roots a parent as well leaves nothing for the root level to list.
    chart->refresh();
    ASSERT_TRUE(pumpUntil([&] { return chart->state() == Page::State::empty; }));
    EXPECT_EQ(chart->emptyView()->messageLabel()->text(), LedgerTexts::chartNone());

    // Without the chart's right: the lock only, nothing asked.
    api.clearRequests();
    // The create right alone doesn't open the chart. The request log was cleared just before, so
    // the zero below covers this page only and not the loads of the earlier one.
    showChart(std::nullopt, {"accounting.chart.create"});
    EXPECT_EQ(chart->state(), Page::State::locked);
    EXPECT_EQ(asked("GET", QStringLiteral("/api/v2/accounts")), 0);
}

// Walks one level below the root "1": its header balance, its rows and their menus, the local
// search, and what a tap does with and without the statement right.
TEST_F(ChartScreensTest, ALevelListsItsSubAccountsSearchesThemLocallyAndOpensAPostingAccountsStatement) {
    postInvoice("INV-1", "2026-03-02", 500);
    postReceipt("RV-1", "2026-03-05", 200);
    showChart(accountId("1"));
    ASSERT_EQ(chart->state(), Page::State::content);
    EXPECT_EQ(chart->titleLabel()->text(), QStringLiteral("1 — الأصول"));
    ASSERT_NE(chart->headerLine(), nullptr);
    EXPECT_TRUE(chart->headerLine()->isVisibleTo(chart));
    // The header shows 500 although the receivable row shows 300. The receipt of 200 lowers the
    // receivable from 500 to 300 but stays within the assets, so the level's total doesn't fall.
    EXPECT_EQ(chart->headerLine()->findChild<QLabel *>(QStringLiteral("headerBalance"))->text(),
              naturedBalanceLabel(500.0, QStringLiteral("debit")));
    ASSERT_EQ(chart->rows().size(), 5u);
    AccountRowCard *receivable = rowNamed("ذمم الزبائن");
    ASSERT_NE(receivable, nullptr);
    EXPECT_TRUE(receivable->findChild<QLabel *>(QStringLiteral("accountBalance"))->text() == money(300));
    // A system account: its chip, and no active switch even for a user who may update.
    EXPECT_NE(receivable->findChild<StatusChip *>(QStringLiteral("systemChip")), nullptr);
    EXPECT_EQ(entryValues(receivable), (QStringList{QStringLiteral("statement"), QStringLiteral("edit")}));
    EXPECT_EQ(entryValues(rowNamed("الصندوق")),
              (QStringList{QStringLiteral("statement"), QStringLiteral("edit"), QStringLiteral("toggle")}));

    // The search filters the level at hand: by name, else by code; spaces alone are no search.
    const int loads = asked("GET", QStringLiteral("/api/v2/accounts"));
    // The expected row count also decides the expected state: 0 rows means empty, any other number
    // means content.
    struct SearchCase {
        QString text;
        std::size_t rows;
    };
    // "13" finds its row by code, three spaces keep all five rows, and "zzz" reaches the empty
    // state. The null string comes last to bring the full level back, because the next step clicks
    // a row in it.
    for (const SearchCase &search : std::vector<SearchCase>{{QStringLiteral("البنك"), 1}, {QStringLiteral("13"), 1},
                                                           {QStringLiteral("   "), 5}, {QStringLiteral("zzz"), 0},
                                                           {QString(), 5}}) {
        SCOPED_TRACE(search.text.toStdString());
        chart->searchField()->setText(search.text);
        ASSERT_TRUE(pumpUntil([&] { return chart->state() != Page::State::loading; }));
        EXPECT_EQ(chart->rows().size(), search.rows);
        EXPECT_EQ(chart->state(), search.rows ? Page::State::content : Page::State::empty);
    }
    EXPECT_EQ(chart->emptyView()->messageLabel()->text(), LedgerTexts::noChildren());
    EXPECT_EQ(asked("GET", QStringLiteral("/api/v2/accounts")), loads);

    // A posting account opens its statement.
    QTest::mouseClick(rowNamed("ذمم الزبائن"), Qt::LeftButton);
    ASSERT_FALSE(pushed.empty());
    EXPECT_EQ(pushed.back(), "/erp/accounting/statement?account=" + std::to_string(accountId("13")));

    // Without the statement right a posting account's tap does nothing; its menu still edits.
    pushed.clear();
    // The session has neither the view nor the statement right, yet the level still lists its
    // rows. "statement" drops out of the menu, and without the create right there is no create
    // button.
    showChart(accountId("1"), {"accounting.chart.update"});
    QTest::mouseClick(rowNamed("ذمم الزبائن"), Qt::LeftButton);
    EXPECT_TRUE(pushed.empty());
    EXPECT_EQ(entryValues(rowNamed("ذمم الزبائن")), QStringList{QStringLiteral("edit")});
    EXPECT_EQ(chart->createButton(), nullptr);
}

// Runs the switch twice on account "11", first cancelled and then confirmed, and checks the
// requests, the redrawn row and the stored account.
TEST_F(ChartScreensTest, TheActiveSwitchIsAskedFirstAndTheLevelReloadsWithTheNewState) {
    showChart(accountId("1"));
    AccountRowCard *cash = rowNamed("الصندوق");
    ASSERT_NE(cash, nullptr);
    // A no changes nothing.
    trigger(cash, "toggle");
    ASSERT_TRUE(pumpUntil([] { return shownTopLevel<ConfirmDialog>() != nullptr; }));
    QTest::mouseClick(shownTopLevel<ConfirmDialog>()->cancelButton(), Qt::LeftButton);
    // Lets pending events run before the zero is checked, so that a request wrongly sent on cancel
    // would have its chance to appear.
    settle();
    EXPECT_EQ(asked("POST", QStringLiteral("/api/v2/accounts/%1/toggle").arg(accountId("11"))), 0);
    // A yes switches it; the row comes back inactive, struck through, with "activate".
    trigger(rowNamed("الصندوق"), "toggle");
    ASSERT_TRUE(confirmShown());
    // The row is looked up anew on each pass because the reload may rebuild the cards, and it may
    // be null in between. The strike-out is the visible sign that the new state has arrived.
    ASSERT_TRUE(pumpUntil([&] {
        AccountRowCard *row = rowNamed("الصندوق");
        return row && row->findChild<QLabel *>(QStringLiteral("accountName"))->font().strikeOut();
    }));
    // The count runs from the start of the test, so exactly 1 also confirms that the cancelled
    // question sent nothing.
    EXPECT_EQ(asked("POST", QStringLiteral("/api/v2/accounts/%1/toggle").arg(accountId("11"))), 1);
    // Read from the store and not from the card, which proves that the change reached the server's
    // data.
    EXPECT_FALSE(asBool(jsonField(*store->find("accounts", accountId("11")), "is_active"), true));
    EXPECT_FALSE(chart->busy());
}

// Starts with an empty save to see the local refusals, then fills the same form and checks the
// whole body that goes out.
TEST_F(ChartScreensTest, ANewRootSendsItsTypeAndNoParent) {
    showForm({});
    ASSERT_EQ(form->state(), Page::State::content);
    EXPECT_EQ(form->titleLabel()->text(), LedgerTexts::newRoot());
    EXPECT_EQ(form->findChild<DetailRow *>(QStringLiteral("parentRow")), nullptr);
    // Nothing typed: both refusals, nothing sent.
    QTest::mouseClick(form->form()->saveButton(), Qt::LeftButton);
    EXPECT_EQ(form->form()->form()->refusal("code"), LedgerTexts::codeRequired());
    EXPECT_EQ(form->form()->form()->refusal("name"), LedgerTexts::nameRequired());
    EXPECT_EQ(asked("POST", QStringLiteral("/api/v2/accounts")), 0);

    type("code", QStringLiteral("6"));
    type("name", QStringLiteral("حسابات نظامية"));
    type("sort", QStringLiteral("2.5"));
    auto *kind = qobject_cast<QComboBox *>(form->form()->form()->editor("type"));
    kind->setCurrentIndex(kind->findData(QStringLiteral("expense")));
    const Json body = saveAndGetBody(QStringLiteral("/api/v2/accounts"), "POST");
    // The typed sort "2.5" goes out as 0, not as 2 or 3. The whole body is compared, so a
    // parent_id, or a key for the untouched English name, would fail the test.
    EXPECT_EQ(body, Json::parse(R"({"code":"6","name":"حسابات نظامية","sort":0,"type":"expense","is_header":false,"is_active":true})"));
    ASSERT_TRUE(pumpUntil([&] { return saves == 1; }));
    EXPECT_EQ(wentTo, "/erp/accounting/accounts");
    ASSERT_NE(Snackbar::showingOn(form), nullptr);
    EXPECT_EQ(Snackbar::showingOn(form)->message(), LedgerTexts::created() + QStringLiteral("6"));
}

// Three forms in turn: a sub-account that saves, one the server refuses for its code, and one
// whose parent doesn't exist.
TEST_F(ChartScreensTest, ANewSubAccountFollowsItsParentAndSendsTheParentNotTheType) {
    showForm({std::nullopt, accountId("2")});
    ASSERT_EQ(form->state(), Page::State::content);
    ASSERT_NE(form->findChild<DetailRow *>(QStringLiteral("parentRow")), nullptr);
    EXPECT_EQ(form->findChild<DetailRow *>(QStringLiteral("parentRow"))->valueLabel()->text(), QStringLiteral("2 — الالتزامات"));
    auto *kind = qobject_cast<QComboBox *>(form->form()->form()->editor("type"));
    EXPECT_EQ(kind->currentData().toString(), QStringLiteral("liability"));
    // The type is shown but locked, since it comes from parent "2", a liability. The body below
    // accordingly has parent_id and no type.
    EXPECT_FALSE(kind->isEnabled());
    type("code", QStringLiteral("23"));
    type("name", QStringLiteral("رواتب مستحقة"));
    type("name_en", QStringLiteral("Salaries payable"));
    auto *subtype = qobject_cast<QComboBox *>(form->form()->form()->editor("subtype"));
    subtype->setCurrentIndex(subtype->findData(QStringLiteral("other")));
    const Json body = saveAndGetBody(QStringLiteral("/api/v2/accounts"), "POST");
    // The parent's id is spliced into the expected text because ids are handed out by the seeded
    // store; tests look them up by code and don't fix them.
    EXPECT_EQ(body, Json::parse(R"({"code":"23","name":"رواتب مستحقة","name_en":"Salaries payable","sort":0,
                                     "parent_id":)" + std::to_string(accountId("2")) +
                                R"(,"subtype":"other","is_header":false,"is_active":true})"));
    ASSERT_TRUE(pumpUntil([&] { return saves == 1; }));
    // accountId gives 0 for an unknown code, so a non-zero id means that the new account is now in
    // the store.
    EXPECT_NE(accountId("23"), 0);

    // A code the chart holds already: the server's refusal under the code, the form kept.
    showForm({std::nullopt, accountId("2")});
    type("code", QStringLiteral("21"));
    type("name", QStringLiteral("مكرر"));
    // The returned body isn't needed here. The call is used for its wait, after which the server's
    // refusal has been placed under the field.
    saveAndGetBody(QStringLiteral("/api/v2/accounts"), "POST");
    EXPECT_EQ(form->form()->form()->refusal("code"), QStringLiteral("رقم الحساب مستخدم من قبل"));
    EXPECT_EQ(saves, 0);

    // A parent id the chart does not hold: no parent row, "asset", and the id still sent.
    showForm({std::nullopt, 999999});
    EXPECT_EQ(form->findChild<DetailRow *>(QStringLiteral("parentRow")), nullptr);
    EXPECT_EQ(qobject_cast<QComboBox *>(form->form()->form()->editor("type"))->currentData().toString(), QStringLiteral("asset"));
}

// Follows edit mode through a system account, an ordinary one and an id that doesn't exist.
TEST_F(ChartScreensTest, ASystemAccountChangesOnlyItsNameAndOrderAndAMissingAccountIsAnError) {
    const std::int64_t receivable = accountId("13");
    showForm({receivable, std::nullopt});
    ASSERT_EQ(form->state(), Page::State::content);
    EXPECT_EQ(form->titleLabel()->text(), LedgerTexts::formEditTitle());
    EXPECT_NE(form->findChild<StatusChip *>(QStringLiteral("systemNote")), nullptr);
    FormFields *fields = form->form()->form();
    EXPECT_FALSE(fields->editor("code")->isEnabled());
    // These editors must not exist at all, whereas the code's editor exists and is merely
    // disabled. Code that asks for one of them has to expect null on a system account.
    for (const char *absent : {"type", "subtype", "is_header", "is_active"}) EXPECT_EQ(fields->editor(absent), nullptr) << absent;
    EXPECT_EQ(qobject_cast<QLineEdit *>(fields->editor("name_en"))->text(), QString());
    type("name", QStringLiteral("ذمم العملاء"));
    type("sort", QStringLiteral("3"));
    const QString path = QStringLiteral("/api/v2/accounts/%1").arg(receivable);
    // The code is sent even though its field is disabled, and the empty English name is left out.
    // The absent editors add no keys, so the body can't touch the account's type or active state.
    EXPECT_EQ(saveAndGetBody(path, "PUT"), Json::parse(R"({"code":"13","name":"ذمم العملاء","sort":3})"));
    ASSERT_TRUE(pumpUntil([&] { return saves == 1; }));
    ASSERT_NE(Snackbar::showingOn(form), nullptr);
    EXPECT_EQ(Snackbar::showingOn(form)->message(), LedgerTexts::ledgerSaved());
    EXPECT_EQ(asString(jsonField(*store->find("accounts", receivable), "name")), "ذمم العملاء");

    // An ordinary account's edit sends its type and no parent.
    showForm({accountId("11"), std::nullopt});
    EXPECT_EQ(form->findChild<StatusChip *>(QStringLiteral("systemNote")), nullptr);
    EXPECT_EQ(qobject_cast<QComboBox *>(form->form()->form()->editor("subtype"))->currentData().toString(), QStringLiteral("cash"));
    // Saved without typing anything: an unchanged form still sends its PUT, with the type filled
    // in from the loaded account.
    const Json edited = saveAndGetBody(QStringLiteral("/api/v2/accounts/%1").arg(accountId("11")), "PUT");
    EXPECT_EQ(asString(jsonField(edited, "type")), "asset");
    EXPECT_FALSE(edited.contains("parent_id"));

    showForm({424242, std::nullopt});
    EXPECT_EQ(form->state(), Page::State::error);
    EXPECT_EQ(form->errorView()->messageLabel()->text(), LedgerTexts::accountMissing());
}

// Two languages, two themes and two shapes with four pages each give 32 pictures. Apart from the
// readability checks, it asserts only that the files could be saved.
TEST_F(ChartScreensTest, PicturesWideAndNarrowInBothLanguagesAndThemes) {
    postInvoice("INV-1", "2026-03-02", 500);
    postReceipt("RV-1", "2026-03-05", 200);
    const QString folder = pictureFolder("accounts");
    const PictureLanguage keep;
    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        for (const bool dark : {false, true}) {
            // Set before the pages are built, so each one is constructed in the language and theme
            // it is pictured in.
            PictureLanguage::use(language, dark);
            for (const auto &[size, shape] : {std::pair{QSize(1100, 700), QStringLiteral("wide")},
                                              std::pair{QSize(420, 800), QStringLiteral("narrow")}}) {
                // The tail carries shape, language and theme, which keeps the eight variants of a
                // page from overwriting one another.
                const QString tail = QStringLiteral("%1-%2-%3.png").arg(shape, language.code(), PictureLanguage::themeName(dark));
                showChart(std::nullopt, kChartRights, size);
                settle();
                EXPECT_TRUE(chart->grab().save(folder + QStringLiteral("/roots-") + tail));
                // Readability is checked on the wide roots page and, below, on the wide
                // sub-account form; the narrow pictures and the children level are only saved.
                if (shape == QStringLiteral("wide")) { EXPECT_EQ(unreadableTexts(chart), std::vector<std::string>{}); }
                showChart(accountId("1"), kChartRights, size);
                settle();
                EXPECT_TRUE(chart->grab().save(folder + QStringLiteral("/children-") + tail));
                // Forms take only the width from the shape. The fixed height of 1100 is more than
                // either shape has and leaves room for more fields in the picture.
                showForm({accountId("13"), std::nullopt}, QSize(size.width(), 1100));
                settle();
                EXPECT_TRUE(form->grab().save(folder + QStringLiteral("/form-system-") + tail));
                showForm({std::nullopt, accountId("1")}, QSize(size.width(), 1100));
                settle();
                EXPECT_TRUE(form->grab().save(folder + QStringLiteral("/form-sub-") + tail));
                if (shape == QStringLiteral("wide")) { EXPECT_EQ(unreadableTexts(form), std::vector<std::string>{}); }
            }
        }
    }
}

}  // namespace

}  // namespace kelu

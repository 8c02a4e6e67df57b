// The cash accounts screen against the demo tenant's back office, as a person uses it: the list
// with each account's line, the inactive accounts shown on request, the user's cash account
// scope, the rights on the new button and on a tap; the sheet of a new and of an edited account
// with the body it sends (trimmed, the currency in capitals, no bank texts for another type
// than a bank, the default uses in the order chosen with the values the chips do not know), its
// checks, the server's field errors under their fields, a failed save kept open with one key
// for its retry, and a sheet closed without saving. Pictures go to build/screens/cashboxes.
#include "ledger_page_fixture.h"

#include "features/accounting/ledger_texts.h"
#include "core/l10n/text_table.h"
#include "data/api/treasury/treasury_api.h"
#include "features/accounting/cash_account_row_delegate.h"
#include "features/accounting/cash_account_sheet.h"
#include "features/accounting/cash_accounts_page.h"
#include "features/accounting/default_for_chips.h"
#include "presentation/kit/doc_filter_bar.h"
#include "presentation/kit/form_fields.h"
#include "presentation/kit/submit_button.h"
#include "presentation/kit/paged_list_model.h"
#include "presentation/kit/paged_list_view.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/state_views.h"
#include "presentation/erp/erp_routes.h"
#include "presentation/navigation/desk_shortcuts.h"
#include "presentation/navigation/page_registry.h"
#include "support/text_contrast.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace kelu {

namespace features::accounting {
// Declared by hand, so the namespace and the parameter type must match the definition or the test
// will not link.
void registerPages(PageRegistry &registry);
}

namespace {

using features::accounting::CashAccountSheet;
using features::accounting::CashAccountsPage;
namespace CashRole = features::accounting::CashRole;

// The full set of rights, used wherever a test is not about rights. The rights test passes shorter
// lists.
const std::vector<std::string> kCashRights = {"treasury.cash_accounts.view", "treasury.cash_accounts.create",
                                              "treasury.cash_accounts.update"};
// Lists are fetched from and new accounts posted to this path; an edit goes to the path with a
// slash and the account's id.
const QString kCashPath = QStringLiteral("/api/v2/cash-accounts");

class CashAccountsTest : public LedgerScreenTest {
protected:
    void SetUp() override {
        LedgerScreenTest::SetUp();
        // The expected texts are Arabic, so the language is set before any page is built.
        PictureLanguage::use(AppLanguage(AppLanguage::ar));
    }
    void TearDown() override {
        // The page goes before the base fixture is torn down, since it holds an API object built
        // on the fixture's connection.
        delete page;
        LedgerScreenTest::TearDown();
    }

    // Replaces the page with one for the given rights, size and scopes, and returns once its first
    // list has loaded. Pointers to an earlier page or its sheet are dead after this call.
    CashAccountsPage *showPage(const std::vector<std::string> &rights = kCashRights, QSize size = {900, 640}, UserScopes scopes = {}) {
        delete page;
        AppSession session = ledgerSession(rights);
        session.scopes = std::move(scopes);
        // Counted before the page exists, so that its own first request is the one waited for.
        const int before = asked("GET", kCashPath);
        page = new CashAccountsPage(std::make_shared<TreasuryApi>(v2), session);
        page->resize(size);
        page->show();
        // A locked page asks for no list, so waiting for one would only run into the time limit.
        if (!page->locked()) waitLoaded(before);
        return page;
    }
    // The count must be taken before the action that starts the load. Looking at loadingFirst
    // alone could succeed too early, before the new request has even gone out.
    void waitLoaded(int requestsBefore) {
        EXPECT_TRUE(pumpUntil([&] { return asked("GET", kCashPath) > requestsBefore && !page->list()->model()->loadingFirst(); }));
        settle();
    }
    QStringList names() const {
        QStringList out;
        for (const rest::CashAccount &account : page->accounts()) out << QString::fromStdString(account.name);
        return out;
    }
    QModelIndex rowIndex(int row) const { return page->list()->model()->index(row, 0); }
    // Gives -1 when no account has the name, so callers check the row before using it.
    int rowNamed(const char *name) const {
        return static_cast<int>(names().indexOf(QString::fromUtf8(name)));
    }
    // Empty also when nothing was asked yet, so it tells something only after a load has been
    // waited for.
    QString lastListQuery() const {
        const auto requests = api.requestsTo("GET", kCashPath);
        return requests.isEmpty() ? QString() : requests.back().query;
    }
    void tapRow(int row) {
        QListView *view = page->list()->list();
        // The item rectangles are in viewport coordinates, so the viewport and not the view gets
        // the click.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(rowIndex(row)).center());
    }
    // Taps the row and returns the sheet it opened. It uses EXPECT because ASSERT cannot stand in
    // a function that returns a value, so callers have to check the result for null themselves.
    CashAccountSheet *openRow(const char *name) {
        const int row = rowNamed(name);
        EXPECT_GE(row, 0) << name;
        tapRow(row);
        EXPECT_NE(page->sheet(), nullptr);
        return page->sheet();
    }
    static QLineEdit *edit(FormFields *fields, const char *key) { return qobject_cast<QLineEdit *>(fields->editor(key)); }
    // Replaces the field's text as a user would: select all, delete, type. An empty text just
    // leaves the field cleared.
    static void type(QLineEdit *field, const QString &text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        // The two encodings agree only for plain ASCII, which is sent key by key. Arabic text is
        // inserted in one go instead.
        if (text.toLatin1() == text.toUtf8()) QTest::keyClicks(field, text);
        else field->insert(text);
    }
    // Walks the box to the wanted type with the arrow keys. A failed ASSERT leaves only this
    // helper and not the calling test, which then goes on with the wrong type.
    static void chooseType(CashAccountSheet *sheet, const char *value) {
        auto *box = qobject_cast<QComboBox *>(sheet->fields()->editor("type"));
        ASSERT_NE(box, nullptr);
        const int target = box->findData(QString::fromLatin1(value));
        ASSERT_GE(target, 0) << value;
        box->setFocus();
        // The bound ends the loop if the box stops reacting; the check after it then reports the
        // failure.
        for (int step = 0; step < 10 && box->currentIndex() != target; ++step) {
            QTest::keyClick(box, box->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        }
        ASSERT_EQ(box->currentIndex(), target);
    }
    // Presses save and gives the body of the request it sent.
    Json saveAndGetBody(CashAccountSheet *sheet, const QByteArray &method, const QString &path) {
        // Only for saves that pass the sheet's own checks. If the sheet refuses to send, no
        // request is counted and the wait below fails.
        const int before = asked(method, path);
        // A successful save may delete the sheet while events are pumped, so it is watched through
        // a guarded pointer. A sheet that is gone counts as finished, just like one no longer
        // saving.
        QPointer<CashAccountSheet> shown = sheet;
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        EXPECT_TRUE(pumpUntil([&] { return asked(method, path) > before && (!shown || !shown->saving()); }));
        settle();
        const auto requests = api.requestsTo(method, path);
        // The last request is the one just sent. Text that cannot be parsed gives a discarded
        // value instead of an exception, so the comparison in the test fails normally.
        return requests.isEmpty() ? Json() : Json::parse(requests.back().body.toStdString(), nullptr, false);
    }
    // Looks the id up in the server's store by code, so tests need not fix the ids. An unknown
    // code gives 0.
    std::int64_t cashId(const char *code) const {
        for (const Json &account : store->collection("cash-accounts")) {
            if (asString(jsonField(account, "code")) == code) return asInt(jsonField(account, "id"));
        }
        return 0;
    }

    CashAccountsPage *page = nullptr;
    PictureLanguage language;
};

// Switches the inactive accounts on and off again, and checks each time both the query sent and
// the rows shown, so the filtering is seen to come from a new request.
TEST_F(CashAccountsTest, ListsTheActiveAccountsWithTheirLinesAndTheInactiveOnRequest) {
    showPage();
    EXPECT_FALSE(lastListQuery().contains(QStringLiteral("with_inactive")));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("الصندوق الرئيسي"), QStringLiteral("بنك فلسطين"), QStringLiteral("صندوق الدولار")}));
    // The line joins code, type, currency, bank name and default uses, and leaves out what an
    // account does not have. In the third account USD appears twice, first as its code and then as
    // its currency.
    EXPECT_EQ(rowIndex(0).data(ListRole::subtitle).toString(),
              QStringLiteral("CB1 · صندوق · ILS · افتراضي لـ: نقطة البيع، سندات القبض"));
    EXPECT_EQ(rowIndex(1).data(ListRole::subtitle).toString(), QStringLiteral("BK1 · بنك · ILS · بنك فلسطين · افتراضي لـ: الإيداعات"));
    EXPECT_EQ(rowIndex(2).data(ListRole::subtitle).toString(), QStringLiteral("USD · صندوق · USD"));
    EXPECT_FALSE(rowIndex(0).data(CashRole::bank).toBool());
    EXPECT_TRUE(rowIndex(1).data(CashRole::bank).toBool());
    EXPECT_FALSE(rowIndex(0).data(CashRole::inactive).toBool());
    EXPECT_EQ(page->inactiveToggle()->toolTip(), QStringLiteral("إظهار الموقوفة"));

    // Read anew before each click, since every toggle starts another load.
    int before = asked("GET", kCashPath);
    QTest::mouseClick(page->inactiveToggle(), Qt::LeftButton);
    waitLoaded(before);
    EXPECT_EQ(lastListQuery(), QStringLiteral("with_inactive=1"));
    EXPECT_EQ(page->inactiveToggle()->toolTip(), QStringLiteral("إخفاء الموقوفة"));
    ASSERT_EQ(names().size(), 4);
    // Found by name, so the test does not depend on where the server places the inactive account.
    const int old = rowNamed("صندوق قديم");
    ASSERT_GE(old, 0);
    EXPECT_TRUE(rowIndex(old).data(CashRole::inactive).toBool());
    EXPECT_FALSE(rowIndex(0).data(CashRole::inactive).toBool());

    before = asked("GET", kCashPath);
    QTest::mouseClick(page->inactiveToggle(), Qt::LeftButton);
    waitLoaded(before);
    EXPECT_FALSE(lastListQuery().contains(QStringLiteral("with_inactive")));
    EXPECT_EQ(names().size(), 3);
}

// Opens the page once for each scope. Ids in the scope that match no account are ignored, and the
// order of the ids has no effect on the order of the rows.
TEST_F(CashAccountsTest, TheUsersScopeNarrowsTheListAndAnEmptyScopeAllowsEveryAccount) {
    struct Case {
        const char *what;
        std::vector<std::int64_t> scope;
        QStringList shown;
    };
    const std::vector<Case> cases = {
        {"one account and an unknown id", {cashId("BK1"), 99999}, {QStringLiteral("بنك فلسطين")}},
        {"two accounts, listed in the server's order", {cashId("USD"), cashId("CB1")},
         {QStringLiteral("الصندوق الرئيسي"), QStringLiteral("صندوق الدولار")}},
        {"an empty scope", {}, {QStringLiteral("الصندوق الرئيسي"), QStringLiteral("بنك فلسطين"), QStringLiteral("صندوق الدولار")}},
    };
    for (const Case &c : cases) {
        UserScopes scopes;
        scopes.cashAccountIds = c.scope;
        showPage(kCashRights, {900, 640}, scopes);
        EXPECT_EQ(names(), c.shown) << c.what;
    }
}

// Goes from no view right to view only to view with update. Each showPage builds a new page, so
// the rights of one step do not carry over.
TEST_F(CashAccountsTest, RightsDecideTheLockTheNewButtonAndWhatATapDoes) {
    showPage({"treasury.cash_accounts.create"});
    EXPECT_TRUE(page->locked());
    auto *lock = page->findChild<EmptyView *>(QStringLiteral("pageLocked"));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->messageLabel()->text(), QStringLiteral("لا تملك صلاحية الصناديق"));
    // Must stay ahead of the next showPage, which does load the list and raises this count.
    EXPECT_EQ(asked("GET", kCashPath), 0);

    showPage({"treasury.cash_accounts.view"});
    EXPECT_EQ(page->createButton(), nullptr);
    EXPECT_FALSE(rowIndex(0).data(CashRole::editable).toBool());
    tapRow(0);
    settle();
    // The tap was given time to act through settle, so a sheet that opened late would be noticed
    // as well.
    EXPECT_EQ(page->sheet(), nullptr);

    showPage({"treasury.cash_accounts.view", "treasury.cash_accounts.update"});
    EXPECT_EQ(page->createButton(), nullptr);
    EXPECT_TRUE(rowIndex(0).data(CashRole::editable).toBool());
    CashAccountSheet *sheet = openRow("بنك فلسطين");
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->editing());
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("تعديل صندوق"));
    EXPECT_EQ(edit(sheet->fields(), "name")->text(), QStringLiteral("بنك فلسطين"));
    EXPECT_EQ(edit(sheet->fields(), "code")->text(), QStringLiteral("BK1"));
    // Visible because this account is a bank; for a new cash box the same fields are hidden.
    EXPECT_TRUE(sheet->bankFields()->isVisible());
    EXPECT_EQ(edit(sheet->bankFields(), "iban")->text(), QStringLiteral("PS92PALS000000000400123456702"));
}

TEST_F(CashAccountsTest, ANewAccountIsSentTrimmedWithItsCurrencyInCapitalsAndTheListReloads) {
    // Not named again, but it has to live for the whole test, as the new sheet is opened below
    // with Ctrl+N instead of the button.
    DeskShortcuts shortcuts;
    showPage();
    ASSERT_NE(page->createButton(), nullptr);
    QTest::keyClick(page->list()->list(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(pumpUntil([&] { return page->sheet() != nullptr; }));
    CashAccountSheet *sheet = page->sheet();
    EXPECT_FALSE(sheet->editing());
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("صندوق جديد"));
    EXPECT_EQ(edit(sheet->fields(), "currency")->text(), QStringLiteral("ILS"));
    EXPECT_EQ(sheet->entry().type, "cashbox");
    EXPECT_TRUE(sheet->activeSwitch()->isChecked());
    EXPECT_FALSE(sheet->bankFields()->isVisible());

    type(edit(sheet->fields(), "name"), QStringLiteral("  خزنة الفرع  "));
    // A code of blanks only is empty after trimming, and the body below then has no code key at
    // all.
    type(edit(sheet->fields(), "code"), QStringLiteral("   "));
    type(edit(sheet->fields(), "currency"), QStringLiteral("usd"));
    // Taken before saving, because the reload may already start while saveAndGetBody is still
    // pumping events.
    const int loads = asked("GET", kCashPath);
    const Json body = saveAndGetBody(sheet, "POST", kCashPath);
    // Compared as text, so the order of the keys counts along with their values.
    EXPECT_EQ(body.dump(), R"({"name":"خزنة الفرع","type":"cashbox","currency":"USD","is_default_for":[],"is_active":true})");
    ASSERT_TRUE(pumpUntil([&] { return page->sheet() == nullptr && asked("GET", kCashPath) > loads; }));
    // The wait above shows only that the reload was asked for; this one waits until the rows have
    // arrived.
    waitLoaded(loads);
    EXPECT_TRUE(names().contains(QStringLiteral("خزنة الفرع")));
    ASSERT_NE(Snackbar::showingOn(page), nullptr);
    EXPECT_EQ(Snackbar::showingOn(page)->message(), QStringLiteral("تم حفظ الصندوق"));
}

// Uses one sheet for all refusals, so every case also shows that the refusal of the case before it
// is gone once its field is right. At the end the same sheet still saves.
TEST_F(CashAccountsTest, TheNameAndTheCurrencyAreCheckedBeforeAnythingIsSent) {
    showPage();
    QTest::mouseClick(page->createButton(), Qt::LeftButton);
    CashAccountSheet *sheet = page->sheet();
    ASSERT_NE(sheet, nullptr);
    struct Case {
        const char *what;
        QString name;
        QString currency;
        QString nameRefusal;
        QString currencyRefusal;
    };
    const QString three = QStringLiteral("رمز العملة ثلاثة أحرف");
    // A blank followed by US has three characters but only two letters, so the length is judged on
    // the trimmed text.
    const std::vector<Case> cases = {
        {"a blank name", QStringLiteral("   "), QStringLiteral("ILS"), QStringLiteral("الاسم مطلوب"), {}},
        {"two letters", QStringLiteral("خزنة"), QStringLiteral("US"), {}, three},
        {"a blank before two letters", QStringLiteral("خزنة"), QStringLiteral(" US"), {}, three},
        {"no currency", QStringLiteral("خزنة"), QString(), {}, three},
    };
    for (const Case &c : cases) {
        type(edit(sheet->fields(), "name"), c.name);
        type(edit(sheet->fields(), "currency"), c.currency);
        // Clicked directly, since saveAndGetBody would wait for a request that must not come.
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        settle();
        EXPECT_EQ(sheet->fields()->refusal("name"), c.nameRefusal) << c.what;
        EXPECT_EQ(sheet->fields()->refusal("currency"), c.currencyRefusal) << c.what;
        EXPECT_EQ(asked("POST", kCashPath), 0) << c.what;
    }
    // The field takes three characters, blanks included.
    type(edit(sheet->fields(), "currency"), QStringLiteral("eurx"));
    EXPECT_EQ(edit(sheet->fields(), "currency")->text(), QStringLiteral("eur"));
    type(edit(sheet->fields(), "currency"), QStringLiteral(" eu"));
    EXPECT_EQ(edit(sheet->fields(), "currency")->text(), QStringLiteral(" eu"));
    type(edit(sheet->fields(), "currency"), QStringLiteral("eur"));
    const Json body = saveAndGetBody(sheet, "POST", kCashPath);
    EXPECT_EQ(asString(jsonField(body, "currency")), "EUR");
}

// Saves a bank twice: first as a bank, then turned into a cash box. The second half depends on the
// first, as it expects the account number saved there.
TEST_F(CashAccountsTest, ABankKeepsItsBankTextsAndAnotherTypeSendsNoneOfThem) {
    showPage();
    CashAccountSheet *sheet = openRow("بنك فلسطين");
    ASSERT_NE(sheet, nullptr);
    type(edit(sheet->bankFields(), "account_number"), QStringLiteral(" 400123 "));
    const QString path = kCashPath + QStringLiteral("/%1").arg(cashId("BK1"));
    Json body = saveAndGetBody(sheet, "PUT", path);
    // The blanks typed around the account number are gone, and the texts that were not touched are
    // sent along unchanged.
    EXPECT_EQ(body.dump(), R"({"code":"BK1","name":"بنك فلسطين","type":"bank","currency":"ILS","bank_name":"بنك فلسطين",)"
                           R"("iban":"PS92PALS000000000400123456702","account_number":"400123","is_default_for":["deposits"],"is_active":true})");
    // The list must have reloaded before the row is opened again, or the sheet could start from
    // the old account number.
    ASSERT_TRUE(pumpUntil([&] { return page->sheet() == nullptr && !page->list()->model()->loadingFirst(); }));
    settle();

    // The bank becomes a cash box: its bank texts go from the sheet, are not sent, and the
    // account keeps none.
    sheet = openRow("بنك فلسطين");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(edit(sheet->bankFields(), "account_number")->text(), QStringLiteral("400123"));
    chooseType(sheet, "cashbox");
    EXPECT_FALSE(sheet->bankFields()->isVisible());
    chooseType(sheet, "bank");
    EXPECT_TRUE(sheet->bankFields()->isVisible());
    // Coming back to bank shows empty fields, so the change of type clears the texts and does not
    // merely hide them.
    EXPECT_EQ(edit(sheet->bankFields(), "bank_name")->text(), QString());
    EXPECT_EQ(edit(sheet->bankFields(), "iban")->text(), QString());
    // Typed to show that a text entered just before the type changes again is not sent either.
    type(edit(sheet->bankFields(), "iban"), QStringLiteral("PS00TYPED"));
    chooseType(sheet, "cashbox");
    body = saveAndGetBody(sheet, "PUT", path);
    // The default uses belong to the account and not to the bank, so deposits survives the change
    // of type.
    EXPECT_EQ(body.dump(), R"({"code":"BK1","name":"بنك فلسطين","type":"cashbox","currency":"ILS","is_default_for":["deposits"],"is_active":true})");
    const Json *stored = store->find("cash-accounts", cashId("BK1"));
    ASSERT_NE(stored, nullptr);
    // The body does not mention these keys, so the stored account is looked at directly to see
    // that its former bank texts are gone.
    for (const char *key : {"bank_name", "iban", "account_number"}) EXPECT_TRUE(jsonField(*stored, key).is_null()) << key;
    ASSERT_TRUE(pumpUntil([&] { return page->sheet() == nullptr && !page->list()->model()->loadingFirst(); }));
    settle();
    EXPECT_FALSE(rowIndex(rowNamed("بنك فلسطين")).data(CashRole::bank).toBool());
}

// Uses an account whose type and one of whose default uses are unknown to the screen. Both are
// shown as their raw values and have to come through an edit unharmed.
TEST_F(CashAccountsTest, TheChipsFollowTheChoiceAndValuesOutsideTheTablesAreKept) {
    // Added before the page is shown, so the first load already contains it.
    store->add("cash-accounts", Json{{"code", "VIP"}, {"name", "صندوق كبار الزبائن"}, {"type", "cash"}, {"currency", "ILS"},
                                     {"is_default_for", Json::array({"pos", "vip_lane"})}, {"is_active", true}});
    showPage();
    const int row = rowNamed("صندوق كبار الزبائن");
    ASSERT_GE(row, 0);
    EXPECT_EQ(rowIndex(row).data(ListRole::subtitle).toString(), QStringLiteral("VIP · cash · ILS · افتراضي لـ: نقطة البيع، vip_lane"));

    CashAccountSheet *sheet = openRow("صندوق كبار الزبائن");
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->defaultFor()->chip("pos")->selected());
    EXPECT_FALSE(sheet->defaultFor()->chip("card")->selected());
    // No chip exists for the unknown value, so it cannot be switched off here; it is only carried
    // along.
    EXPECT_EQ(sheet->defaultFor()->chip("vip_lane"), nullptr);
    // The list starts as pos, vip_lane. Choosing card appends it, the tap on pos removes that one,
    // and receipts goes to the end, which leaves vip_lane, card, receipts.
    QTest::mouseClick(sheet->defaultFor()->chip("card"), Qt::LeftButton);
    QTest::mouseClick(sheet->defaultFor()->chip("pos"), Qt::LeftButton);
    QTest::mouseClick(sheet->defaultFor()->chip("receipts"), Qt::LeftButton);
    EXPECT_FALSE(sheet->defaultFor()->chip("pos")->selected());
    EXPECT_TRUE(sheet->defaultFor()->chip("card")->selected());
    sheet->activeSwitch()->setFocus();
    QTest::keyClick(sheet->activeSwitch(), Qt::Key_Space);
    const Json body = saveAndGetBody(sheet, "PUT", kCashPath + QStringLiteral("/%1").arg(cashId("VIP")));
    // The type the table does not know is kept as it was.
    EXPECT_EQ(body.dump(), R"({"code":"VIP","name":"صندوق كبار الزبائن","type":"cash","currency":"ILS",)"
                           R"("is_default_for":["vip_lane","card","receipts"],"is_active":false})");
}

// Saves three times from one sheet: a code already in use, a server failure, and the retry that
// succeeds. The texts typed must outlast both failures.
TEST_F(CashAccountsTest, AFailedSaveKeepsTheSheetWithWhatWasTypedAndTheServersFieldErrors) {
    showPage();
    QTest::mouseClick(page->createButton(), Qt::LeftButton);
    // Guarded, so that the checks after each failed save can tell whether the sheet was deleted.
    QPointer<CashAccountSheet> sheet = page->sheet();
    ASSERT_NE(sheet, nullptr);
    type(edit(sheet->fields(), "name"), QStringLiteral("صندوق ثان"));
    type(edit(sheet->fields(), "code"), QStringLiteral("CB1"));

    // A 422 with field errors: the message under the code, and no snackbar.
    saveAndGetBody(sheet, "POST", kCashPath);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->fields()->refusal("code"), QStringLiteral("الرمز مستخدم لصندوق آخر"));
    EXPECT_EQ(Snackbar::showingOn(sheet), nullptr);
    // Looked for on the page as well, since a message shown behind the sheet would be just as
    // wrong.
    EXPECT_EQ(Snackbar::showingOn(page), nullptr);
    EXPECT_EQ(edit(sheet->fields(), "name")->text(), QStringLiteral("صندوق ثان"));

    // A server failure: its message in a snackbar, and the retry goes with the same key.
    type(edit(sheet->fields(), "code"), QStringLiteral("CB2"));
    // One reply is queued and the next POST uses it up, so the retry after it is answered by the
    // store again.
    api.enqueue("POST", kCashPath, StandInReply::error(503, QStringLiteral("ERR_BUSY"), QStringLiteral("الخادم مشغول")));
    saveAndGetBody(sheet, "POST", kCashPath);
    ASSERT_TRUE(sheet);
    // The refusal of the earlier code must not linger once another code has been sent.
    EXPECT_TRUE(sheet->fields()->refusal("code").isEmpty());
    ASSERT_NE(Snackbar::showingOn(sheet), nullptr);
    EXPECT_EQ(Snackbar::showingOn(sheet)->kind(), SnackKind::error);
    EXPECT_FALSE(Snackbar::showingOn(sheet)->message().isEmpty());
    EXPECT_EQ(edit(sheet->fields(), "code")->text(), QStringLiteral("CB2"));
    saveAndGetBody(sheet, "POST", kCashPath);
    const auto posts = api.requestsTo("POST", kCashPath);
    ASSERT_EQ(posts.size(), 3);
    // The first save and the second differ in their code and carry different keys. Between the
    // second and the third nothing was changed, so the key stays and the server can recognise a
    // repeat.
    EXPECT_NE(posts[0].header("Idempotency-Key"), posts[1].header("Idempotency-Key"));
    EXPECT_EQ(posts[1].header("Idempotency-Key"), posts[2].header("Idempotency-Key"));
    ASSERT_TRUE(pumpUntil([&] { return page->sheet() == nullptr; }));
    // Adds one for each stored account with this code, so a doubled creation would show up as 2.
    int made = 0;
    for (const Json &account : store->collection("cash-accounts")) made += asString(jsonField(account, "code")) == "CB2";
    EXPECT_EQ(made, 1);
}

// Closes an edited sheet by its button and a new one by Escape. Neither way may send a change or
// reload the list.
TEST_F(CashAccountsTest, ASheetClosedWithoutSavingLeavesTheListAsItWas) {
    showPage();
    const int loads = asked("GET", kCashPath);
    CashAccountSheet *sheet = openRow("الصندوق الرئيسي");
    ASSERT_NE(sheet, nullptr);
    type(edit(sheet->fields(), "name"), QStringLiteral("اسم لم يحفظ"));
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return page->sheet() == nullptr; }));

    QTest::mouseClick(page->createButton(), Qt::LeftButton);
    ASSERT_NE(page->sheet(), nullptr);
    QTest::keyClick(page->sheet(), Qt::Key_Escape);
    ASSERT_TRUE(pumpUntil([&] { return page->sheet() == nullptr; }));
    // Gives a reload that should not happen the time to be asked for, before the count is
    // compared.
    settle();
    EXPECT_EQ(asked("GET", kCashPath), loads);
    EXPECT_EQ(api.requestsTo("PUT", kCashPath + QStringLiteral("/%1").arg(cashId("CB1"))).size(), 0);
    EXPECT_EQ(names().front(), QStringLiteral("الصندوق الرئيسي"));
}

// The failed load also ends loadingFirst, so showPage returns normally and the error view can be
// inspected.
TEST_F(CashAccountsTest, AFailedLoadShowsTheErrorAndItsRetryLoadsAgain) {
    store->refuseLists = "الخدمة متوقفة";
    showPage();
    EXPECT_EQ(page->list()->errorView()->messageLabel()->text(), QStringLiteral("الخدمة متوقفة"));
    // Lifted before the retry is clicked, or the second load would be refused like the first.
    store->refuseLists.reset();
    const int before = asked("GET", kCashPath);
    QTest::mouseClick(page->list()->errorView()->retryButton(), Qt::LeftButton);
    waitLoaded(before);
    EXPECT_EQ(names().size(), 3);
}

// Builds the page the way the app reaches it, from path to screen to builder, instead of through
// showPage. The registry has to outlive the builder pointer taken from it.
TEST_F(CashAccountsTest, TheBackOfficeRouteOpensTheScreen) {
    PageRegistry registry;
    features::accounting::registerPages(registry);
    const ErpRoute route = matchErpRoute(registry.backOffice(), "/erp/accounting/cashboxes");
    const PageBuilder *build = registry.backOfficePage(route.screen);
    ASSERT_NE(build, nullptr);
    PageContext context;
    context.session = ledgerSession(kCashRights);
    context.api = v2;
    delete page;
    // Kept in the fixture's member, so the helpers work on it and TearDown deletes it. Any other
    // page type gives null and stops the test at the next line.
    page = qobject_cast<CashAccountsPage *>((*build)(context));
    ASSERT_NE(page, nullptr);
    page->show();
    // Nothing has been asked in this test before, so the first request is enough.
    waitLoaded(0);
    EXPECT_EQ(names().size(), 3);
}

// Two languages, two themes and two shapes make eight rounds with three pictures each: the list,
// the sheet of a bank and the sheet of a new account. Readability of the texts is checked on the
// wide list and the wide bank sheet.
TEST_F(CashAccountsTest, PicturesWideAndNarrowInBothLanguagesAndThemes) {
    const QString folder = pictureFolder("cashboxes");
    for (const AppLanguage lang : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        for (const bool dark : {false, true}) {
            // Set before showPage, so that the page is built in this language and theme.
            PictureLanguage::use(lang, dark);
            for (const auto &[size, shape] : {std::pair{QSize(1100, 700), QStringLiteral("wide")},
                                              std::pair{QSize(420, 800), QStringLiteral("narrow")}}) {
                // Shared by the three pictures of a round; shape, language and theme together keep
                // the rounds from overwriting each other.
                const QString tail = QStringLiteral("%1-%2-%3.png").arg(shape, lang.code(), PictureLanguage::themeName(dark));
                showPage(kCashRights, size);
                // showPage has already loaded the active accounts, so the count is taken again for
                // the load that the next line starts.
                const int before = asked("GET", kCashPath);
                page->setShowsInactive(true);
                waitLoaded(before);
                EXPECT_TRUE(page->grab().save(folder + QStringLiteral("/list-") + tail));
                if (shape == QStringLiteral("wide")) { EXPECT_EQ(unreadableTexts(page), std::vector<std::string>{}); }
                // Account names are data and stay Arabic in the English round too, so the same
                // name finds the row.
                CashAccountSheet *sheet = openRow("بنك فلسطين");
                ASSERT_NE(sheet, nullptr);
                settle();
                EXPECT_TRUE(sheet->grab().save(folder + QStringLiteral("/sheet-bank-") + tail));
                if (shape == QStringLiteral("wide")) { EXPECT_EQ(unreadableTexts(sheet), std::vector<std::string>{}); }
                QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
                // The bank sheet must be gone first, or the sheet read after the next click could
                // still be the old one.
                ASSERT_TRUE(pumpUntil([&] { return page->sheet() == nullptr; }));
                QTest::mouseClick(page->createButton(), Qt::LeftButton);
                sheet = page->sheet();
                ASSERT_NE(sheet, nullptr);
                // Puts one selected chip among the unselected ones, so the picture shows both
                // states.
                QTest::mouseClick(sheet->defaultFor()->chip("receipts"), Qt::LeftButton);
                settle();
                EXPECT_TRUE(sheet->grab().save(folder + QStringLiteral("/sheet-new-") + tail));
                QTest::keyClick(sheet, Qt::Key_Escape);
                // Leaves no sheet open when the next round deletes this page.
                ASSERT_TRUE(pumpUntil([&] { return page->sheet() == nullptr; }));
            }
        }
    }
}

}  // namespace

}  // namespace kelu

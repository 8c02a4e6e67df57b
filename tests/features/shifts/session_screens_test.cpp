// The back office's POS session screens against the tenant stand-in: what a list row and the
// cash card show of a session (over/short compared with exactly 0), the list's filter and
// rights, the open-session dialog's choices and checks, and the detail with its close; pictures
// of the list and the detail, where every text reads in both themes.
#include "support/idempotency_key_of.h"
#include "support/pump_until.h"
#include "support/tenant_fixture.h"
#include "support/tenant_routes_sessions.h"
#include "support/text_contrast.h"
#include "../../presentation/kit/picture_language.h"
#include "../../presentation/kit/shown_top_level.h"

#include "base/money/money_format.h"
#include "core/i18n/app_language.h"
#include "core/l10n/text_table.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_theme.h"
#include "data/api/inventory/inventory_api.h"
#include "data/api/sales/sales_api.h"
#include "data/api/treasury/treasury_api.h"
#include "data/v2/v2_api.h"
#include "features/shifts/open_session_dialog.h"
#include "features/shifts/session_figures.h"
#include "features/shifts/session_texts.h"
#include "features/shifts/shift_detail_page.h"
#include "features/shifts/shifts_list_page.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/paged_list_model.h"
#include "presentation/kit/paged_list_view.h"
#include "presentation/kit/snackbar.h"
#include "presentation/navigation/desk_commands.h"

#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

namespace kelu {

namespace {

// Builds one session record as the server would send it. The defaults hold no counted cash,
// difference, closing time, cashier or device, so a case that needs one passes it in extra.
Json session(std::int64_t id, const char *status, double expected, Json extra = Json::object()) {
    Json out = {{"id", id},          {"status", status},           {"opened_at", "2026-03-04T08:00:00"},
                {"opening_float", 100}, {"expected_cash", expected}, {"invoices_count", 5},
                {"sales_total", 250}};
    // Written after the defaults, so extra replaces a default of the same name as well as adding
    // new ones: {"invoices_count", 130} turns the 5 into 130.
    for (const auto &[key, value] : extra.items()) out[key] = value;
    return out;
}

// A right that is not listed is absent from the map rather than stored as false. AppSession{} is
// therefore the form these cases use for a person with no rights at all.
AppSession withRights(std::vector<std::string> rights) {
    AppSession out;
    for (const std::string &right : rights) out.permissions[right] = true;
    return out;
}

class SessionScreensTest : public TenantFixture {
protected:
    void SetUp() override {
        TenantFixture::SetUp();
        // The texts these cases read are the Arabic ones, whatever an earlier case left.
        TextTable::use(AppLanguage::ar);
        tenant = std::make_shared<SessionsTenant>();
        // The tenant is shared with the routes, so what a case assigns to its fields later still
        // decides the answers.
        installSessionRoutes(api, tenant);
        v2 = std::make_shared<V2Api>(client, api.baseUrl());
        apis = {std::make_shared<SalesApi>(v2), std::make_shared<TreasuryApi>(v2), std::make_shared<InventoryApi>(v2)};
        // The shekel sign closes each formatted amount expected below, as in "120.00 ₪", so the
        // symbol has to be set before any text is read.
        MoneyFormat::setCurrencySymbol("\u20AA");
    }
    void TearDown() override {
        // A case that stops at a failed ASSERT can leave a dialog open. It is rejected here,
        // before the pages go, so it does not stay on screen for the next case.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible()) dialog->reject();
        }
        // Both pointers are null when the case never showed that page, or deleted it and reset the
        // pointer; deleting null does nothing. The pages go before the base fixture takes down
        // what they talk to.
        delete list;
        delete detail;
        TenantFixture::TearDown();
    }

    // Returns at once, without waiting for the first load, because a locked page has no rows to
    // wait for. Cases that expect rows wait on rowsShown() themselves. The navigation callback
    // only records the route, so no other page is opened.
    ShiftsListPage *showList(AppSession rights) {
        list = new ShiftsListPage(rights, apis, [this](const std::string &route) { routes.push_back(route); });
        list->resize(900, 700);
        list->show();
        return list;
    }
    // Unlike showList(), this waits until the page has left its loading state, so the caller can
    // read the content directly. The state may equally be an error, which the caller has to check.
    erp::ShiftDetailPage *showDetail(std::int64_t id, AppSession rights) {
        detail = new erp::ShiftDetailPage(rights, apis.sales, id, [this](const std::string &route) { routes.push_back(route); });
        detail->resize(900, 1100);
        detail->show();
        EXPECT_TRUE(pumpUntil([&] { return detail->state() != Page::State::loading; }));
        return detail;
    }
    // True once the list shows rows and its first page is no longer being loaded. The null checks
    // come first because the pointer is reset between pages and a locked page has no list view.
    bool rowsShown() const {
        return list && list->list() && list->list()->model()->shows() == PagedListModel::Shows::rows &&
               !list->list()->model()->loadingFirst();
    }
    // QUrlQuery gives an empty string both for an absent item and for one with an empty value.
    // Cases that need "no status was sent" therefore ask hasStatus() instead.
    static QString statusOf(const QString &query) { return QUrlQuery(query).queryItemValue(QStringLiteral("status")); }
    static bool hasStatus(const QString &query) { return QUrlQuery(query).hasQueryItem(QStringLiteral("status")); }

    std::shared_ptr<SessionsTenant> tenant;
    std::shared_ptr<V2Api> v2;
    OpenSessionApis apis;
    // Routes the pages asked to open, oldest first.
    std::vector<std::string> routes;
    // Owned by the fixture through a plain pointer. A case that deletes the page early must also
    // reset the pointer to null, or TearDown() would delete it a second time. The same holds for
    // the detail below.
    ShiftsListPage *list = nullptr;
    erp::ShiftDetailPage *detail = nullptr;
};

}  // namespace

// A list row takes its cash from the expected amount while the session is open and from the count
// once it is closed, falling back to the expected amount when there is no count. The over/short
// comes from the record's difference alone and is left out when that is 0.
TEST_F(SessionScreensTest, WhatARowShowsOfASession) {
    const QString red = AppColor::error.name();
    const QString green = AppColor::success.name();
    // An empty caption, word or amount is compared as such, while an empty colour means the colour
    // is not checked at all.
    struct Case {
        const char *name;
        Json row;
        QString cash;
        QString caption;
        QString overShort;  // empty: none shown
        QString word;
        QString colour;
        QString chip;
    };
    const QString expectedHere = QStringLiteral("المتوقّع في الدرج");
    const QString counted = QStringLiteral("المعدود");
    // The suspended row shows that anything other than "open" is treated as closed: 52 counted, a
    // difference of 2, so a green surplus. The last row was counted at 90 against 100 expected,
    // yet shows no shortage, because the list does not work out a difference the record lacks.
    const std::vector<Case> cases = {
        {"open, even with a difference", session(1, "open", 120, {{"difference", 5}, {"counted_cash", 125}}),
         QStringLiteral("120.00 ₪"), expectedHere, {}, {}, {}, QStringLiteral("مفتوحة")},
        {"closed short", session(2, "closed", 100, {{"counted_cash", 97}, {"difference", -3}}), QStringLiteral("97.00 ₪"), counted,
         QStringLiteral("-3.00 ₪"), QStringLiteral("عجز"), red, QStringLiteral("مغلقة")},
        {"closed matched", session(3, "closed", 100, {{"counted_cash", 100}, {"difference", 0}}), QStringLiteral("100.00 ₪"),
         counted, {}, {}, {}, QStringLiteral("مغلقة")},
        {"closed without a count", session(4, "closed", 80), QStringLiteral("80.00 ₪"), counted, {}, {}, {},
         QStringLiteral("مغلقة")},
        {"another status is closed", session(5, "suspended", 50, {{"counted_cash", 52}, {"difference", 2}}),
         QStringLiteral("52.00 ₪"), counted, QStringLiteral("2.00 ₪"), QStringLiteral("زيادة"), green, QStringLiteral("مغلقة")},
        {"a missing difference counts 0", session(6, "closed", 100, {{"counted_cash", 90}}), QStringLiteral("90.00 ₪"), counted,
         {}, {}, {}, QStringLiteral("مغلقة")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const rest::PosSessionRow row = rest::PosSessionRow::fromJson(c.row);
        EXPECT_EQ(sessionRowData(row, SessionRowRole::cash).toString(), c.cash);
        EXPECT_EQ(sessionRowData(row, SessionRowRole::cashCaption).toString(), c.caption);
        EXPECT_EQ(sessionRowData(row, SessionRowRole::overShort).toString(), c.overShort);
        EXPECT_EQ(sessionRowData(row, SessionRowRole::overShortWord).toString(), c.word);
        // Rows without an over/short have no colour to compare, so only the short and the surplus
        // rows reach this check.
        if (!c.colour.isEmpty()) { EXPECT_EQ(sessionRowData(row, SessionRowRole::overShortColour).value<QColor>().name(), c.colour); }
        EXPECT_EQ(sessionRowData(row, SessionRowRole::status).toString(), c.chip);
    }
    // The cashier's number joins the title only when the record has one, and a session without a
    // closing time gives an empty text rather than a placeholder.
    const rest::PosSessionRow withCashier = rest::PosSessionRow::fromJson(session(12, "open", 0, {{"cashier_id", 7}}));
    EXPECT_EQ(sessionRowData(withCashier, SessionRowRole::title).toString(), QStringLiteral("وردية #12 · كاشير 7"));
    EXPECT_EQ(sessionRowData(withCashier, SessionRowRole::closed).toString(), QString());
}

// The detail differs from the list row: without a recorded difference it works one out, here 90
// counted - 100 expected = -10. A recorded difference wins over that sum, so the second record
// gives -3. No count, or a session still open, gives no value, which is distinct from a matched 0.
TEST_F(SessionScreensTest, TheCashCardsOverShort) {
    const std::vector<std::pair<Json, std::optional<double>>> cases = {
        {session(1, "closed", 100, {{"counted_cash", 90}}), -10.0},
        {session(2, "closed", 100, {{"counted_cash", 90}, {"difference", -3}}), -3.0},
        {session(3, "closed", 100, {{"counted_cash", 100}}), 0.0},
        {session(4, "closed", 100), std::nullopt},
        {session(5, "open", 100, {{"difference", 4}}), std::nullopt},
    };
    for (const auto &[json, overShort] : cases) {
        SCOPED_TRACE(json.dump());
        EXPECT_EQ(sessionDetailOverShort(rest::PosSessionRow::fromJson(json)), overShort);
    }
    // Zero takes the success colour, and one hundredth below it already takes the error colour, so
    // there is no tolerance around 0.
    EXPECT_EQ(overShortTextColour(0).name(), AppColor::success.name());
    EXPECT_EQ(overShortTextColour(-0.01).name(), AppColor::error.name());
}

// The colour is looked up in the palette of the active theme, so each amount is checked under both
// the light and the dark one.
TEST_F(SessionScreensTest, TheOverShortIsBoldInTheColourOfItsSignAndLargerOnTheDetail) {
    struct Case {
        double amount;
        bool large;
        // A pointer to a palette member instead of a colour, so that one case can be read from
        // either palette by palette.*c.colour.
        QColor AppPalette::*colour;
        double points;
    };
    const Case cases[] = {
        {0, true, &AppPalette::success, 16},
        {-0.01, true, &AppPalette::error, 16},
        {2.5, false, &AppPalette::success, 14},
    };
    for (const bool dark : {false, true}) {
        const AppTheme theme = dark ? AppTheme::dark(AppLanguage::en) : AppTheme::light(AppLanguage::en);
        // The theme has to be applied before the label is made and polished, since the label takes
        // its colour from the theme in force.
        theme.applyTo(*qApp);
        const AppPalette &palette = dark ? AppPalette::dark : AppPalette::light;
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.amount << (c.large ? " large" : "") << (dark ? " dark" : " light"));
            std::unique_ptr<QLabel> label(overShortText(c.amount, c.large));
            // The label is never shown, and Qt applies a style sheet's font and colours only when
            // a widget is polished. Without this call the checks could read the plain defaults.
            label->ensurePolished();
            EXPECT_EQ(label->palette().color(QPalette::WindowText), palette.*c.colour);
            EXPECT_EQ(label->font().pointSizeF(), c.points);
            EXPECT_EQ(label->font().weight(), QFont::Bold);
        }
    }
    // The style sheet belongs to the application, not to the label, and would otherwise stay in
    // force for the cases that follow.
    qApp->setStyleSheet(QString());
}

// Walks one list through its filter and back, opens a row, then shows the page again for a person
// without the view right.
TEST_F(SessionScreensTest, TheListFollowsItsFilterAndTheRights) {
    tenant->sessions = Json::array({session(3, "open", 120), session(2, "closed", 100, {{"counted_cash", 97}, {"difference", -3}}),
                                    session(1, "closed", 50)});
    showList(withRights({"sales.sessions.view"}));
    ASSERT_FALSE(list->locked());
    ASSERT_TRUE(pumpUntil([&] { return rowsShown(); }));
    EXPECT_EQ(list->list()->model()->dataRows(), 3);
    // Guards the back() calls below, which are undefined on an empty vector.
    ASSERT_FALSE(tenant->listQueries.empty());
    EXPECT_FALSE(hasStatus(tenant->listQueries.back()));
    EXPECT_EQ(QUrlQuery(tenant->listQueries.back()).queryItemValue(QStringLiteral("per_page")), QStringLiteral("25"));
    EXPECT_EQ(list->createButton(), nullptr);
    // Ctrl+N finds nothing to do here.
    DeskCommands::invoke(DeskCommand::newItem);
    // Gives a dialog that would open through the event loop its chance to appear; without it the
    // check for no dialog could pass too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(shownTopLevel<OpenSessionDialog>(), nullptr);

    // Button 2 asks for closed sessions and button 0 for all of them, the latter by leaving the
    // status out of the query.
    list->filters()->button(2)->click();
    // Waiting for rows alone could succeed on those of the earlier load, so the wait also needs
    // the latest query to carry the new status.
    ASSERT_TRUE(pumpUntil([&] { return rowsShown() && statusOf(tenant->listQueries.back()) == QLatin1String("closed"); }));
    EXPECT_EQ(list->list()->model()->dataRows(), 2);
    list->filters()->button(0)->click();
    ASSERT_TRUE(pumpUntil([&] { return rowsShown() && list->list()->model()->dataRows() == 3; }));
    EXPECT_FALSE(hasStatus(tenant->listQueries.back()));

    // A row opens its session's route.
    QListView *view = list->list()->list();
    // Index 1 is the second row, session 2 in the order 3, 2, 1 that the tenant holds, hence the
    // route ending in 2.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
    ASSERT_TRUE(pumpUntil([&] { return !routes.empty(); }));
    EXPECT_EQ(routes.back(), "/erp/shifts/2");
    // The pointer is reset along with the delete, because showList() overwrites it without
    // deleting what it pointed to.
    delete list;
    list = nullptr;

    // With no rights the page is locked from the start and builds no list view, so there are no
    // rows to wait for.
    showList(AppSession{});
    EXPECT_TRUE(list->locked());
    EXPECT_EQ(list->list(), nullptr);
    EXPECT_NE(list->findChild<QWidget *>(QStringLiteral("pageLocked")), nullptr);
}

// Both ways in, the shortcut and the button, lead to the same dialog. Only a session that was
// really opened makes the list load again.
TEST_F(SessionScreensTest, WithTheUpdateRightCtrlNOpensASessionAndTheListLoadsAgain) {
    tenant->sessions = Json::array({session(3, "closed", 120)});
    showList(withRights({"sales.sessions.view", "sales.sessions.update"}));
    ASSERT_TRUE(pumpUntil([&] { return rowsShown(); }));
    ASSERT_NE(list->createButton(), nullptr);
    // The number of list requests so far is the baseline: it must stay equal after a cancelled
    // dialog and grow after a confirmed one.
    const std::size_t loads = tenant->listQueries.size();

    DeskCommands::invoke(DeskCommand::newItem);
    OpenSessionDialog *dialog = nullptr;
    // The lambda stores the dialog as it looks for it, so the pointer is set once the wait
    // succeeds. The wait also covers the dialog's own loading, before which its form is not ready
    // to be used.
    ASSERT_TRUE(pumpUntil([&] { return (dialog = shownTopLevel<OpenSessionDialog>()) != nullptr && !dialog->loading(); }));
    // Called off: nothing is sent and the list stays as it was.
    dialog->reject();
    ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<OpenSessionDialog>() == nullptr; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(tenant->listQueries.size(), loads);

    QTest::mouseClick(list->createButton(), Qt::LeftButton);
    // The pointer is looked up anew, since the first dialog is no longer shown and must not be
    // used again.
    ASSERT_TRUE(pumpUntil([&] { return (dialog = shownTopLevel<OpenSessionDialog>()) != nullptr && !dialog->loading(); }));
    dialog->floatField()->setText(QStringLiteral("50"));
    dialog->submit();
    // The query count grows when the request arrives, before its answer is displayed, so the wait
    // needs both the new request and the finished rows.
    ASSERT_TRUE(pumpUntil([&] { return tenant->listQueries.size() > loads && rowsShown(); }));
    ASSERT_EQ(tenant->openBodies.size(), 1u);
    EXPECT_EQ(tenant->openBodies[0]["opening_float"], 50.0);
}

// Goes through two dialogs: one with lookups, scopes and float checks, then one whose lookups fail
// and whose request the server refuses.
TEST_F(SessionScreensTest, TheOpenDialogOffersWhatTheScopesAllowAndChecksTheFloat) {
    tenant->cashAccounts = Json::array({Json{{"id", 1}, {"name", "Front box"}, {"type", "cashbox"}, {"is_default_for", {"pos"}}},
                                        Json{{"id", 2}, {"name", "Back box"}, {"type", "cashbox"}},
                                        Json{{"id", 3}, {"name", "Bank"}, {"type", "bank"}}});
    tenant->warehouses = Json::array({Json{{"id", 10}, {"name", "Shop"}, {"is_default", true}},
                                      Json{{"id", 11}, {"name", "Old"}, {"is_active", false}},
                                      Json{{"id", 12}, {"name", "Far"}}});
    // These scopes leave out account 2 and warehouse 12, while the bank account and the inactive
    // warehouse stay within them, so the scopes are not the only thing the choices depend on.
    UserScopes scopes;
    scopes.cashAccountIds = {1, 3};
    scopes.warehouseIds = {10, 11};
    auto *dialog = new OpenSessionDialog(nullptr, apis, scopes);
    dialog->show();
    // The wait only succeeds on a signal emitted while it runs, so the spy is attached before
    // control returns to the event loop, where the lookups are answered.
    QSignalSpy ready(dialog, &OpenSessionDialog::ready);
    ASSERT_TRUE(ready.wait(60000));
    ASSERT_NE(dialog->accountBox(), nullptr);
    ASSERT_NE(dialog->warehouseBox(), nullptr);
    EXPECT_EQ(dialog->accountBox()->count(), 2);
    EXPECT_EQ(dialog->accountBox()->currentText(), QStringLiteral("Front box"));
    EXPECT_EQ(dialog->warehouseBox()->count(), 2);
    EXPECT_EQ(dialog->warehouseBox()->currentText(), QStringLiteral("Shop"));

    // Setting the text directly bypasses any input validator on the field, so these values reach
    // the check at submit. Two decimal points, a lone point and an empty text are all refused.
    for (const QString &text : {QStringLiteral("1.2.3"), QStringLiteral("."), QString()}) {
        SCOPED_TRACE(text.toStdString());
        dialog->floatField()->setText(text);
        dialog->submit();
        // Read straight after submit(), with no events processed in between: the refusal happens
        // within the call itself.
        EXPECT_FALSE(dialog->busy());
        ASSERT_NE(Snackbar::showingOn(dialog), nullptr);
        EXPECT_EQ(Snackbar::showingOn(dialog)->message(), QStringLiteral("أدخل رصيداً افتتاحياً صالحاً"));
    }
    EXPECT_TRUE(tenant->openBodies.empty());

    // Zero is a valid opening float, unlike an empty field.
    dialog->floatField()->setText(QStringLiteral("0"));
    dialog->submit();
    ASSERT_TRUE(pumpUntil([&] { return dialog->result() == QDialog::Accepted; }));
    ASSERT_EQ(tenant->openBodies.size(), 1u);
    // Nothing was picked by hand, so the ids are the preselected ones: the cash box marked as
    // default for "pos" and the warehouse marked as default.
    EXPECT_EQ(tenant->openBodies[0], Json::parse(R"({"warehouse_id": 10, "cash_account_id": 1, "opening_float": 0.0})"));
    // The dialog was made without a parent and the fixture keeps no pointer to it, so the case
    // deletes it.
    delete dialog;

    // No account for "pos" and failing lookups: the defaults, and the request carries no ids.
    tenant->lookupsFail = true;
    dialog = new OpenSessionDialog(nullptr, apis, std::nullopt);
    dialog->show();
    QSignalSpy again(dialog, &OpenSessionDialog::ready);
    ASSERT_TRUE(again.wait(60000));
    EXPECT_EQ(dialog->accountBox(), nullptr);
    EXPECT_EQ(dialog->warehouseBox(), nullptr);
    tenant->openVerdict = [](const Json &) -> std::optional<StandInReply> {
        return StandInReply::error(422, QStringLiteral("ERR_TEST_REFUSAL"), QStringLiteral("توجد وردية مفتوحة"));
    };
    QSignalSpy failed(dialog, &OpenSessionDialog::failed);
    // The float field was not touched in this dialog, and the request below carries 0.0, so an
    // unedited field counts as zero rather than as an empty, refused one.
    dialog->submit();
    ASSERT_TRUE(failed.wait(60000));
    EXPECT_EQ(Snackbar::showingOn(dialog)->message(), QStringLiteral("توجد وردية مفتوحة"));
    // The tenant records a body even when it refuses the request, which is why the refused attempt
    // can be read here.
    EXPECT_EQ(tenant->openBodies.back(), Json::parse(R"({"opening_float": 0.0})"));
    // The form is free again after a refusal, so the person can correct it and submit once more.
    EXPECT_FALSE(dialog->busy());
    delete dialog;
}

// Relies on the idempotency key: a second submit of the same form repeats the key of the first,
// which lets the server recognise the request and answer it without opening another session.
TEST_F(SessionScreensTest, ASessionTheServerOpenedButAnsweredAsFailedIsOpenedOnceWhenConfirmedAgain) {
    auto *dialog = new OpenSessionDialog(nullptr, apis, std::nullopt);
    dialog->show();
    QSignalSpy ready(dialog, &OpenSessionDialog::ready);
    ASSERT_TRUE(ready.wait(60000));
    dialog->floatField()->setText(QStringLiteral("40"));
    // The server opens the session and answers 503: the cashier sees a failure and confirms again.
    tenant->failAfterNextOpen = true;
    QSignalSpy failed(dialog, &OpenSessionDialog::failed);
    dialog->submit();
    ASSERT_TRUE(failed.wait(60000));
    EXPECT_FALSE(dialog->busy());
    // The session exists although the dialog reported a failure. This is the state in which a
    // retry with a new key could open a second one.
    EXPECT_EQ(tenant->sessions.size(), 1u);
    dialog->submit();
    ASSERT_TRUE(pumpUntil([&] { return dialog->result() == QDialog::Accepted; }));
    EXPECT_EQ(tenant->sessions.size(), 1u);
    const QList<StandInRequest> opens = api.requestsTo("POST", QStringLiteral("/api/v2/pos-sessions"));
    // Two requests but one session: the retry did reach the server and was not swallowed by the
    // dialog.
    ASSERT_EQ(opens.size(), 2);
    // Checked on its own, because two requests without a key would also compare equal below.
    EXPECT_FALSE(keyOf(opens[0]).isEmpty());
    EXPECT_EQ(keyOf(opens[0]).toStdString(), keyOf(opens[1]).toStdString());
    delete dialog;
}

// Uses more invoices than the page lists, so that the number listed and the session's own total
// can be told apart, then closes the session with a count of 0.
TEST_F(SessionScreensTest, TheDetailListsTheNewestHundredAndClosesWithTheCount) {
    tenant->sessions = Json::array({session(7, "open", 100, {{"invoices_count", 130}, {"device_id", 4}})});
    Json invoices = Json::array();
    // Gives ids 1000 to 1129, of which only the first is cancelled.
    for (int i = 0; i < 130; ++i) {
        invoices.push_back({{"id", 1000 + i}, {"number", "INV-" + std::to_string(1000 + i)}, {"status", i == 0 ? "cancelled" : "posted"},
                            {"document_date", "2026-03-04"}, {"grand_total", 10}});
    }
    tenant->invoices[7] = invoices;
    showDetail(7, withRights({"sales.sessions.view", "sales.sessions.update"}));
    ASSERT_EQ(detail->state(), Page::State::content);
    EXPECT_EQ(detail->title(), QStringLiteral("وردية #7"));
    EXPECT_EQ(detail->invoices().size(), 100u);
    // This label counts the invoices listed, 100, while the sales line below takes the 130 from
    // the session record.
    EXPECT_EQ(detail->content()->findChild<QLabel *>(QStringLiteral("invoiceCount"))->text(), QStringLiteral("100"));
    auto *salesLine = detail->content()->findChild<DetailRow *>(QStringLiteral("salesLine"));
    ASSERT_NE(salesLine, nullptr);
    EXPECT_TRUE(salesLine->valueLabel()->text().startsWith(QStringLiteral("130 فاتورة")));
    // The value is decoded first, so the comparison holds whether or not the colon was sent
    // percent-encoded.
    EXPECT_EQ(QUrlQuery(tenant->invoiceQueries.back()).queryItemValue(QStringLiteral("sort"), QUrl::FullyDecoded), QStringLiteral("document_date:desc"));
    ASSERT_NE(detail->closeButton(), nullptr);

    // An empty count is refused before any question.
    QSignalSpy closed(detail, &erp::ShiftDetailPage::closeFinished);
    detail->closeButton()->click();
    ASSERT_TRUE(pumpUntil([&] { return closed.size() == 1; }));
    EXPECT_TRUE(tenant->closeBodies.empty());
    EXPECT_EQ(Snackbar::showingOn(detail)->message(), QStringLiteral("أدخل النقد المعدود قبل الإغلاق"));

    // A count of 0, confirmed: closed on the server, shown again from its record.
    detail->countedField()->setText(QStringLiteral("0"));
    // Queued before the click, so it still runs if the click does not return until the question is
    // answered. It then polls for the dialog, which may not be up yet when the timer fires.
    QTimer::singleShot(0, [] {
        ConfirmDialog *dialog = nullptr;
        if (QTest::qWaitFor([&] { return (dialog = shownTopLevel<ConfirmDialog>()) != nullptr; }, 60000)) dialog->accept();
    });
    detail->closeButton()->click();
    ASSERT_TRUE(pumpUntil([&] { return closed.size() == 2; }));
    ASSERT_EQ(tenant->closeBodies.size(), 1u);
    EXPECT_EQ(tenant->closeBodies[0], Json::parse(R"({"counted_cash": 0.0})"));
    // The page loads the session again after closing it, so the content is read only once that
    // load is done.
    ASSERT_TRUE(pumpUntil([&] { return detail->state() == Page::State::content; }));
    EXPECT_EQ(detail->closeButton(), nullptr);
    EXPECT_EQ(detail->content()->findChild<QLabel *>(QStringLiteral("countedCash"))->text(), QStringLiteral("0.00 ₪"));
    auto *overShort = detail->content()->findChild<QLabel *>(QStringLiteral("overShortText"));
    ASSERT_NE(overShort, nullptr);
    // Nothing counted against 100 expected gives 0 - 100 = -100, where a zero count taken for "not
    // counted" would show no over/short at all.
    EXPECT_EQ(overShort->text(), QStringLiteral("-100.00 ₪"));

    // A tapped invoice opens its back-office route.
    QList<QWidget *> rows = detail->content()->findChildren<QWidget *>(QStringLiteral("sessionInvoice"));
    ASSERT_EQ(rows.size(), 100);
    // The second row is invoice 1001, as the tenant's list starts at 1000.
    QTest::mouseClick(rows[1], Qt::LeftButton);
    EXPECT_EQ(routes.back(), "/erp/invoices/1001");
}

// The server closed the session and answered 503: the person sees a failure and closes again. The
// retry carries the first close's key, so the server answers it as it did the first time instead
// of refusing a session already closed.
TEST_F(SessionScreensTest, ACloseWhoseAnswerWasLostIsDoneOnceWhenConfirmedAgain) {
    tenant->sessions = Json::array({session(7, "open", 100)});
    showDetail(7, withRights({"sales.sessions.view", "sales.sessions.update"}));
    ASSERT_EQ(detail->state(), Page::State::content);
    ASSERT_NE(detail->closeButton(), nullptr);
    QSignalSpy closed(detail, &erp::ShiftDetailPage::closeFinished);
    // Presses close and accepts the question, then waits for the given number of finished
    // attempts. That number is a running total over the whole case, so the retry passes 2 and not
    // 1.
    const auto close = [&](int finished) {
        QTimer::singleShot(0, [] {
            ConfirmDialog *dialog = nullptr;
            if (QTest::qWaitFor([&] { return (dialog = shownTopLevel<ConfirmDialog>()) != nullptr; }, 60000)) dialog->accept();
        });
        detail->closeButton()->click();
        return pumpUntil([&] { return closed.size() == finished; });
    };
    detail->countedField()->setText(QStringLiteral("90"));
    // Set for the next close only; the retry is then answered normally.
    tenant->failAfterNextClose = true;
    ASSERT_TRUE(close(1));
    EXPECT_NE(Snackbar::showingOn(detail)->message(), SessionTexts::sessionClosed());
    // A copy of the record as the first close left it, for comparison after the retry. Equality
    // then shows that the second request did not change the session again.
    const Json first = tenant->sessions[0];
    EXPECT_EQ(asString(jsonField(first, "status")), "closed");

    ASSERT_TRUE(close(2));
    EXPECT_EQ(Snackbar::showingOn(detail)->message(), SessionTexts::sessionClosed());
    EXPECT_EQ(tenant->sessions[0], first);
    const QList<StandInRequest> closes = api.requestsTo("POST", QStringLiteral("/api/v2/pos-sessions/7/close"));
    ASSERT_EQ(closes.size(), 2);
    EXPECT_FALSE(keyOf(closes[0]).isEmpty());
    EXPECT_EQ(keyOf(closes[0]).toStdString(), keyOf(closes[1]).toStdString());
    ASSERT_TRUE(pumpUntil([&] { return detail->state() == Page::State::content && detail->closeButton() == nullptr; }));
}

// Three levels of access and reach: view without update shows the session but offers no close, no
// rights locks the page, and an id the tenant does not hold ends in the error state.
TEST_F(SessionScreensTest, WithoutTheUpdateRightThereIsNoCloseAndWithoutViewNothing) {
    tenant->sessions = Json::array({session(8, "open", 60)});
    showDetail(8, withRights({"sales.sessions.view"}));
    EXPECT_EQ(detail->closeButton(), nullptr);
    const QList<DetailRow *> rows = detail->content()->findChildren<DetailRow *>();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows[0]->valueLabel()->text(), QStringLiteral("—"));
    delete detail;
    detail = nullptr;

    // The helper's wait still ends for a locked page, as it only needs the state to be something
    // other than loading.
    showDetail(8, AppSession{});
    EXPECT_TRUE(detail->locked());
    delete detail;
    detail = nullptr;

    showDetail(99, withRights({"sales.sessions.view"}));
    EXPECT_EQ(detail->state(), Page::State::error);
}

// Runs two languages, two themes and two sizes, eight combinations with a list and a detail
// picture each. Apart from saving the pictures it checks that no text on either page is reported
// as unreadable.
TEST_F(SessionScreensTest, PicturesOfTheListAndTheDetailWideAndNarrowInBothThemesAndEveryTextReads) {
    const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/shifts");
    // Saving an image does not create folders, so each save would fail if this one did not exist.
    QDir().mkpath(folder);
    // One open, one short and one surplus session, so that both over/short colours appear in each
    // list picture.
    tenant->sessions = Json::array({session(3, "open", 120, {{"cashier_id", 7}}),
                                    session(2, "closed", 100, {{"counted_cash", 97}, {"difference", -3}, {"closed_at", "2026-03-04T18:00:00"}}),
                                    session(1, "closed", 50, {{"counted_cash", 52}, {"difference", 2}, {"closed_at", "2026-03-03T18:00:00"}})});
    tenant->invoices[2] = Json::array({Json{{"id", 40}, {"number", "INV-0040"}, {"status", "posted"}, {"customer_name", "Dana"},
                                            {"document_date", "2026-03-04"}, {"grand_total", 55}},
                                       Json{{"id", 41}, {"number", "INV-0041"}, {"status", "cancelled"},
                                            {"document_date", "2026-03-04"}, {"grand_total", 12}}});
    const PictureLanguage keep;
    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        for (const bool dark : {false, true}) {
            // Set before the pages are built, so they are made under the language and theme they
            // are pictured in.
            PictureLanguage::use(language, dark);
            for (const auto &[form, size] : {std::pair{"wide", QSize(900, 700)}, std::pair{"narrow", QSize(420, 800)}}) {
                const QString name = QStringLiteral("%1-%2-%3").arg(language.code(), QLatin1String(form), PictureLanguage::themeName(dark));
                SCOPED_TRACE(name.toStdString());
                showList(withRights({"sales.sessions.view", "sales.sessions.update"}));
                list->resize(size);
                ASSERT_TRUE(pumpUntil([&] { return rowsShown(); }));
                // A few rounds of events let the resize, layout and repaint settle, as one round
                // can queue work for the next. The picture would otherwise risk showing a
                // half-arranged page.
                for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
                EXPECT_THAT(unreadableTexts(list), ::testing::IsEmpty());
                EXPECT_TRUE(list->grab().save(QStringLiteral("%1/sessions-list-%2.png").arg(folder, name)));
                delete list;
                list = nullptr;
                showDetail(2, withRights({"sales.sessions.view", "sales.sessions.update"}));
                // Only the width follows the form; the height stays at 1100 for both.
                detail->resize(size.width(), 1100);
                for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
                EXPECT_THAT(unreadableTexts(detail), ::testing::IsEmpty());
                EXPECT_TRUE(detail->grab().save(QStringLiteral("%1/session-detail-%2.png").arg(folder, name)));
                delete detail;
                detail = nullptr;
            }
        }
    }
}

}  // namespace kelu

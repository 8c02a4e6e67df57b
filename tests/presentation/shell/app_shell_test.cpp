// The real start-up against the tenant stand-in: which screen each stored state opens on, the
// program's own database after a fresh start, the forced sign-out after a 401, a failing
// session bootstrap and an unknown route.
#include "shell_fixture.h"

#include "support/pump_until.h"

#include <algorithm>

#include "core/i18n/locale_controller.h"
#include "core/l10n/account_setup_texts.h"
#include "core/l10n/connection_texts.h"
#include "core/l10n/home_texts.h"
#include "core/l10n/shell_texts.h"
#include "core/l10n/sign_in_texts.h"
#include "features/sign_in/account_setup_page.h"
#include "features/sign_in/inline_message.h"
#include "features/sign_in/auth_layout.h"
#include "features/sign_in/login_page.h"
#include "shell/app_services_provider.h"
#include "core/services/secure_store.h"
#include "data/db/schema.h"
#include "data/v2/v2_api.h"
#include "shell/app_router.h"
#include "presentation/navigation/busy_spinner.h"
#include "shell/kelu_app.h"
#include "base/time/calendar_day.h"
#include "features/sales/sales_doc_form_page.h"
#include "presentation/kit/page.h"
#include "support/erp_store.h"
#include "support/tenant_routes_erp.h"
#include "support/tenant_routes_sales.h"
#include "presentation/gates/pos_gate.h"
#include "features/till/sale_page.h"
#include "features/till/shift_status_card.h"
#include "presentation/kit/gate_view.h"
#include "presentation/navigation/message_page.h"
#include "presentation/navigation/page_stack.h"
#include "presentation/navigation/session_controller.h"
#include "presentation/navigation/splash_page.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <sqlite3.h>

namespace kelu {

namespace {

int schemaVersionOf(const QString &path) {
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    int version = -1;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        version = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return version;
}

// The title of a screen before a session, in its form.
QString titleOf(QWidget *screen) {
    auto *title = screen->findChild<QLabel *>(QStringLiteral("formTitle"));
    return title ? title->text() : QString();
}

MessagePage *shownMessage(AppShell &shell) {
    return qobject_cast<MessagePage *>(shell.window().stack().top());
}

}  // namespace

class AppShellTest : public ShellFixture {};

TEST_F(AppShellTest, FreshProfileOpensAccountSetupWithTheDatabaseAtTheCurrentSchema) {
    start();
    EXPECT_TRUE(shell->window().isVisible());
    ASSERT_TRUE(waitForRoute("/setup")) << shell->router().location();
    EXPECT_EQ(shell->router().kind(), RouteKind::accountSetup);
    auto *page = qobject_cast<AccountSetupPage *>(shell->window().stack().top());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(titleOf(page), AccountSetupTexts::accountSetupTitle());
    EXPECT_EQ(shell->window().windowTitle(), HomeTexts::appName());

    // The start opened the program's own file and brought it to the current schema.
    const QString file = databasePath();
    EXPECT_TRUE(file.startsWith(dataHome())) << file.toStdString();
    ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_EQ(schemaVersionOf(file), db::kSchemaVersion);
    // The bundle is the screens' while the shell runs.
    EXPECT_EQ(&appServicesProvider(), &shell->services());
    shoot(QStringLiteral("setup"));
}

TEST_F(AppShellTest, StoredAccountWithoutSessionOpensSignIn) {
    seedAccount();
    start();
    ASSERT_TRUE(waitForRoute("/login")) << shell->router().location();
    auto *page = qobject_cast<LoginPage *>(shell->window().stack().top());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(titleOf(page), SignInTexts::loginTitle());
    EXPECT_EQ(page->errorBox(), nullptr);  // no expired notice on a plain start
    EXPECT_FALSE(shell->session().state().expired);
    EXPECT_EQ(shell->session().state().subdomain, QStringLiteral("shop"));
    shoot(QStringLiteral("login"));
}

TEST_F(AppShellTest, StoredCashierSessionOpensHomeAndKeepsItAfterTheRefresh) {
    seedCashierSession();
    start();
    // The session's only service is "pos" on a retail account: home is the sale screen.
    ASSERT_TRUE(waitForRoute("/pos")) << shell->router().location();
    EXPECT_EQ(shell->router().kind(), RouteKind::posGate);
    // The gate opens the POS session on the server, then shows the till.
    auto *gate = qobject_cast<PosGate *>(shell->window().stack().top());
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->view()->readyPage() != nullptr; }, 30000));
    // The till is the sale screen.
    EXPECT_NE(qobject_cast<SalePage *>(gate->view()->readyPage()), nullptr);
    EXPECT_FALSE(api.requestsTo("POST", QStringLiteral("/api/v2/auth/attach")).isEmpty());
    // The background refresh asks the server for the session and the user stays signed in.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !api.requestsTo("GET", QStringLiteral("/api/v2/auth/me")).isEmpty(); }, 30000));
    QTest::qWait(0);
    EXPECT_EQ(shell->session().state().status, SessionStatus::authenticated);
    EXPECT_EQ(shell->router().location(), "/pos");
    // The picture shows the till once its shift card has read the shift, never caught mid-read;
    // a change of language makes the till again, which then reads again.
    const auto tillRead = [this] {
        auto *shown = qobject_cast<PosGate *>(shell->window().stack().top());
        QWidget *till = shown ? shown->view()->readyPage() : nullptr;
        if (!till) return false;
        const auto cards = till->findChildren<ShiftStatusCard *>();
        return std::all_of(cards.begin(), cards.end(), [](const ShiftStatusCard *card) { return !card->loading(); });
    };
    ASSERT_TRUE(pumpUntil(tillRead));
    shoot(QStringLiteral("home"), 420, QStringLiteral("shell"), tillRead);
}

TEST_F(AppShellTest, UnauthorizedAnswerWhileSignedInLandsOnSignInWithTheExpiredNotice) {
    seedCashierSession();
    start();
    ASSERT_TRUE(waitForRoute("/pos"));
    // The till's gate has opened its POS session.
    auto *gate = qobject_cast<PosGate *>(shell->window().stack().top());
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !gate->view()->preparing(); }, 30000));
    // Any request of the signed-in user that the server answers 401.
    const QString path = QStringLiteral("/api/v2/pos/customers");
    api.enqueue("GET", path, StandInReply::error(401, QStringLiteral("ERR_UNAUTHENTICATED"),
                                                 QStringLiteral("Token expired")));
    const Outcome<Json> answer =
        waitOutcome(shell->services().v2Api->get(QStringLiteral("/pos/customers")));
    ASSERT_FALSE(answer.ok());
    ASSERT_TRUE(waitForRoute("/login")) << shell->router().location();
    EXPECT_TRUE(shell->session().state().expired);
    auto *page = qobject_cast<LoginPage *>(shell->window().stack().top());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->errorBox(), nullptr);
    EXPECT_EQ(page->errorBox()->text(), SignInTexts::sessionExpiredBody());
    // The local session is cleared in the background.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !storage->appSession().has_value(); }, 30000));
    EXPECT_FALSE(valueOf(storage->cashierToken()).has_value());
    shoot(QStringLiteral("login-expired"));
}

TEST_F(AppShellTest, UnknownRouteShowsNotFoundWithAWayHome) {
    seedCashierSession();
    start();
    ASSERT_TRUE(waitForRoute("/pos"));
    shell->router().go("/no-such-screen?x=1");
    EXPECT_EQ(shell->router().kind(), RouteKind::notFound);
    MessagePage *page = shownMessage(*shell);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->titleLabel()->text(), ShellTexts::pageNotFound());
    ASSERT_NE(page->actionButton(), nullptr);
    shoot(QStringLiteral("not-found"));
    page = shownMessage(*shell);
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->actionButton(), Qt::LeftButton);
    EXPECT_EQ(shell->router().location(), "/pos");
}

// A location's query reaches its page through the program's own router: "Create return from
// this invoice" opens the return with the invoice's customer and its lines.
TEST_F(AppShellTest, AReturnCreatedFromAnInvoiceOpensWithItsCustomerAndLines) {
    auto store = std::make_shared<ErpStore>();
    seedDemoCompany(*store, localToday());
    seedSalesDocuments(*store, localToday());
    installErpRoutes(api, store);
    installSalesRoutes(api, store);
    tenant->services = Json::array({"pos", "sales"});
    tenant->permissions = Json::array({"pos.sell", "sales.documents.view", "sales.documents.create", "sales.documents.update",
                                       "sales.documents.post", "parties.parties.view"});
    seedCashierSession();
    start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell->router().location() != "/" && shell->router().location() != "/splash"; }, 30000));
    const Json *invoice = nullptr;
    for (const Json &doc : store->collection("sales-invoices")) {
        if (asString(jsonField(doc, "status")) == "posted" && jsonField(doc, "party_id").is_number() &&
            jsonField(doc, "lines").is_array() && !jsonField(doc, "lines").empty()) {
            invoice = &doc;
            break;
        }
    }
    ASSERT_NE(invoice, nullptr);
    const std::int64_t invoiceId = asInt(jsonField(*invoice, "id"));
    shell->router().push("/erp/returns/new?invoice=" + std::to_string(invoiceId));
    features::sales::SalesDocFormPage *form = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        form = shell->window().findChild<features::sales::SalesDocFormPage *>();
        return form && form->state() != Page::State::loading;
    }, 30000));
    ASSERT_EQ(form->state(), Page::State::content);
    ASSERT_TRUE(form->originInvoice().has_value());
    EXPECT_EQ(form->originInvoice()->id, invoiceId);
    ASSERT_TRUE(form->customer().has_value());
    EXPECT_EQ(form->customer()->id, asInt(jsonField(*invoice, "party_id")));
    EXPECT_FALSE(form->lines().empty());
}

TEST_F(AppShellTest, ThemeAndLanguageChangesRebuildThePageAndKeepTheSession) {
    seedAccount();
    start();
    ASSERT_TRUE(waitForRoute("/login"));
    // The sign-in screen draws itself again in place, keeping what was typed.
    auto *login = qobject_cast<LoginPage *>(shell->window().stack().top());
    ASSERT_NE(login, nullptr);
    const QPointer<QWidget> frameBefore = login->layoutFrame();
    QTest::keyClicks(login->usernameField(), QStringLiteral("typed"));
    LocaleController &locale = *shell->services().localeController;
    const AppLanguage old = locale.value();
    const AppLanguage other = old == AppLanguage::en ? AppLanguage::ar : AppLanguage::en;
    finish(locale.setLanguage(other));
    EXPECT_EQ(shell->router().location(), "/login");
    ASSERT_TRUE(QTest::qWaitFor([&] { return login->layoutFrame() != frameBefore.data(); }, 30000));
    EXPECT_EQ(shell->window().stack().top(), login);
    EXPECT_EQ(titleOf(login), SignInTexts::loginTitle());
    EXPECT_EQ(login->usernameField()->text(), QStringLiteral("typed"));
    EXPECT_EQ(shell->window().layoutDirection(),
              other.isRtl() ? Qt::RightToLeft : Qt::LeftToRight);
    EXPECT_EQ(shell->session().state().status, SessionStatus::unauthenticated);
    finish(locale.setLanguage(old));
}

namespace {

// A secure store whose reads fail: the session bootstrap cannot read the stored tokens.
class BrokenSecureStore : public SecureStore {
public:
    bool broken = true;
    MemorySecureStore inner;
    QCoro::Task<std::optional<QString>> read(QString key) override {
        if (broken) throw SecureStoreError("the keyring is locked");
        co_return co_await inner.read(key);
    }
    QCoro::Task<void> write(QString key, QString value) override { return inner.write(key, value); }
    QCoro::Task<void> remove(QString key) override { return inner.remove(key); }
};

}  // namespace

TEST_F(AppShellTest, FailedBootstrapShowsTheFailureWithARetryInsteadOfTheSplash) {
    auto broken = std::make_unique<BrokenSecureStore>();
    BrokenSecureStore *store = broken.get();
    const QString prefs = profile.filePath(QStringLiteral("broken-preferences.json"));
    storage = valueOf(StorageService::create(PreferenceStore::open(prefs), std::move(broken)));
    seedAccount();
    start();
    SessionController &session = shell->session();
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.bootstrapFailure().has_value(); }, 30000));
    EXPECT_EQ(shell->router().location(), "/splash");
    auto *splash = qobject_cast<SplashPage *>(shell->window().stack().top());
    ASSERT_NE(splash, nullptr);
    ASSERT_NE(splash->failure(), nullptr);
    EXPECT_TRUE(splash->failure()->isVisible());
    EXPECT_FALSE(splash->spinner()->isVisible());
    // Not an ApiException: the generic text, and a retry.
    EXPECT_EQ(splash->failure()->bodyLabel()->text(), ConnectionTexts::genericError());
    ASSERT_NE(splash->failure()->actionButton(), nullptr);
    EXPECT_EQ(splash->failure()->actionButton()->text(), HomeTexts::retry());
    shoot(QStringLiteral("start-failed"));

    splash = qobject_cast<SplashPage *>(shell->window().stack().top());
    ASSERT_NE(splash, nullptr);
    store->broken = false;
    QTest::mouseClick(splash->failure()->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForRoute("/login")) << shell->router().location();
    EXPECT_FALSE(session.bootstrapFailure().has_value());
}

}  // namespace kelu

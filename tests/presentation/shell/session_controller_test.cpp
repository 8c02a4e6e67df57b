// The session controller over the real AuthService, storage and database, against the tenant
// stand-in: sign-in and sign-out, the refresh, the forced sign-out, a change of account and the
// store's currency symbol.
#include "shell_fixture.h"

#include "base/money/money_format.h"
#include "data/network/api_client.h"
#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/repositories/product_repository.h"
#include "data/services/auth_service.h"
#include "shell/app_router.h"
#include "presentation/navigation/session_controller.h"

#include <QSignalSpy>
#include <QTest>

namespace kelu {

namespace {

// Reads through the database's own run(), so it sees what the program has stored. COUNT(*) gives
// one integer row even for an empty table, so an emptied catalog reads as 0 and not as a missing
// value.
std::int64_t productCount(AppDatabase &db) {
    return valueOf(db.run([](DbConnection &c) {
        return std::get<std::int64_t>(c.queryValue(QStringLiteral("SELECT COUNT(*) FROM products")));
    }));
}

}  // namespace

// Drives the controller inside the started program, so a change of session can be checked together
// with the route it leads to.
class SessionControllerTest : public ShellFixture {
protected:
    SessionController &session() { return shell->session(); }
    // Reads the tenant's user name and password at the time of the call, so a test that changes
    // them on the tenant gets a matching request.
    LoginRequest goodLogin() { return LoginRequest{tenant->username, tenant->password, true, false}; }
};

TEST_F(SessionControllerTest, LoginSetsTheSessionAndAFailedOneChangesNothing) {
    seedAccount();
    start();
    ASSERT_TRUE(waitForRoute("/login"));
    // Created after the start has settled on /login, so it counts only the changes made by the
    // sign-ins below.
    QSignalSpy changes(&session(), &SessionController::changed);

    // Only the password differs from the good request, so the refusal can come from nothing else.
    LoginRequest wrong = goodLogin();
    wrong.password = QStringLiteral("nope");
    const Outcome<AppSession> refused = waitOutcome(session().login(wrong));
    ASSERT_FALSE(refused.ok());
    ASSERT_TRUE(refused.apiError);
    EXPECT_EQ(refused.apiError->message(), QStringLiteral("Wrong user name or password"));
    // The 401 of a failed sign-in is no expired session.
    EXPECT_EQ(session().state().status, SessionStatus::unauthenticated);
    EXPECT_FALSE(session().state().expired);
    EXPECT_EQ(changes.count(), 0);

    const Outcome<AppSession> signedIn = waitOutcome(session().login(goodLogin()));
    ASSERT_TRUE(signedIn.ok()) << signedIn.failure();
    EXPECT_EQ(session().state().status, SessionStatus::authenticated);
    ASSERT_TRUE(session().state().session);
    EXPECT_EQ(session().state().session->user.name, "Salma");
    EXPECT_EQ(shell->router().location(), "/pos");

    finish(session().logout());
    EXPECT_EQ(session().state().status, SessionStatus::unauthenticated);
    EXPECT_FALSE(session().state().expired);
    EXPECT_EQ(shell->router().location(), "/login");
    EXPECT_FALSE(storage->appSession().has_value());
}

TEST_F(SessionControllerTest, RefreshKeepsTheSessionOnANetworkFailureAndSignsOutOn401) {
    seedCashierSession();
    start();
    ASSERT_TRUE(waitForRoute("/pos"));
    // Starting with a stored session asks /auth/me by itself. The test waits for that request to
    // arrive before queueing replies, or the start's own request could take one meant for the
    // refresh below.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !api.requestsTo("GET", QStringLiteral("/api/v2/auth/me")).isEmpty(); }, 30000));
    QTest::qWait(0);

    const QString me = QStringLiteral("/api/v2/auth/me");
    // Neither a reset connection nor a 500 says anything about the token, so the session has to
    // survive both. The two replies are meant for this one refresh: a 500 left in the queue would
    // answer the next one in place of the 401.
    api.enqueue("GET", me, StandInReply::dropped(StandInReply::Drop::Reset));
    api.enqueue("GET", me, StandInReply::error(500, QStringLiteral("ERR_SERVER"), QStringLiteral("down")));
    finish(session().refresh());
    EXPECT_EQ(session().state().status, SessionStatus::authenticated);
    EXPECT_EQ(shell->router().location(), "/pos");

    tenant->userTokens.clear();  // the server no longer knows the token
    finish(session().refresh());
    EXPECT_EQ(session().state().status, SessionStatus::unauthenticated);
    // The expired flag tells this forced sign-out from a chosen one, after which it stays false.
    EXPECT_TRUE(session().state().expired);
    EXPECT_EQ(shell->router().location(), "/login");
}

TEST_F(SessionControllerTest, ForceLogoutOnlyActsWhileSignedInAndMarkLoggedOutIsQuietWhenSignedOut) {
    seedAccount();
    start();
    ASSERT_TRUE(waitForRoute("/login"));
    QSignalSpy changes(&session(), &SessionController::changed);
    // With nobody signed in, both calls must leave the state alone and emit nothing; a false
    // "expired" would misreport a session that did not exist.
    session().forceLogout();
    session().markLoggedOut();
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(session().state().expired);
}

TEST_F(SessionControllerTest, ChangeAccountEmptiesTheCatalogBeforeAccountSetupShows) {
    seedCashierSession();
    start();
    ASSERT_TRUE(waitForRoute("/pos"));
    AppDatabase &db = *shell->services().database;
    Json item = {{"id", 1}, {"name", "Tea"}, {"barcode", "111"}, {"sale_price", 5}};
    // One product is stored first, so that the 0 found later proves it was removed.
    valueOf(shell->services().productRepository->upsertFromApi(item));
    ASSERT_EQ(productCount(db), 1);

    // -1 means the handler did not see needsAccount at all, which a start value of 0 would hide.
    std::int64_t countWhenShown = -1;
    // The handler runs directly inside the signal, in the same thread, so it counts the products
    // at the very moment account setup is announced. Counting after changeAccount() would not show
    // which came first.
    QObject::connect(&session(), &SessionController::changed, &session(), [&] {
        if (session().state().status == SessionStatus::needsAccount) countWhenShown = productCount(db);
    });
    finish(session().changeAccount());
    EXPECT_EQ(session().state().status, SessionStatus::needsAccount);
    EXPECT_FALSE(session().state().subdomain.has_value());
    EXPECT_EQ(countWhenShown, 0);
    EXPECT_EQ(shell->router().location(), "/setup");
    EXPECT_FALSE(storage->subdomain().has_value());
    EXPECT_FALSE(shell->services().apiClient->cashierToken().has_value());
}

TEST_F(SessionControllerTest, TheStoreCurrencySymbolIsTakenOnlyWhenNotBlank) {
    seedAccount();
    // The symbol is shared by the whole process, so the test starts from a known value and puts
    // the same one back at its end.
    MoneyFormat::setCurrencySymbol("₪");
    start();
    ASSERT_TRUE(waitForRoute("/login"));
    tenant->username = QStringLiteral("cashier1");
    Json session1 = tenant->sessionJson();
    session1["token"] = "t-1";
    // The spaces around the symbol are there on purpose: the sign-in has to trim them, leaving the
    // three characters expected below.
    session1["settings"] = {{"currency", "JOD"}, {"currency_symbol", "  د.أ  "}};
    api.enqueue("POST", QStringLiteral("/api/v2/auth/login"), StandInReply::ok(session1));
    ASSERT_TRUE(waitOutcome(session().login(goodLogin())).ok());
    EXPECT_EQ(MoneyFormat::currencySymbol, "د.أ");

    Json session2 = session1;
    // Three spaces trim to nothing, so this second sign-in must keep the symbol taken from the
    // first.
    session2["settings"]["currency_symbol"] = "   ";
    api.enqueue("POST", QStringLiteral("/api/v2/auth/login"), StandInReply::ok(session2));
    ASSERT_TRUE(waitOutcome(session().login(goodLogin())).ok());
    EXPECT_EQ(MoneyFormat::currencySymbol, "د.أ");
    MoneyFormat::setCurrencySymbol("₪");
}

}  // namespace kelu

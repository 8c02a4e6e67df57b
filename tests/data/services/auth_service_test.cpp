/*
 * Follows a device through its sign-in life: first screen, account setup, sign-in, opening the
 * POS, refresh, sign-out, change of account and an edited cashier profile. The tests drive auth
 * and compare what tenant holds as the server with what storage keeps and what client has in
 * memory. The calls build on each other: setupAccount gives the base URL that login needs, and
 * login gives the user token with which openPos attaches the user to the registered device. The
 * fixture's signIn covers the first two steps. Reopening the storage and making a new auth object
 * plays a restart.
 */
#include "data/services/device_services_fixture.h"

#include "core/l10n/connection_texts.h"
#include "core/session/app_session.h"

#include <functional>

namespace kelu {

namespace {

class AuthServiceTest : public DeviceServicesFixture {};

// ---- bootstrap ------------------------------------------------------------------------------

struct BootstrapCase {
    const char *name;
    std::optional<QString> subdomain;  // written raw into the preferences
    // No value leaves the entry unset, while an empty text is stored as such; the table needs
    // both.
    std::optional<QString> cashierToken;
    std::optional<QString> session;  // the raw "app_session" text
    StartDestination expected;
};

TEST_F(AuthServiceTest, BootstrapChoosesTheFirstScreenFromWhatIsStored) {
    // Passed through AppSession, so the stored text has the form that the class itself writes.
    const QString session = QString::fromStdString(AppSession::fromJson(tenant->sessionJson()).toJson().dump());
    // Home needs a subdomain and a token that are not empty and a session that can be read. The
    // subdomain is decided first: the row with an empty one has a token and a session and still
    // ends at accountSetup. With a subdomain, whatever else is lacking leads to login.
    const std::vector<BootstrapCase> cases = {
        {"nothing stored", std::nullopt, std::nullopt, std::nullopt, StartDestination::accountSetup},
        {"empty subdomain", QString(), QStringLiteral("t"), session, StartDestination::accountSetup},
        {"account only", QStringLiteral("shop"), std::nullopt, session, StartDestination::login},
        {"token without session", QStringLiteral("shop"), QStringLiteral("t"), std::nullopt,
         StartDestination::login},
        {"token with unreadable session", QStringLiteral("shop"), QStringLiteral("t"),
         QStringLiteral("{not json"), StartDestination::login},
        {"empty token", QStringLiteral("shop"), QString(), session, StartDestination::login},
        {"remembered sign-in", QStringLiteral("shop"), QStringLiteral("t"), session,
         StartDestination::home},
    };
    for (const BootstrapCase &row : cases) {
        SCOPED_TRACE(row.name);
        // Each row starts from nothing. Without the removals and the two resets in memory below, a
        // row could pass on what the row before left behind.
        finish(storage->removePref(QStringLiteral("subdomain")));
        finish(storage->removePref(QStringLiteral("base_url")));
        finish(storage->clearAppSession());
        finish(storage->clearCashierToken());
        if (row.subdomain) finish(storage->savePrefString(QStringLiteral("subdomain"), *row.subdomain));
        if (row.cashierToken) finish(storage->saveCashierToken(*row.cashierToken));
        if (row.session) finish(storage->savePrefString(QStringLiteral("app_session"), *row.session));
        v2->setBaseUrl(std::nullopt);
        client->setTokens();

        EXPECT_EQ(valueOf(auth->bootstrap()), row.expected);
        if (row.expected == StartDestination::accountSetup) {
            EXPECT_FALSE(v2->baseUrl().has_value());
        } else {
            // The stored base URL was removed above, so bootstrap must have built this one from
            // the subdomain.
            EXPECT_EQ(v2->baseUrl(), api.baseUrl());
            // The stored token is loaded even when the screen is login: the row with a token but
            // no session ends with "t" in the client.
            EXPECT_EQ(client->cashierToken(), row.cashierToken);
        }
    }
}

// The subdomain is what counts and the base URL is derived from it, so an address stored for
// another domain is replaced in the preferences too, not just in memory.
TEST_F(AuthServiceTest, BootstrapRewritesABaseUrlBuiltForAnotherDomain) {
    finish(storage->savePrefString(QStringLiteral("subdomain"), QStringLiteral("shop")));
    finish(storage->savePrefString(QStringLiteral("base_url"), QStringLiteral("https://shop.old.example/api/v2")));
    EXPECT_EQ(valueOf(auth->bootstrap()), StartDestination::login);
    EXPECT_EQ(storage->baseUrl(), api.baseUrl());
    EXPECT_EQ(storage->subdomain(), QStringLiteral("shop"));
    // Nothing is sent at start-up.
    EXPECT_TRUE(api.requests().isEmpty());
}

// ---- account setup --------------------------------------------------------------------------

TEST_F(AuthServiceTest, AccountSetupStoresTheTrimmedSubdomainOnlyWhenHealthSaysOk) {
    finish(auth->setupAccount(QStringLiteral("  shop ")));
    EXPECT_EQ(storage->subdomain(), QStringLiteral("shop"));
    EXPECT_EQ(storage->baseUrl(), api.baseUrl());
    EXPECT_EQ(v2->baseUrl(), api.baseUrl());
    const StandInRequest health = api.requestsTo("GET", QStringLiteral("/api/v2/health")).value(0);
    EXPECT_FALSE(health.header("Authorization").has_value());
    EXPECT_FALSE(health.header("X-Device-Token").has_value());
}

// The account counts as found only on a successful reply whose status is exactly "ok". "OK" fails,
// and so does a 404 with the right body. These rows end in the same error, of kind network and
// without a status code, although the server did answer.
TEST_F(AuthServiceTest, AccountSetupRefusesAnAccountThatDoesNotAnswerOk) {
    struct Case {
        const char *name;
        StandInReply reply;
    };
    const std::vector<Case> cases = {
        {"status in other case", StandInReply::json(200, Json{{"status", "OK"}})},
        {"body no object", StandInReply::raw(200, "ok")},
        {"not found", StandInReply::json(404, Json{{"status", "ok"}})},
        {"status missing", StandInReply::json(200, Json::object())},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        api.enqueue("GET", QStringLiteral("/api/v2/health"), row.reply);
        const auto outcome = waitOutcome(auth->setupAccount(QStringLiteral("shop")));
        ASSERT_TRUE(outcome.apiError.has_value());
        EXPECT_EQ(outcome.apiError->message(), ConnectionTexts::accountUnavailable());
        EXPECT_EQ(outcome.apiError->kind(), ApiErrorKind::network);
        EXPECT_FALSE(outcome.apiError->statusCode().has_value());
        // Nothing is written before the health reply is accepted, so a refused account leaves no
        // half-finished setup for the next start.
        EXPECT_FALSE(storage->subdomain().has_value());
        EXPECT_FALSE(storage->baseUrl().has_value());
    }

    // A server error is the client's own failure; nothing is stored either.
    api.enqueue("GET", QStringLiteral("/api/v2/health"), StandInReply::json(503, Json::object()));
    const auto busy = waitOutcome(auth->setupAccount(QStringLiteral("shop")));
    ASSERT_TRUE(busy.apiError.has_value());
    // A 503 keeps its own kind and is not turned into the text for an unavailable account, since
    // it says nothing about whether the account exists.
    EXPECT_EQ(busy.apiError->kind(), ApiErrorKind::server);
    EXPECT_FALSE(storage->subdomain().has_value());

    // A text that breaks the subdomain rule never reaches the network.
    api.clearRequests();
    // The requests of the rows above were cleared first; only so does an empty list show that this
    // text was refused before anything was sent.
    const auto invalid = waitOutcome(auth->setupAccount(QStringLiteral("shop/../x")));
    ASSERT_TRUE(invalid.apiError.has_value());
    EXPECT_EQ(invalid.apiError->message(), ConnectionTexts::accountUnavailable());
    EXPECT_TRUE(api.requests().isEmpty());
}

// ---- sign-in --------------------------------------------------------------------------------

TEST_F(AuthServiceTest, FullSignInKeepsBothTokensOnlyInTheSecureStore) {
    // Set before the sign-in, because the role is taken from the session in the login reply.
    tenant->restaurantRole = QStringLiteral("waiter");
    signIn(true);

    // The user's token: secure store and client, never the preferences.
    const QString userToken = *tenant->userTokens.begin();
    EXPECT_EQ(secret(QStringLiteral("cashier_token")), userToken);
    EXPECT_EQ(client->cashierToken(), userToken);
    EXPECT_EQ(auth->token(), userToken);
    EXPECT_EQ(storage->rememberedUsername(), tenant->username);
    EXPECT_EQ(storage->deviceRole(), QStringLiteral("waiter"));
    ASSERT_TRUE(auth->session().has_value());
    EXPECT_TRUE(auth->session()->hasService("pos"));
    // The sign-in is public: no bearer; no device token yet, since none is held.
    const StandInRequest login = api.requestsTo("POST", QStringLiteral("/api/v2/auth/login")).value(0);
    EXPECT_FALSE(login.header("Authorization").has_value());
    EXPECT_FALSE(login.header("Idempotency-Key").has_value());
    // The key is left out unless force is asked for, rather than sent as false.
    EXPECT_FALSE(jsonHas(login.json(), "force"));
    EXPECT_EQ(asString(login.json()["password"]), tenant->password.toStdString());

    // Opening the POS registers the device on the way.
    const Cashier cashier = valueOf(auth->openPos());
    EXPECT_EQ(cashier.name, "Salma");
    EXPECT_EQ(cashier.cashAccountId, 12);
    EXPECT_EQ(auth->currentCashier(), cashier);
    const QString deviceToken = *tenant->deviceTokens.begin();
    EXPECT_EQ(secret(QStringLiteral("device_token")), deviceToken);
    EXPECT_EQ(client->deviceToken(), deviceToken);
    EXPECT_EQ(tenant->lastRegistration["device_name"], "TILL-01");
    EXPECT_EQ(tenant->lastRegistration["platform"], "windows");
    EXPECT_EQ(tenant->lastRegistration["app"], "kelu-pos");
    EXPECT_EQ(tenant->lastRegistration["subdomain"], "shop");
    // The fallback "?" keeps an absent preference from matching an empty field in the request.
    EXPECT_EQ(QString::fromStdString(asString(tenant->lastRegistration["device_uuid"])),
              storage->prefString(QStringLiteral("device_uuid")).value_or(QStringLiteral("?")));
    const StandInRequest registration =
        api.requestsTo("POST", QStringLiteral("/api/v2/device/register")).value(0);
    // Registering identifies the installation by its uuid and goes out without the user's token.
    EXPECT_FALSE(registration.header("Authorization").has_value());
    const StandInRequest attach = api.requestsTo("POST", QStringLiteral("/api/v2/auth/attach")).value(0);
    EXPECT_TRUE(attach.header("Idempotency-Key").has_value());

    // Searches the whole text of the preferences, so a token would be found under whatever key it
    // was written. Finding app_session below shows that the text searched is not empty.
    const QByteArray preferences = preferencesText();
    EXPECT_FALSE(preferences.contains(userToken.toUtf8())) << preferences.constData();
    EXPECT_FALSE(preferences.contains(deviceToken.toUtf8())) << preferences.constData();
    EXPECT_TRUE(preferences.contains("app_session"));

    // The next start finds the remembered sign-in and goes home with both tokens loaded.
    openStorage();
    // A new client holds no tokens, so those found after bootstrap must come from the storage.
    auto nextClient = makeClient();
    auto nextV2 = std::make_shared<V2Api>(nextClient);
    auto nextAuth = makeAuth(nextClient, nextV2);
    EXPECT_EQ(valueOf(nextAuth->bootstrap()), StartDestination::home);
    EXPECT_EQ(nextClient->cashierToken(), userToken);
    EXPECT_EQ(nextClient->deviceToken(), deviceToken);
    // The server still accepts the loaded user token, so the refresh brings a session.
    EXPECT_TRUE(valueOf(nextAuth->refreshSession()).has_value());
}

TEST_F(AuthServiceTest, SignInWithoutRememberForgetsAnEarlierRememberedOne) {
    signIn(true);
    // The third value asks to remember the sign-in, the fourth is force. Here both are off, so
    // this login has to remove what the first one stored.
    LoginRequest again{tenant->username, tenant->password, false, false};
    valueOf(auth->login(again));
    EXPECT_FALSE(secret(QStringLiteral("cashier_token")).has_value());
    EXPECT_FALSE(storage->rememberedUsername().has_value());
    EXPECT_TRUE(client->cashierToken().has_value());  // this run only
    // No role in the reply removes the stored one.
    EXPECT_EQ(storage->deviceRole(), QStringLiteral("pos"));
    // The account is still known but the secure store has no token left, so a new start asks for
    // the sign-in again.
    EXPECT_EQ(valueOf(auth->bootstrap()), StartDestination::login);
}

TEST_F(AuthServiceTest, SignInFailures) {
    // No account yet.
    LoginRequest request{tenant->username, tenant->password, true, false};
    // Without an account there is no base URL, so login fails before any request, and the error
    // has neither a kind nor a reply behind it.
    auto noAccount = waitOutcome(auth->login(request));
    ASSERT_TRUE(noAccount.apiError.has_value());
    EXPECT_EQ(noAccount.apiError->message(), ConnectionTexts::genericError());
    EXPECT_FALSE(noAccount.apiError->kind().has_value());
    EXPECT_TRUE(api.requests().isEmpty());

    finish(auth->setupAccount(QStringLiteral("shop")));
    // A reply without a token stores nothing.
    api.enqueue("POST", QStringLiteral("/api/v2/auth/login"), StandInReply::ok(tenant->sessionJson()));
    // The reply is a success with a complete session, yet the missing token makes the whole
    // sign-in fail. The session must not be stored alone.
    auto noToken = waitOutcome(auth->login(request));
    ASSERT_TRUE(noToken.apiError.has_value());
    EXPECT_EQ(noToken.apiError->message(), ConnectionTexts::genericError());
    EXPECT_FALSE(storage->appSession().has_value());
    EXPECT_FALSE(secret(QStringLiteral("cashier_token")).has_value());

    // Another active session: the conflict is recognisable, and force ends it.
    tenant->otherSessionActive = true;
    auto conflict = waitOutcome(auth->login(request));
    ASSERT_TRUE(conflict.apiError.has_value());
    EXPECT_TRUE(conflict.apiError->isSessionConflict());
    // The same request is sent again with only this changed, so it is force that gets past the
    // conflict.
    request.force = true;
    EXPECT_TRUE(waitOutcome(auth->login(request)).ok());
    EXPECT_EQ(api.requests().last().json()["force"], true);
}

TEST_F(AuthServiceTest, TheDeviceRoleFollowsEachSessionReply) {
    finish(auth->setupAccount(QStringLiteral("shop")));
    LoginRequest request{tenant->username, tenant->password, false, false};
    struct Case {
        const char *name;
        Json pos;  // null: no "pos" key
        QString role;
    };
    // The order of the rows matters. "no pos" comes after kds and "pos no object" after hub, so
    // both show that a stored role is removed, not merely that the default was never touched.
    const std::vector<Case> cases = {
        {"role given", Json{{"device", {{"restaurant_role", "kds"}}}}, QStringLiteral("kds")},
        {"no pos", Json(), QStringLiteral("pos")},
        {"role again", Json{{"device", {{"restaurant_role", "hub"}}}}, QStringLiteral("hub")},
        {"pos no object", Json("x"), QStringLiteral("pos")},
        {"device no object", Json{{"device", 5}}, QStringLiteral("pos")},
        {"empty role", Json{{"device", {{"restaurant_role", ""}}}}, QStringLiteral("pos")},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        Json reply = tenant->sessionJson();
        // A login reply without a token is refused, so each row needs one before its role is
        // looked at.
        reply["token"] = "t-1";
        if (!row.pos.is_null()) reply["pos"] = row.pos;
        api.enqueue("POST", QStringLiteral("/api/v2/auth/login"), StandInReply::ok(reply));
        ASSERT_TRUE(waitOutcome(auth->login(request)).ok());
        EXPECT_EQ(storage->deviceRole(), row.role);
    }

    // Without a base URL the refresh asks nothing and answers none.
    v2->setBaseUrl(std::nullopt);
    api.clearRequests();
    const auto refreshed = waitOutcome(auth->refreshSession());
    ASSERT_TRUE(refreshed.ok());
    EXPECT_FALSE(refreshed.value->has_value());
    EXPECT_TRUE(api.requests().isEmpty());
}

// ---- POS session ----------------------------------------------------------------------------

TEST_F(AuthServiceTest, ARevokedDeviceTokenIsReplacedWithinOneOpenPos) {
    signIn();
    valueOf(auth->openPos());
    const QString first = *tenant->deviceTokens.begin();
    // The client still holds the first token, which the server no longer knows. The next attach
    // gets a 401, openPos registers again and attaches with the new token, and the registrations
    // go from 1 to 2.
    tenant->deviceTokens.clear();  // the server forgets the device

    int forcedLogouts = 0;
    // Counts the calls of the logout handler. The 401 that openPos repairs by itself must not
    // reach it, or a cashier would be signed out although the device was only registered anew.
    client->setOnUnauthorized([&] { ++forcedLogouts; });
    const Cashier cashier = valueOf(auth->openPos());
    EXPECT_EQ(cashier.id, 7);
    EXPECT_EQ(tenant->registrations, 2);
    const std::optional<QString> second = secret(QStringLiteral("device_token"));
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(*second, first);
    // The new token has to replace the old one both in the secure store and in the client, or the
    // next start would load the one that the server has dropped.
    EXPECT_EQ(client->deviceToken(), second);
    EXPECT_EQ(forcedLogouts, 0);
    // The same installation registers again.
    EXPECT_EQ(tenant->lastRegistration["device_uuid"],
              storage->prefString(QStringLiteral("device_uuid"))->toStdString());
}

TEST_F(AuthServiceTest, ASecond401OnAttachLogsOut) {
    signIn();
    // Every attach is refused.
    api.route("POST", QStringLiteral("/api/v2/auth/attach"), [](const StandInRequest &) {
        return StandInReply::error(401, QStringLiteral("ERR_DEVICE_UNKNOWN"));
    });
    int forcedLogouts = 0;
    client->setOnUnauthorized([&] { ++forcedLogouts; });
    auto outcome = waitOutcome(auth->openPos());
    ASSERT_TRUE(outcome.apiError.has_value());
    EXPECT_EQ(outcome.apiError->statusCode(), 401);
    EXPECT_EQ(forcedLogouts, 1);
    // One attach after the first registration and one after the second. Then openPos gives up: the
    // second 401 goes to the handler and to the caller, so there is no endless loop of
    // registrations.
    EXPECT_EQ(api.requestsTo("POST", QStringLiteral("/api/v2/auth/attach")).size(), 2);
    EXPECT_EQ(tenant->registrations, 2);
}

TEST_F(AuthServiceTest, AnUnreadableComputerNameRegistersAsCashierOnWeb) {
    // This auth object cannot read a computer name. That decides two fields of the registration,
    // the device name and the platform, where the fixture's usual reader gives TILL-01 and
    // windows.
    auth = makeAuth(client, v2, [] { return std::optional<QString>(); });
    signIn();
    valueOf(auth->openPos());
    EXPECT_EQ(tenant->lastRegistration["device_name"], "Cashier");
    EXPECT_EQ(tenant->lastRegistration["platform"], "web");
}

TEST_F(AuthServiceTest, ReleaseNeverFails) {
    signIn();
    // The connection ends without a reply. Neither this nor the missing base URL below may turn
    // into an error for the caller.
    api.enqueue("POST", QStringLiteral("/api/v2/device/release"), StandInReply::dropped());
    EXPECT_TRUE(waitOutcome(auth->releasePos()).ok());
    v2->setBaseUrl(std::nullopt);
    EXPECT_TRUE(waitOutcome(auth->releasePos()).ok());
}

// ---- session refresh and sign-out -----------------------------------------------------------

TEST_F(AuthServiceTest, RefreshPassesOn401AndKeepsTheSessionOnOtherErrors) {
    signIn();
    api.enqueue("GET", QStringLiteral("/api/v2/auth/me"),
                StandInReply::error(422, QStringLiteral("ERR_X"), QStringLiteral("no")));
    // Callers have to tell two results apart: success without a value means that nothing new was
    // learned and the stored session stays in use, while a 401 comes back as an error because the
    // sign-in itself is no longer valid.
    auto other = waitOutcome(auth->refreshSession());
    ASSERT_TRUE(other.ok());
    EXPECT_FALSE(other.value->has_value());
    EXPECT_TRUE(storage->appSession().has_value());

    // The server forgets the user's token while the client goes on sending it, which leads to the
    // 401.
    tenant->userTokens.clear();
    auto refused = waitOutcome(auth->refreshSession());
    ASSERT_TRUE(refused.apiError.has_value());
    EXPECT_EQ(refused.apiError->statusCode(), 401);
}

TEST_F(AuthServiceTest, LogoutTellsTheServerThenForgetsTheUserButNotTheDevice) {
    signIn();
    valueOf(auth->openPos());
    // The server can end the token only if the call still carries it, so the local clearing has to
    // come after the request. The empty userTokens below shows that this order was kept.
    finish(auth->logout());
    EXPECT_EQ(api.requestsTo("POST", QStringLiteral("/api/v2/auth/logout")).size(), 1);
    EXPECT_TRUE(tenant->userTokens.isEmpty());
    EXPECT_FALSE(secret(QStringLiteral("cashier_token")).has_value());
    EXPECT_FALSE(storage->appSession().has_value());
    EXPECT_FALSE(storage->cashier().has_value());
    EXPECT_FALSE(client->cashierToken().has_value());
    // The device token belongs to the installation and not to the user, so it stays in memory and
    // in the secure store for whoever signs in next.
    EXPECT_TRUE(client->deviceToken().has_value());
    EXPECT_TRUE(secret(QStringLiteral("device_token")).has_value());

    // Without a token in memory no call is made, and the local session is cleared all the same.
    api.clearRequests();
    finish(auth->logout());
    EXPECT_TRUE(api.requests().isEmpty());
}

TEST_F(AuthServiceTest, ChangingTheAccountKeepsTheInstallationUuid) {
    signIn();
    valueOf(auth->openPos());
    // Read before the change, to compare with what is left afterwards and with what the next
    // registration sends.
    const auto uuid = storage->prefString(QStringLiteral("device_uuid"));
    // Goes further than logout: the subdomain and the device token are dropped too, since both
    // belong to the old account. The uuid stays, so the new registration names the same
    // installation.
    finish(auth->changeAccount());
    EXPECT_FALSE(storage->subdomain().has_value());
    EXPECT_FALSE(secret(QStringLiteral("device_token")).has_value());
    EXPECT_FALSE(secret(QStringLiteral("cashier_token")).has_value());
    EXPECT_FALSE(client->cashierToken().has_value());
    EXPECT_FALSE(client->deviceToken().has_value());
    EXPECT_EQ(storage->prefString(QStringLiteral("device_uuid")), uuid);
    EXPECT_EQ(valueOf(auth->bootstrap()), StartDestination::accountSetup);

    signIn();
    valueOf(auth->openPos());
    EXPECT_EQ(tenant->lastRegistration["device_uuid"], uuid->toStdString());
}

}  // namespace

// The cashier's rights live in the plain preferences; a profile edited there (or stored without
// its tag) signs the cashier out at the next start, and the next sign-in reads it from the server.
TEST_F(AuthServiceTest, ATamperedCashierProfileSignsTheCashierOut) {
    // The sign-in is remembered; otherwise the restarts below would lead to login for want of a
    // token, whatever the state of the profile.
    signIn(true);
    const Cashier cashier = valueOf(auth->openPos());
    // Must hold for the first edit below to be a real change of rights.
    ASSERT_FALSE(cashier.isAdmin);
    // The tag lies beside the profile in the preferences, but the key goes to the secure store.
    // Whoever changes the profile in the preferences therefore does not find the key there.
    EXPECT_TRUE(preferencesText().contains("cashier_tag"));
    EXPECT_TRUE(secret(QStringLiteral("cashier_key")).has_value());
    EXPECT_FALSE(preferencesText().contains(secret(QStringLiteral("cashier_key")).value_or(QStringLiteral("-")).toUtf8()));

    // A restart with the untouched profile keeps the cashier signed in.
    openStorage();
    auth = makeAuth(client, v2);
    EXPECT_EQ(valueOf(auth->bootstrap()), StartDestination::home);
    // This auth object is new, so its cashier was read from the storage during bootstrap.
    EXPECT_EQ(auth->currentCashier(), cashier);

    struct Edit {
        const char *name;
        std::function<void()> apply;
    };
    const std::vector<Edit> edits = {
        {"rights raised", [&] {
             // Written as a plain preference and not through saveCashier, so the tag beside it is
             // still that of the unchanged profile.
             Json raised = cashier.toJson();
             raised["is_admin"] = true;
             raised["discount_limit"] = 100;
             finish(storage->savePrefString(QStringLiteral("cashier"), QString::fromStdString(raised.dump())));
         }},
        {"tag removed", [&] { finish(storage->removePref(QStringLiteral("cashier_tag"))); }},
        {"tag of another profile", [&] {
             finish(storage->savePrefString(QStringLiteral("cashier_tag"), QString(64, QLatin1Char('0'))));
         }},
    };
    for (const Edit &edit : edits) {
        SCOPED_TRACE(edit.name);
        // Puts a valid profile and tag back, so that the edit of this row is the only thing wrong.
        finish(storage->saveCashier(cashier));
        edit.apply();
        openStorage();
        // The storage already refuses the profile when it is read, before bootstrap has run.
        EXPECT_FALSE(storage->cashier().has_value()) << "an edited profile never grants its rights";
        auth = makeAuth(client, v2);
        EXPECT_EQ(valueOf(auth->bootstrap()), StartDestination::login);
        EXPECT_FALSE(storage->cashier().has_value());
        // Bootstrap deletes the refused profile instead of merely ignoring it. The remembered
        // token goes too, so the cashier has to sign in again.
        EXPECT_FALSE(storage->prefString(QStringLiteral("cashier")).has_value());
        EXPECT_FALSE(secret(QStringLiteral("cashier_token")).has_value());
        EXPECT_FALSE(client->cashierToken().has_value());

        // Signing in again reads the profile from the server, with its rights as they are.
        LoginRequest request{tenant->username, tenant->password, true, false};
        valueOf(auth->login(request));
        EXPECT_EQ(valueOf(auth->openPos()), cashier);
        // Reads the profile back after another restart, which shows that openPos stored it with a
        // tag that matches.
        openStorage();
        EXPECT_EQ(storage->cashier(), cashier);
    }
}

}  // namespace kelu

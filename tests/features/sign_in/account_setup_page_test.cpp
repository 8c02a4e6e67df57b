// The account setup screen on its own against the stand-in: what the account ID field lets in,
// the checks at submit (which send nothing), the inactive form while the health check runs, a
// health answer that is not "ok", the sign-up options by mode, and a screen closed while its
// check runs.
#include "auth_page_fixture.h"

#include "support/pump_until.h"

#include "core/l10n/account_setup_texts.h"
#include "core/l10n/connection_texts.h"
#include "features/sign_in/account_setup_page.h"
#include "features/sign_in/inline_message.h"
#include "features/sign_in/primary_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace kelu {

namespace {

// Adds to the shared sign-in fixture a screen whose ways out are replaced by counters and a list,
// so a case can tell what the screen asked for without a session, a terminal or a browser being
// involved.
class AccountSetupScreenTest : public AuthScreenFixture {
protected:
    // The callbacks hold a pointer to the fixture, so the screen must not outlive the case. Each
    // case keeps it in a local unique_ptr, which sees to that.
    std::unique_ptr<AccountSetupPage> makeScreen() {
        AccountSetupScreenSetup setup;
        setup.auth = auth.get();
        setup.client = client;
        setup.locale = &locale();
        setup.theme = &theme();
        setup.accountConfigured = [this] { ++configured; };
        // The co_return is what makes this lambda a coroutine; it finishes without waiting for
        // anything once the call is counted.
        setup.lanTerminal = [this]() -> QCoro::Task<void> {
            ++lanCalls;
            co_return;
        };
        // The address is recorded before the result is given, so a browser that fails to open
        // still counts as an attempt. browserOpens is read at the time of the call, which lets a
        // case change it.
        setup.openUrl = [this](const QUrl &url) {
            opened.push_back(url);
            return browserOpens;
        };
        setup.webOrigin = api.origin();
        auto screen = std::make_unique<AccountSetupPage>(std::move(setup));
        screen->resize(1100, 720);
        // The screen has to be shown, since isVisible() on a child label is false while its window
        // is hidden.
        screen->show();
        return screen;
    }
    int healthChecks() const { return int(api.requestsTo("GET", QStringLiteral("/api/v2/health")).size()); }

    int configured = 0;
    int lanCalls = 0;
    bool browserOpens = true;
    std::vector<QUrl> opened;
};

// Capitals are dropped and not turned into lower case: from "My Store.1" the M, the space, the S
// and the point go, which leaves "ytore1".
TEST_F(AccountSetupScreenTest, TheFieldDropsEveryCharacterOutsideLowerCaseLettersDigitsAndHyphens) {
    auto screen = makeScreen();
    QTest::keyClicks(screen->accountField(), QStringLiteral("My Store.1"));
    EXPECT_EQ(screen->accountField()->text(), QStringLiteral("ytore1"));
    EXPECT_EQ(screen->controller().accountId(), QStringLiteral("ytore1"));
    EXPECT_EQ(screen->accountField()->layoutDirection(), Qt::LeftToRight);
}

TEST_F(AccountSetupScreenTest, InvalidIdsAreRefusedAtSubmitWithoutARequest) {
    struct Case {
        const char *typed;
        QString message;
    };
    // These ids hold only characters the field lets in, so they are typed unchanged and it is the
    // check at submit that refuses them: a hyphen at either end, two in a row, or no text at all,
    // which has its own message.
    const Case cases[] = {
        {"", AccountSetupTexts::subdomainRequired()},
        {"-store", AccountSetupTexts::subdomainInvalid()},
        {"store-", AccountSetupTexts::subdomainInvalid()},
        {"my--store", AccountSetupTexts::subdomainInvalid()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        auto screen = makeScreen();
        QTest::keyClicks(screen->accountField(), QString::fromLatin1(c.typed));
        QTest::keyClick(screen->accountField(), Qt::Key_Return);
        EXPECT_TRUE(screen->fieldErrorLabel()->isVisible());
        EXPECT_EQ(screen->fieldErrorLabel()->text(), c.message);
        EXPECT_FALSE(screen->controller().busy());
    }
    EXPECT_EQ(healthChecks(), 0);
    EXPECT_EQ(configured, 0);
}

TEST_F(AccountSetupScreenTest, WhileTheCheckRunsEveryInputIsInactiveThenTheAccountIsStored) {
    // The delayed answer keeps the check running while the inactive form is examined; an immediate
    // one could free the form first.
    api.enqueue("GET", QStringLiteral("/api/v2/health"),
                StandInReply::json(200, Json{{"status", "ok"}}).after(300));
    auto screen = makeScreen();
    QTest::keyClicks(screen->accountField(), QStringLiteral("my-store-1"));
    QTest::mouseClick(screen->startButton(), Qt::LeftButton);
    // No events are processed between the click and these checks, so the form has to go inactive
    // within the click itself, leaving no gap for a second one.
    EXPECT_FALSE(screen->accountField()->isEnabled());
    EXPECT_TRUE(screen->startButton()->busy());
    EXPECT_TRUE(screen->startButton()->text().isEmpty());
    EXPECT_FALSE(screen->createButton()->isEnabled());
    EXPECT_FALSE(screen->lanButton()->isEnabled());
    // A real click on the disabled button, to show that the callback is not reached, beyond the
    // button merely looking inactive.
    QTest::mouseClick(screen->lanButton(), Qt::LeftButton);
    EXPECT_EQ(lanCalls, 0);
    ASSERT_TRUE(pumpUntil([&] { return configured == 1; }));
    EXPECT_EQ(storage->subdomain(), QStringLiteral("my-store-1"));
    EXPECT_FALSE(screen->controller().busy());
    EXPECT_TRUE(screen->accountField()->isEnabled());
}

TEST_F(AccountSetupScreenTest, AHealthAnswerThatIsNotOkFailsStoresNothingAndTypingClearsTheBox) {
    // All three come with status 200, so success of the request is not enough: the body must be a
    // JSON object whose status is "ok". A web page, another status and an array holding "ok" all
    // fail.
    const StandInReply answers[] = {
        StandInReply::raw(200, "<html>hello</html>", "text/html"),
        StandInReply::json(200, Json{{"status", "starting"}}),
        StandInReply::json(200, Json::array({"ok"})),
    };
    for (const StandInReply &answer : answers) {
        SCOPED_TRACE(answer.body.toStdString());
        // One queued answer for the one check made in each round.
        api.enqueue("GET", QStringLiteral("/api/v2/health"), answer);
        auto screen = makeScreen();
        QTest::keyClicks(screen->accountField(), QStringLiteral("shop"));
        QTest::keyClick(screen->accountField(), Qt::Key_Return);
        ASSERT_TRUE(pumpUntil([&] { return screen->errorBox() != nullptr; }));
        EXPECT_EQ(screen->errorBox()->text(), ConnectionTexts::accountUnavailable());
        EXPECT_FALSE(storage->subdomain().has_value());
        // The first keystroke after a failure takes the box away.
        QTest::keyClicks(screen->accountField(), QStringLiteral("x"));
        EXPECT_EQ(screen->errorBox(), nullptr);
    }
    EXPECT_EQ(configured, 0);
}

TEST_F(AccountSetupScreenTest, SignUpOptionsByMode) {
    struct Case {
        const char *name;
        Json options;  // null: the request fails
        bool browserOpens;
        std::optional<QString> info;
        bool opensBrowser;
    };
    // An unknown mode with a usable address acts like "web", and an absent mode does not by itself
    // stop the sign-up. Without a usable web address, as with the empty and the file: ones, the
    // browser is not called and the person is told to visit the site.
    const Case cases[] = {
        {"hidden", Json{{"mode", "hidden"}}, true, AccountSetupTexts::suVisitSite(), false},
        {"web", Json{{"mode", "web"}, {"web_url", "https://kelu.app/signup"}}, true, AccountSetupTexts::suAfterWeb(), true},
        {"unknown mode", Json{{"mode", "other"}, {"web_url", "https://kelu.app/signup"}}, false,
         AccountSetupTexts::suOpenFailed(), true},
        {"no address", Json{{"web_url", ""}}, true, AccountSetupTexts::suVisitSite(), false},
        {"not a web page", Json{{"web_url", "file:///etc/passwd"}}, true, AccountSetupTexts::suVisitSite(), false},
        {"failed request", Json(), true, AccountSetupTexts::suVisitSite(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lives through the whole loop, so the addresses of the previous round have to
        // go for the count below to concern this one only.
        opened.clear();
        browserOpens = c.browserOpens;
        // A null options value is turned into a 503 answer, which ends in the same message as the
        // hidden mode.
        api.enqueue("GET", QStringLiteral("/app-signup/options"),
                    c.options.is_null() ? StandInReply::error(503, QStringLiteral("ERR_DOWN"), QStringLiteral("Down"))
                                        : StandInReply::ok(c.options));
        auto screen = makeScreen();
        QTest::mouseClick(screen->createButton(), Qt::LeftButton);
        EXPECT_FALSE(screen->createButton()->isEnabled());
        ASSERT_TRUE(pumpUntil([&] { return !screen->controller().signupBusy(); }));
        EXPECT_EQ(screen->infoLabel()->text(), c.info.value_or(QString()));
        // Trouble with signing up appears only as information; the error box is left to the
        // account check.
        EXPECT_EQ(screen->errorBox(), nullptr);
        EXPECT_EQ(opened.size(), c.opensBrowser ? 1u : 0u);
        EXPECT_TRUE(screen->createButton()->isEnabled());
    }
}

TEST_F(AccountSetupScreenTest, AScreenClosedWhileTheCheckRunsTouchesNothing) {
    // The delay leaves time to close the screen while its request is still unanswered.
    api.enqueue("GET", QStringLiteral("/api/v2/health"),
                StandInReply::json(200, Json{{"status", "ok"}}).after(500));
    auto screen = makeScreen();
    // Becomes null by itself when the screen is destroyed, which proves that the reset below
    // really deleted it.
    QPointer<AccountSetupPage> watched = screen.get();
    QTest::keyClicks(screen->accountField(), QStringLiteral("shop"));
    QTest::keyClick(screen->accountField(), Qt::Key_Return);
    // Waits until the request has arrived, so the screen is closed in the middle of the check and
    // not before it began.
    ASSERT_TRUE(pumpUntil([&] { return healthChecks() == 1; }));
    screen.reset();
    EXPECT_TRUE(watched.isNull());
    // The service still finishes its own work (the account is stored by it), but nothing of the
    // screen runs: the session is not told.
    // The client is pointed at the account last, right before the screen's step would go on.
    ASSERT_TRUE(pumpUntil([&] { return v2->baseUrl().has_value(); }));
    EXPECT_EQ(storage->subdomain(), QStringLiteral("shop"));
    EXPECT_EQ(configured, 0);
}

}  // namespace

}  // namespace kelu

// The sign-up wizard on its own against the vendor's stand-in: the suggested account ID and its
// check 450 ms after the last change (a late answer never lands on a newer ID), the form's checks,
// the code that verifies at its sixth digit, and the wait for the new account: one status
// request at a time, failed requests asked again, the failed step, the time limit, and no way
// out while it waits.
#include "auth_page_fixture.h"

#include "support/pump_until.h"

#include "core/l10n/account_setup_texts.h"
#include "core/l10n/connection_texts.h"
#include "features/sign_in/sign_up_texts.h"
#include "features/sign_in/inline_message.h"
#include "features/sign_in/primary_button.h"
#include "features/sign_in/signup_page.h"
#include "presentation/navigation/page_stack.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace kelu {

namespace {

const QString kCheck = QStringLiteral("/signup/check-subdomain");
const QString kStart = QStringLiteral("/app-signup");

class SignupScreenTest : public AuthScreenFixture {
protected:
    // The wizard over a base page, as the account setup screen shows it.
    SignupPage *open(SignupTiming timing = {}) {
        stack = std::make_unique<PageStack>();
        stack->push(new QWidget);
        SignupScreenSetup setup;
        setup.auth = auth.get();
        setup.locale = &locale();
        setup.theme = &theme();
        setup.accountConfigured = [this] { ++configured; };
        setup.service = std::make_shared<SignupService>(client, [] { return QStringLiteral("en"); },
                                                        QStringLiteral("windows"), api.origin());
        setup.timing = timing;
        auto *screen = new SignupPage(std::move(setup));
        stack->push(screen);
        stack->resize(1100, 760);
        stack->show();
        EXPECT_TRUE(pumpUntil([&] { return screen->controller().options().has_value(); }));
        return screen;
    }

    // Replaces the field's text key by key (any script: QTest::keyClicks knows ASCII only).
    static void type(QLineEdit *field, const QString &text) {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        for (const QChar c : text) {
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // Fills the form with valid details.
    static void fill(SignupPage *screen, const QString &subdomain = QStringLiteral("new-shop")) {
        type(screen->field(SignupField::storeName), QStringLiteral("New Shop"));
        type(screen->field(SignupField::subdomain), subdomain);
        type(screen->field(SignupField::name), QStringLiteral("Ola"));
        type(screen->field(SignupField::email), QStringLiteral(" ola@example.com "));
        type(screen->field(SignupField::phone), QStringLiteral("0590000000"));
        type(screen->field(SignupField::password), QStringLiteral(" pass 12 "));
        screen->termsBox()->setChecked(true);
    }

    // Through create and the code, to the wait for the account.
    SignupPage *toProvisioning(SignupTiming timing) {
        SignupPage *screen = open(timing);
        fill(screen);
        QTest::mouseClick(screen->primaryButton(), Qt::LeftButton);
        EXPECT_TRUE(pumpUntil([&] { return screen->controller().step() == SignupStep::verify; }));
        QTest::keyClicks(screen->codeField(), vendor->mailedCode);
        EXPECT_TRUE(pumpUntil([&] { return screen->controller().step() == SignupStep::provisioning; }));
        return screen;
    }

    QString checkedId(int index) const {
        const QList<StandInRequest> checks = api.requestsTo("GET", kCheck);
        return index < checks.size() ? checks[index].query : QString();
    }

    std::unique_ptr<PageStack> stack;
    int configured = 0;
};

TEST_F(SignupScreenTest, TheStoreNameSuggestsTheIdWhichIsCheckedAfterTheUserPauses) {
    SignupPage *screen = open();
    QTest::keyClicks(screen->field(SignupField::storeName), QStringLiteral("My Shop 1"));
    EXPECT_EQ(screen->field(SignupField::subdomain)->text(), QStringLiteral("my-shop-1"));
    EXPECT_EQ(screen->controller().availability(), SubdomainAvailability::unknown);
    ASSERT_TRUE(pumpUntil([&] { return screen->controller().availability() == SubdomainAvailability::available; }));
    // One check, for the whole name: the keystrokes before the pause asked nothing.
    ASSERT_EQ(api.requestsTo("GET", kCheck).size(), 1);
    EXPECT_EQ(checkedId(0), QStringLiteral("subdomain=my-shop-1"));
    EXPECT_EQ(screen->availabilityLabel()->text(), QStringLiteral("✓ ") + SignUpTexts::suSubdomainFree());

    // Once typed in, the ID is the user's: capitals are dropped and the store name no longer
    // changes it; every keystroke makes the availability unknown again.
    QTest::keyClicks(screen->field(SignupField::subdomain), QStringLiteral("X"));
    EXPECT_EQ(screen->field(SignupField::subdomain)->text(), QStringLiteral("my-shop-1"));
    EXPECT_EQ(screen->controller().availability(), SubdomainAvailability::unknown);
    QTest::keyClicks(screen->field(SignupField::storeName), QStringLiteral(" Plus"));
    EXPECT_EQ(screen->field(SignupField::subdomain)->text(), QStringLiteral("my-shop-1"));
}

TEST_F(SignupScreenTest, AnArabicStoreNameEmptiesTheIdAndAnInvalidIdIsNeverChecked) {
    SignupPage *screen = open();
    QTest::keyClicks(screen->field(SignupField::storeName), QStringLiteral("Shop"));
    EXPECT_EQ(screen->field(SignupField::subdomain)->text(), QStringLiteral("shop"));
    type(screen->field(SignupField::storeName), QStringLiteral("متجر النور"));
    EXPECT_TRUE(screen->field(SignupField::subdomain)->text().isEmpty());
    type(screen->field(SignupField::subdomain), QStringLiteral("shop-"));
    // A valid ID typed after it is checked; the pause before it starts its own clock.
    type(screen->field(SignupField::subdomain), QStringLiteral("demo"));
    ASSERT_TRUE(pumpUntil([&] { return screen->controller().availability() == SubdomainAvailability::taken; }));
    ASSERT_EQ(api.requestsTo("GET", kCheck).size(), 1);
    EXPECT_EQ(checkedId(0), QStringLiteral("subdomain=demo"));
    EXPECT_EQ(screen->availabilityLabel()->text(), QStringLiteral("✗ ") + SignUpTexts::suSubdomainTaken());
}

TEST_F(SignupScreenTest, AnAnswerForAnIdNoLongerTypedIsDropped) {
    SignupPage *screen = open();
    // The answer for "shopa" (free) comes late, after the user has typed on.
    api.enqueue("GET", kCheck, StandInReply::json(200, Json{{"available", true}}).after(1500));
    vendor->takenSubdomains.insert(QStringLiteral("shopab"));
    QTest::keyClicks(screen->field(SignupField::subdomain), QStringLiteral("shopa"));
    ASSERT_TRUE(pumpUntil([&] { return api.requestsTo("GET", kCheck).size() == 1; }));
    QTest::keyClicks(screen->field(SignupField::subdomain), QStringLiteral("b"));
    ASSERT_TRUE(pumpUntil([&] {
        return api.requestsTo("GET", kCheck).size() == 2 && screen->controller().checksInFlight() == 0;
    }));
    EXPECT_EQ(checkedId(1), QStringLiteral("subdomain=shopab"));
    EXPECT_EQ(screen->controller().availability(), SubdomainAvailability::taken);
}

TEST_F(SignupScreenTest, TheFormsChecksSendNothing) {
    struct Case {
        const char *name;
        SignupField field;
        QString value;
        QString message;
    };
    const Case cases[] = {
        {"store name of spaces", SignupField::storeName, QStringLiteral("   "), SignUpTexts::suRequired()},
        {"id with a hyphen at the end", SignupField::subdomain, QStringLiteral("shop-"), AccountSetupTexts::subdomainInvalid()},
        {"empty id", SignupField::subdomain, QString(), AccountSetupTexts::subdomainRequired()},
        {"name of spaces", SignupField::name, QStringLiteral("  "), SignUpTexts::suRequired()},
        {"email without a dot", SignupField::email, QStringLiteral("ola@example"), SignUpTexts::suEmailInvalid()},
        {"email with two at signs", SignupField::email, QStringLiteral("o@la@example.com"), SignUpTexts::suEmailInvalid()},
        {"phone of six", SignupField::phone, QStringLiteral("  123456  "), SignUpTexts::suRequired()},
        {"password of seven", SignupField::password, QStringLiteral(" 234567"), SignUpTexts::suPasswordShort()},
    };
    SignupPage *screen = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fill(screen);
        type(screen->field(c.field), c.value);
        QTest::mouseClick(screen->primaryButton(), Qt::LeftButton);
        ASSERT_TRUE(screen->controller().fieldError(c.field).has_value());
        EXPECT_EQ(*screen->controller().fieldError(c.field), c.message);
    }
    // The shortest texts that pass: a phone of seven after trimming, a password of eight with
    // its spaces; the terms still missing keep everything here.
    fill(screen);
    type(screen->field(SignupField::phone), QStringLiteral(" 1234567 "));
    type(screen->field(SignupField::password), QStringLiteral("       8"));
    screen->termsBox()->setChecked(false);
    QTest::mouseClick(screen->primaryButton(), Qt::LeftButton);
    EXPECT_FALSE(screen->controller().fieldError(SignupField::phone).has_value());
    EXPECT_FALSE(screen->controller().fieldError(SignupField::password).has_value());
    ASSERT_NE(screen->errorBox(), nullptr);
    EXPECT_EQ(screen->errorBox()->text(), SignUpTexts::suAcceptTerms());
    EXPECT_TRUE(api.requestsTo("POST", kStart).isEmpty());
}

TEST_F(SignupScreenTest, CreateSendsTheFormEvenForATakenIdAndShowsTheServersFieldError) {
    // Lists without the defaults: the defaults are sent and the drop-downs show no choice.
    vendor->options = Json{{"mode", "native"},
                           {"countries", Json::array({Json{{"code", "JO"}, {"name", "Jordan"}, {"currency", "JOD"}},
                                                      Json{{"code", "XX"}, {"name", "Nowhere"}, {"currency", "XXX"}}})},
                           {"currencies", Json::array({Json{{"code", "JOD"}, {"name", "Dinar"}}})}};
    SignupPage *screen = open();
    EXPECT_EQ(screen->countryBox()->currentIndex(), -1);
    EXPECT_EQ(screen->currencyBox()->currentIndex(), -1);
    EXPECT_EQ(screen->currencyBox()->itemText(0), QStringLiteral("Dinar (JOD)"));
    fill(screen, QStringLiteral("demo"));
    ASSERT_TRUE(pumpUntil([&] { return screen->controller().availability() == SubdomainAvailability::taken; }));
    QTest::mouseClick(screen->primaryButton(), Qt::LeftButton);
    EXPECT_TRUE(screen->primaryButton()->busy());
    EXPECT_FALSE(screen->field(SignupField::email)->isEnabled());
    EXPECT_FALSE(screen->termsBox()->isEnabled());
    EXPECT_FALSE(screen->backButton()->isEnabled());
    ASSERT_TRUE(pumpUntil([&] { return !screen->controller().busy(); }));
    const QList<StandInRequest> sent = api.requestsTo("POST", kStart);
    ASSERT_EQ(sent.size(), 1);
    const Json form = sent[0].json();
    EXPECT_EQ(form["subdomain"], "demo");
    EXPECT_EQ(form["email"], "ola@example.com");
    EXPECT_EQ(form["password"], " pass 12 ");
    EXPECT_EQ(form["setup"], (Json{{"country", "PS"}, {"base_currency", "ILS"}}));
    EXPECT_EQ(form["terms"], true);
    // The field's own message, not the reply's general one.
    ASSERT_NE(screen->errorBox(), nullptr);
    EXPECT_EQ(screen->errorBox()->text(), QStringLiteral("taken"));
    EXPECT_EQ(screen->controller().step(), SignupStep::details);

    // A country whose currency is listed sets it; one whose currency is not keeps it.
    screen->controller().chooseCountry(QStringLiteral("JO"));
    EXPECT_EQ(screen->controller().baseCurrency(), QStringLiteral("JOD"));
    screen->controller().chooseCountry(QStringLiteral("XX"));
    EXPECT_EQ(screen->controller().baseCurrency(), QStringLiteral("JOD"));
}

TEST_F(SignupScreenTest, TheSixthDigitVerifiesAndTheWaitCannotBeLeft) {
    SignupPage *screen = open(SignupTiming{450, 20, 60000});
    vendor->statusPollsBeforeEnd = 1000000;  // the account is never ready in this test
    fill(screen);
    QTest::mouseClick(screen->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return screen->controller().step() == SignupStep::verify; }));
    EXPECT_EQ(screen->backButton(), nullptr);
    const QString verify = QStringLiteral("/app-signup/%1/verify").arg(*screen->controller().signupId());
    // Five digits and the button: nothing is sent. Letters never get in.
    QTest::keyClicks(screen->codeField(), QStringLiteral("12a345"));
    EXPECT_EQ(screen->codeField()->text(), QStringLiteral("12345"));
    QTest::mouseClick(screen->primaryButton(), Qt::LeftButton);
    EXPECT_TRUE(api.requestsTo("POST", verify).isEmpty());
    // A wrong sixth digit sends at once and shows the server's refusal; the step stays.
    QTest::keyClicks(screen->codeField(), QStringLiteral("9"));
    ASSERT_TRUE(pumpUntil([&] { return screen->errorBox() != nullptr; }));
    EXPECT_EQ(api.requestsTo("POST", verify).size(), 1);
    EXPECT_EQ(screen->errorBox()->text(), QStringLiteral("Wrong code"));
    EXPECT_EQ(screen->controller().step(), SignupStep::verify);
    // Resend says so.
    QTest::mouseClick(screen->resendButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return vendor->resends == 1 && !screen->controller().busy(); }));
    EXPECT_EQ(screen->infoLabel()->text(), SignUpTexts::suResent());

    type(screen->codeField(), vendor->mailedCode);
    ASSERT_TRUE(pumpUntil([&] { return screen->controller().step() == SignupStep::provisioning; }));
    EXPECT_FALSE(stack->canPop());
    EXPECT_FALSE(screen->leave());
    EXPECT_FALSE(stack->pop());
    EXPECT_EQ(stack->top(), screen);
}

TEST_F(SignupScreenTest, TheStatusIsAskedOneRequestAtATimeAndFailedRequestsAreAskedAgain) {
    std::vector<qint64> arrivals;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&api, &TenantStandIn::requestReceived, &api, [&](const StandInRequest &request) {
        if (request.path.endsWith(QStringLiteral("/status"))) arrivals.push_back(clock.elapsed());
    });
    SignupPage *screen = open(SignupTiming{450, 10, 600000});
    fill(screen);
    QTest::mouseClick(screen->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return screen->controller().step() == SignupStep::verify; }));
    const QString status = QStringLiteral("/app-signup/%1/status").arg(*screen->controller().signupId());
    // Each answer takes far longer than the pause between polls; one of them fails.
    const int slow = 400;
    api.enqueue("GET", status, {StandInReply::ok(Json{{"ready", false}}).after(slow),
                                StandInReply::error(500, QStringLiteral("ERR_SERVER"), QStringLiteral("Oops")).after(slow),
                                StandInReply::ok(Json{{"ready", false}}).after(slow)});
    QTest::keyClicks(screen->codeField(), vendor->mailedCode);
    ASSERT_TRUE(pumpUntil([&] { return screen->controller().step() == SignupStep::ready; }));
    ASSERT_GE(arrivals.size(), 4u);
    // A request is sent only after the previous one was answered, never beside it.
    for (std::size_t i = 1; i < arrivals.size(); ++i) {
        EXPECT_GE(arrivals[i] - arrivals[i - 1], slow) << i;
    }
    EXPECT_TRUE(stack->canPop());
    EXPECT_EQ(screen->titleLabel()->text(), SignUpTexts::suReady());
}

TEST_F(SignupScreenTest, TheVendorsFailureAndTheTimeLimitEachEndTheWaitWithAWayOut) {
    {
        vendor->provisioningFails = true;
        SignupPage *screen = toProvisioning(SignupTiming{450, 10, 600000});
        ASSERT_TRUE(pumpUntil([&] { return screen->controller().step() == SignupStep::failed; }));
        EXPECT_EQ(screen->titleLabel()->text(), SignUpTexts::suTitle());
        ASSERT_NE(screen->findChild<InlineMessage *>(), nullptr);
        EXPECT_EQ(screen->findChild<InlineMessage *>()->text(), SignUpTexts::suFailed());
        EXPECT_TRUE(screen->leave());
    }
    {
        // The answer to the status never comes within the test: the limit ends the wait.
        vendor->provisioningFails = false;
        vendor->signups.clear();
        api.route("GET", QStringLiteral("/app-signup/{uuid}/status"),
                  [](const StandInRequest &) { return StandInReply::ok(Json{{"ready", true}}).after(600000); });
        SignupPage *screen = toProvisioning(SignupTiming{450, 10, 300});
        ASSERT_TRUE(pumpUntil([&] { return screen->controller().step() == SignupStep::timedOut; }));
        EXPECT_TRUE(stack->canPop());
        EXPECT_EQ(screen->titleLabel()->text(), SignUpTexts::suTitle());
        ASSERT_NE(screen->findChild<InlineMessage *>(), nullptr);
        EXPECT_EQ(screen->findChild<InlineMessage *>()->text(), SignUpTexts::suTimedOut());
        QPointer<SignupPage> watched = screen;
        EXPECT_TRUE(screen->leave());
        ASSERT_TRUE(pumpUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return watched.isNull();
        }));
    }
}

TEST_F(SignupScreenTest, TheReadyAccountIsSetUpOnThisDeviceOrTheStepStays) {
    SignupPage *screen = toProvisioning(SignupTiming{450, 10, 600000});
    ASSERT_TRUE(pumpUntil([&] { return screen->controller().step() == SignupStep::ready; }));
    // The new account's API is not up yet: the message, and the button again.
    api.enqueue("GET", QStringLiteral("/api/v2/health"), StandInReply::json(503, Json{{"status", "down"}}));
    QTest::mouseClick(screen->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return screen->errorBox() != nullptr; }));
    EXPECT_EQ(screen->controller().step(), SignupStep::ready);
    EXPECT_EQ(configured, 0);
    QPointer<SignupPage> watched = screen;
    QTest::mouseClick(screen->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return configured == 1; }));
    EXPECT_EQ(storage->subdomain(), QStringLiteral("new-shop"));
    EXPECT_NE(stack->top(), watched.data());
}

}  // namespace

}  // namespace kelu

// The screens before a session in the running program, as a new user meets them: a fresh profile
// sets up its account (health check), signs in and reaches home; a wrong password shows the
// server's message; a session elsewhere is taken over; the sign-up wizard ends at the sign-in
// of the new account; the expired notice; a switch of language keeps what was typed. PNGs of
// each screen, wide and narrow, in Arabic and English, under build/screens/signin.
#include "presentation/shell/shell_fixture.h"

#include "presentation/kit/shown_top_level.h"
#include "support/pump_until.h"
#include "support/throwing_secure_store.h"
#include "support/vendor_web_routes.h"

#include "core/i18n/locale_controller.h"
#include "core/l10n/sign_in_texts.h"
#include "core/services/api_config.h"
#include "core/services/fallback_secure_store.h"
#include "core/services/preference_store.h"
#include "core/services/storage_service.h"
#include "features/sign_in/sign_up_texts.h"
#include "core/l10n/text_table.h"
#include "core/theme/theme_controller.h"
#include "features/sign_in/account_setup_page.h"
#include "features/sign_in/auth_header.h"
#include "features/sign_in/auth_layout.h"
#include "features/sign_in/forgot_password_dialog.h"
#include "features/sign_in/inline_message.h"
#include "features/sign_in/login_page.h"
#include "features/sign_in/primary_button.h"
#include "features/sign_in/session_conflict_dialog.h"
#include "features/sign_in/signup_page.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/snackbar.h"
#include "shell/app_router.h"
#include "presentation/navigation/device_mode.h"
#include "shell/kelu_app.h"
#include "presentation/navigation/page_stack.h"
#include "presentation/navigation/session_controller.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace kelu {

namespace {

// The sign-in route. The tests read the requests recorded for it to check that a refused form
// sends nothing and that a takeover sends one request more.
const QString kLogin = QStringLiteral("/api/v2/auth/login");

// Drives the whole program through its real widgets. Nothing starts in SetUp: each test first
// seeds the account, session or storage it needs and then calls start(), since what is stored by
// then decides the first route, such as /setup with no account or /pos with a cashier session.
class SignInFlow : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        vendor = std::make_shared<VendorWeb>();
        installVendorWebRoutes(api, vendor);
    }
    // The page on top of the stack, or null when it is of another type, so a test can also poll
    // this until a page appears. The pointer is only borrowed. Look the page up again after
    // shootHere(), because its pictures switch the language and a pointer taken before them may no
    // longer be the page on show.
    template <typename T>
    T *screen() {
        return qobject_cast<T *>(shell->window().stack().top());
    }
    void shootHere(const QString &name) { shoot(name, 420, QStringLiteral("signin")); }
    // A dialog as it shows now, beside the screens' pictures.
    static void shootDialog(QWidget *dialog, const QString &name) {
        // KELU_BUILD_DIR is a string literal that the compiler joins to the rest of the path.
        // mkpath also succeeds when the folder is already there, so each picture can ask for it.
        const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/signin");
        QDir().mkpath(folder);
        // Pending layout and paint work runs first, so the picture shows the dialog in its settled
        // state.
        QCoreApplication::processEvents();
        // One picture, in the language now in force, whose code ends the file name: with the code
        // "en", session-conflict is saved as session-conflict-en.png.
        dialog->grab().save(QStringLiteral("%1/%2-%3.png").arg(folder, name, TextTable::current().code()));
    }

    // Types the user's name and password and presses the sign-in button.
    void signIn(LoginPage *login, const QString &password) {
        // keyClicks adds to what a field holds, so both fields are emptied first; a remembered
        // name or an earlier attempt may still be there. The name is typed with two leading spaces
        // on purpose: the request must carry it without them, while the password goes in exactly
        // as given.
        login->usernameField()->clear();
        QTest::keyClicks(login->usernameField(), QStringLiteral("  ") + tenant->username);
        login->passwordField()->clear();
        QTest::keyClicks(login->passwordField(), password);
        // Returns while the sign-in is still running. That lets a caller check the busy state at
        // once, and it means every caller has to wait for the route, the error or the dialog it
        // expects.
        QTest::mouseClick(login->signInButton(), Qt::LeftButton);
    }

    // Shared with the installed routes, so a test can read what they recorded, such as the mailed
    // code and the last sign-up form.
    std::shared_ptr<VendorWeb> vendor;
};

TEST_F(SignInFlow, AFreshProfileSetsUpItsAccountSignsInAndReachesHome) {
    start();
    // Nothing was seeded, so there is no stored account and the program opens on the setup page.
    ASSERT_TRUE(waitForRoute("/setup"));
    EXPECT_EQ(shell->router().kind(), RouteKind::accountSetup);
    auto *setup = screen<AccountSetupPage>();
    ASSERT_NE(setup, nullptr);
    shootHere(QStringLiteral("setup"));
    setup = screen<AccountSetupPage>();
    QTest::keyClicks(setup->accountField(), QStringLiteral("shop"));
    // The Return key submits the form here, without the button.
    QTest::keyClick(setup->accountField(), Qt::Key_Return);
    ASSERT_TRUE(waitForRoute("/login"));
    // One submit makes one health check, and the account name is in storage by the time the
    // sign-in page shows.
    EXPECT_EQ(api.requestsTo("GET", QStringLiteral("/api/v2/health")).size(), 1);
    EXPECT_EQ(storage->subdomain(), QStringLiteral("shop"));

    auto *login = screen<LoginPage>();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->accountLine()->text(), QStringLiteral("shop.") + ApiConfig::apiDomain());
    EXPECT_TRUE(login->usernameField()->text().isEmpty());
    EXPECT_FALSE(login->rememberBox()->isChecked());
    shootHere(QStringLiteral("login"));
    login = screen<LoginPage>();
    // Empty fields are refused before anything is sent.
    QTest::mouseClick(login->signInButton(), Qt::LeftButton);
    // One press reports both empty fields together; the first error does not hide the second.
    EXPECT_EQ(login->usernameError()->text(), SignInTexts::usernameRequired());
    EXPECT_EQ(login->passwordError()->text(), SignInTexts::passwordRequired());
    EXPECT_TRUE(api.requestsTo("POST", kLogin).isEmpty());

    // Ticked before the failed attempt. The choice has to outlast that failure and the language
    // switches of the pictures, because the last line of this test expects the name to be stored.
    QTest::mouseClick(login->rememberBox(), Qt::LeftButton);
    EXPECT_TRUE(login->controller().remember());
    signIn(login, QStringLiteral(" ") + tenant->password);  // wrong: a leading space counts
    // While it runs every input is inactive and the button shows only its spinner; the eye still
    // toggles.
    EXPECT_FALSE(login->usernameField()->isEnabled());
    EXPECT_FALSE(login->passwordField()->isEnabled());
    EXPECT_FALSE(login->rememberBox()->isEnabled());
    EXPECT_FALSE(login->changeAccountButton()->isEnabled());
    EXPECT_FALSE(login->forgotButton()->isEnabled());
    EXPECT_FALSE(login->lanButton()->isEnabled());
    EXPECT_TRUE(login->signInButton()->busy());
    QTest::mouseClick(login->eyeButton(), Qt::LeftButton);
    EXPECT_EQ(login->passwordField()->echoMode(), QLineEdit::Normal);
    // errorBox() is null while there is no message, so its appearance marks the end of the refused
    // request.
    ASSERT_TRUE(pumpUntil([&] { return login->errorBox() != nullptr; }));
    EXPECT_EQ(login->errorBox()->text(), QStringLiteral("Wrong user name or password"));
    EXPECT_EQ(login->passwordField()->text(), QStringLiteral(" ") + tenant->password);
    const Json refused = api.requestsTo("POST", kLogin).last().json();
    EXPECT_EQ(refused["username"], tenant->username.toStdString());  // trimmed
    EXPECT_EQ(refused["password"], " " + tenant->password.toStdString());  // as typed
    shootHere(QStringLiteral("login-wrong-password"));

    login = screen<LoginPage>();
    signIn(login, tenant->password);
    ASSERT_TRUE(waitForRoute("/pos"));
    EXPECT_EQ(shell->session().state().status, SessionStatus::authenticated);
    EXPECT_EQ(storage->rememberedUsername(), tenant->username);
}

TEST_F(SignInFlow, ASessionElsewhereIsListedAndTakenOver) {
    seedAccount();
    // The tenant now answers a sign-in without force with a conflict and this list. The bare 5 is
    // not an object and must be skipped, so three entries give two rows.
    tenant->otherSessionActive = true;
    tenant->otherSessions = Json::array({Json{{"kind", "pos"}, {"kind_label", "Till"}, {"device", "Front desk"},
                                              {"ip", "10.0.0.5"}},
                                         5,
                                         Json{{"kind", "web"}, {"kind_label", "Browser"}, {"last_at", "2026-12-15 09:30"}}});
    start();
    ASSERT_TRUE(waitForRoute("/login"));
    auto *login = screen<LoginPage>();
    ASSERT_NE(login, nullptr);

    // No: the form stays as it was, with nothing shown.
    signIn(login, tenant->password);
    ASSERT_TRUE(pumpUntil([] { return shownTopLevel<SessionConflictDialog>() != nullptr; }));
    SessionConflictDialog *dialog = shownTopLevel<SessionConflictDialog>();
    const QList<QLabel *> titles = dialog->findChildren<QLabel *>(QStringLiteral("sessionTitle"));
    const QList<QLabel *> details = dialog->findChildren<QLabel *>(QStringLiteral("sessionDetail"));
    // Asserted rather than expected, because the lines below index both lists.
    ASSERT_EQ(titles.size(), 2);
    // The label and the device are joined by a dash. The second entry has no device and no
    // address, so its title is the label alone and its detail is the time alone.
    EXPECT_EQ(titles[0]->text(), QStringLiteral("Till — Front desk"));
    EXPECT_EQ(details[0]->text(), QStringLiteral("IP: 10.0.0.5"));
    EXPECT_EQ(titles[1]->text(), QStringLiteral("Browser"));
    EXPECT_EQ(details[1]->text(), QStringLiteral("2026-12-15 09:30"));
    shootDialog(dialog, QStringLiteral("session-conflict"));
    QTest::mouseClick(dialog->noButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([] { return shownTopLevel<SessionConflictDialog>() == nullptr; }));
    // Declining is not a failure: no message appears, the form is no longer busy and the route has
    // not changed.
    EXPECT_EQ(login->errorBox(), nullptr);
    EXPECT_FALSE(login->controller().busy());
    EXPECT_EQ(shell->router().location(), "/login");

    // Yes: signed in again with force, and home.
    QTest::mouseClick(login->signInButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([] { return shownTopLevel<SessionConflictDialog>() != nullptr; }));
    QTest::mouseClick(shownTopLevel<SessionConflictDialog>()->yesButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForRoute("/pos"));
    const QList<StandInRequest> sent = api.requestsTo("POST", kLogin);
    // Three requests: the one declined, the second press that met the conflict again, and the one
    // sent after Yes. Only the last may carry force.
    ASSERT_EQ(sent.size(), 3);
    EXPECT_FALSE(sent[1].json().contains("force"));
    EXPECT_EQ(sent[2].json()["force"], true);
}

TEST_F(SignInFlow, TheRowsOfAConflictReply) {
    // A reply without details, or with sessions that are not an array, gives no rows instead of
    // failing.
    EXPECT_TRUE(conflictRows(std::nullopt).empty());
    EXPECT_TRUE(conflictRows(Json{{"sessions", "none"}}).empty());
    // The middle entry is a plain string and is dropped; the two objects keep their order.
    const std::vector<ConflictSessionRow> rows = conflictRows(Json{{"sessions", Json::array({
        Json{{"kind", "phone"}, {"device", ""}, {"ip", ""}, {"last_at", 1734256200}},
        "skipped",
        Json{{"kind", "pos"}, {"kind_label", "Till"}, {"device", "Front desk"}, {"ip", "10.0.0.5"},
             {"last_at", "today"}},
    })}});
    ASSERT_EQ(rows.size(), 2u);
    // An unknown kind such as "phone" becomes other. With no label and an empty device the title
    // stays empty, the empty address is left out, and a numeric time is shown as its plain digits.
    EXPECT_EQ(rows[0], (ConflictSessionRow{ConflictSessionKind::other, QString(), QStringLiteral("1734256200")}));
    // When both the address and the time are present they share one line, the address first.
    EXPECT_EQ(rows[1], (ConflictSessionRow{ConflictSessionKind::pos, QStringLiteral("Till — Front desk"),
                                           QStringLiteral("IP: 10.0.0.5 · today")}));
}

TEST_F(SignInFlow, TheExpiredNoticeAndTheRememberedUserStayUntilTheNextSubmit) {
    seedCashierSession();
    finish(storage->saveRememberedUsername(tenant->username));
    start();
    ASSERT_TRUE(waitForRoute("/pos"));
    // Ends the session from inside the program, not through the user's logout; this is what brings
    // up the expired notice on the sign-in page.
    shell->session().forceLogout();
    ASSERT_TRUE(waitForRoute("/login"));
    auto *login = screen<LoginPage>();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->usernameField()->text(), tenant->username);
    EXPECT_TRUE(login->rememberBox()->isChecked());
    ASSERT_NE(login->errorBox(), nullptr);
    EXPECT_EQ(login->errorBox()->text(), SignInTexts::sessionExpiredBody());
    // Typing alone must not clear the notice; only a submit does.
    QTest::keyClicks(login->passwordField(), QStringLiteral("x"));
    ASSERT_NE(login->errorBox(), nullptr);
    shootHere(QStringLiteral("login-expired"));
    login = screen<LoginPage>();
    // A language switch keeps the typed text and the notice.
    EXPECT_EQ(login->passwordField()->text(), QStringLiteral("x"));
    ASSERT_NE(login->errorBox(), nullptr);
    login->passwordField()->clear();
    QTest::keyClicks(login->passwordField(), tenant->password);
    QTest::mouseClick(login->signInButton(), Qt::LeftButton);
    // Checked before any waiting, so the notice has to go at the press itself and not when the
    // reply arrives.
    EXPECT_EQ(login->errorBox(), nullptr);
    ASSERT_TRUE(waitForRoute("/pos"));
}

TEST_F(SignInFlow, TheSignUpWizardEndsAtTheSignInOfTheNewAccount) {
    start();
    ASSERT_TRUE(waitForRoute("/setup"));
    auto *setup = screen<AccountSetupPage>();
    ASSERT_NE(setup, nullptr);
    QTest::mouseClick(setup->createButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return screen<SignupPage>() != nullptr; }));
    auto *wizard = screen<SignupPage>();
    // The page can be on the stack before its fields are built, so the first field is awaited
    // separately.
    ASSERT_TRUE(pumpUntil([&] { return wizard->field(SignupField::storeName) != nullptr; }));
    // The setup page is still alive beneath the wizard, and its controller counts as busy while
    // the wizard is open.
    EXPECT_TRUE(setup->controller().signupBusy());
    QTest::keyClicks(wizard->field(SignupField::storeName), QStringLiteral("Nour Market"));
    // Only the store name was typed. The wizard derives the subdomain from it, "Nour Market"
    // giving "nour-market", and checks it by a request, so the result has to be awaited.
    ASSERT_TRUE(pumpUntil([&] { return wizard->controller().availability() == SubdomainAvailability::available; }));
    QTest::keyClicks(wizard->field(SignupField::name), QStringLiteral("Ola"));
    QTest::keyClicks(wizard->field(SignupField::email), QStringLiteral("ola@example.com"));
    QTest::keyClicks(wizard->field(SignupField::phone), QStringLiteral("0590000000"));
    QTest::keyClicks(wizard->field(SignupField::password), QStringLiteral("long enough"));
    QTest::mouseClick(wizard->termsBox(), Qt::LeftButton);
    EXPECT_TRUE(wizard->controller().termsAccepted());
    shootHere(QStringLiteral("signup-details"));
    wizard = screen<SignupPage>();
    // The typed details survive the language switches of the pictures.
    EXPECT_EQ(wizard->field(SignupField::subdomain)->text(), QStringLiteral("nour-market"));
    QTest::mouseClick(wizard->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return wizard->controller().step() == SignupStep::verify; }));
    shootHere(QStringLiteral("signup-verify"));
    wizard = screen<SignupPage>();
    // The complete code moves the wizard on by itself; no button is pressed in this step.
    QTest::keyClicks(wizard->codeField(), vendor->mailedCode);
    ASSERT_TRUE(pumpUntil([&] { return wizard->controller().step() == SignupStep::ready; }));
    shootHere(QStringLiteral("signup-ready"));
    wizard = screen<SignupPage>();
    QTest::mouseClick(wizard->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForRoute("/login"));
    ASSERT_TRUE(pumpUntil([&] { return screen<LoginPage>() != nullptr; }));
    EXPECT_EQ(storage->subdomain(), QStringLiteral("nour-market"));
    EXPECT_EQ(vendor->lastSignupForm["store_name"], "Nour Market");
    // Only the sign-in page is left: the wizard and the setup page beneath it are both gone from
    // the stack.
    EXPECT_EQ(shell->window().stack().count(), 1);
}

TEST_F(SignInFlow, TheForgotPasswordDialogSendsOnlyAValidAddress) {
    seedAccount();
    start();
    ASSERT_TRUE(waitForRoute("/login"));
    auto *login = screen<LoginPage>();
    QTest::mouseClick(login->forgotButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([] { return shownTopLevel<ForgotPasswordDialog>() != nullptr; }));
    ForgotPasswordDialog *dialog = shownTopLevel<ForgotPasswordDialog>();
    shootDialog(dialog, QStringLiteral("forgot-password"));
    struct Case {
        const char *typed;
        bool valid;
    };
    // Spaces around the address are ignored, but a space inside it, a second @, nothing before the
    // @ or a domain without a dot keeps the button inactive.
    const Case cases[] = {
        {"owner@shop.ps", true},   {"  owner@shop.ps  ", true}, {"owner@shop", false},
        {"own@er@shop.ps", false}, {"@shop.ps", false},         {"own er@shop.ps", false},
        {"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        dialog->emailField()->clear();
        QTest::keyClicks(dialog->emailField(), QString::fromLatin1(c.typed));
        EXPECT_EQ(dialog->sendButton()->isEnabled(), c.valid);
    }
    dialog->emailField()->clear();
    // Backspace leaves "owner@shop.", a domain that ends in its dot. The button must turn inactive
    // again, and Return must not send past it.
    QTest::keyClicks(dialog->emailField(), QStringLiteral("owner@shop.p"));
    QTest::keyClick(dialog->emailField(), Qt::Key_Backspace);
    EXPECT_FALSE(dialog->sendButton()->isEnabled());
    QTest::keyClick(dialog->emailField(), Qt::Key_Return);
    EXPECT_TRUE(api.requestsTo("POST", QStringLiteral("/app-auth/forgot")).isEmpty());

    // A refusal shows its message and keeps the address; the next send confirms.
    QTest::keyClicks(dialog->emailField(), QStringLiteral("ps"));
    // Queued for one request only: the first send gets this refusal and the second gets the
    // route's usual reply.
    api.enqueue("POST", QStringLiteral("/app-auth/forgot"),
                StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QStringLiteral("Too many requests")));
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    // The request is still running here, so the address cannot change under it and the dialog
    // cannot be cancelled.
    EXPECT_FALSE(dialog->emailField()->isEnabled());
    EXPECT_FALSE(dialog->cancelButton()->isEnabled());
    ASSERT_TRUE(pumpUntil([&] { return !dialog->controller().busy(); }));
    EXPECT_EQ(dialog->errorLabel()->text(), QStringLiteral("Too many requests"));
    EXPECT_EQ(dialog->emailField()->text(), QStringLiteral("owner@shop.ps"));
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return dialog->controller().sent(); }));
    // The whole body is compared, so it must hold the address and nothing else.
    EXPECT_EQ(api.requestsTo("POST", QStringLiteral("/app-auth/forgot")).last().json(),
              (Json{{"email", "owner@shop.ps"}}));
    EXPECT_TRUE(dialog->confirmButton()->isVisible());
    shootDialog(dialog, QStringLiteral("forgot-password-sent"));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([] { return shownTopLevel<ForgotPasswordDialog>() == nullptr; }));
    EXPECT_EQ(shell->router().location(), "/login");
}

TEST_F(SignInFlow, WithoutASecretServiceTheSignInGoesOnAndSaysOnceThatNothingIsKept) {
    // The program's store over a platform store that fails every call.
    const QString prefs = profile.filePath(QStringLiteral("no-keyring-preferences.json"));
    // Replaces the fixture's storage before the account is seeded and the program starts, so that
    // both use the failing store.
    storage = valueOf(StorageService::create(PreferenceStore::open(prefs),
                                             std::make_unique<FallbackSecureStore>(std::make_unique<ThrowingSecureStore>())));
    seedAccount();
    start();
    ASSERT_TRUE(waitForRoute("/login"));
    auto *login = screen<LoginPage>();
    ASSERT_NE(login, nullptr);
    // Not remembered: the sign-in removes the stored token, the call that failed first.
    signIn(login, tenant->password);
    ASSERT_TRUE(waitForRoute("/pos")) << shell->router().location();
    // The failed call has switched the storage to memory, and the user is told so by a notice of
    // the info kind, not by an error that stops the sign-in.
    EXPECT_FALSE(storage->secretsPersist());
    Snackbar *notice = Snackbar::showingOn(&shell->window());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->message(), SignInTexts::secretsNotKept());
    EXPECT_EQ(notice->kind(), SnackKind::info);
    shootHere(QStringLiteral("signed-in-without-keyring"));
    // Removes the first notice by hand, so that one found after the second sign-in can only be
    // new.
    delete Snackbar::showingOn(&shell->window());

    // Signed out and in again within the run: the tokens are in memory, and nothing is said again.
    finish(shell->session().logout());
    ASSERT_TRUE(waitForRoute("/login"));
    login = screen<LoginPage>();
    // Ticked this time, so the token is meant to be kept; reading it back below shows that it is
    // held in memory although the platform store fails.
    QTest::mouseClick(login->rememberBox(), Qt::LeftButton);
    signIn(login, tenant->password);
    ASSERT_TRUE(waitForRoute("/pos"));
    EXPECT_TRUE(valueOf(storage->cashierToken()).has_value());
    Snackbar *again = Snackbar::showingOn(&shell->window());
    // Another notice may be showing; only a repeat of this message is wrong.
    EXPECT_TRUE(again == nullptr || again->message() != SignInTexts::secretsNotKept());
}

TEST_F(SignInFlow, TheLanTerminalLinkTurnsTheDeviceModeOn) {
    seedAccount();
    start();
    ASSERT_TRUE(waitForRoute("/login"));
    // Pressed with an account but no session: the device mode is reached from the sign-in page
    // without signing in.
    QTest::mouseClick(screen<LoginPage>()->lanButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForRoute("/device"));
    EXPECT_TRUE(shell->deviceMode().value());
    // The choice is also written to the preferences, together with a 16-character tenant tag and a
    // device id, and not only held by the running program.
    EXPECT_EQ(storage->prefString(QStringLiteral("rst.lan.enrolled")), QStringLiteral("1"));
    EXPECT_EQ(storage->prefString(QStringLiteral("rst.lan.tenant_tag"))->size(), 16);
    EXPECT_TRUE(storage->prefString(QStringLiteral("device_uuid")).has_value());
}

}  // namespace

}  // namespace kelu

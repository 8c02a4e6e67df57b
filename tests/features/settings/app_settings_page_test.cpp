// The app settings page in the running program: its cards for the signed-in user, and the
// deletion of the company account, which ends on account setup with the local catalog, the
// account's preferences and both tokens gone. PNGs under build/screens/settings.
#include "presentation/shell/shell_fixture.h"
#include "presentation/kit/shown_top_level.h"
#include "support/pump_until.h"
#include "support/tenant_routes_settings.h"

#include "core/l10n/app_strings.h"
#include "core/session/app_session.h"
#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/db/tables/products.h"
#include "data/repositories/product_repository.h"
#include "presentation/kit/dialog_action_button.h"
#include "features/settings/app_settings_page.h"
#include "features/settings/delete_account_dialog.h"
#include "shell/app_router.h"
#include "shell/app_services.h"
#include "shell/kelu_app.h"
#include "presentation/navigation/page_stack.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace kelu {

namespace {

Json ownerSession(bool superAdmin) {
    return {{"user", {{"id", 3}, {"name", "Salma"}, {"username", "owner"}, {"is_super_admin", superAdmin},
                      {"is_admin", true}}},
            {"services", Json::array({"pos", "management"})},
            {"permissions", Json::array({"pos.sell", "settings.company.view", "settings.company.update"})},
            {"features", Json::object()},
            {"company", {{"name", "Corner Shop"}, {"business_type", "retail"}}}};
}

class AppSettingsScreenTest : public ShellFixture {
protected:
    // Must run before start(), so that the shell finds the account, both tokens and the session
    // already stored when it comes up.
    void signInAs(const Json &session) {
        settingsTenant = std::make_shared<SettingsTenant>();
        installSettingsRoutes(api, settingsTenant);
        seedAccount();
        const QString token = QStringLiteral("user-token-seeded");
        // The same token goes into the tenant's list here and into local storage on the next line;
        // the two have to match for the till to hold a token the tenant lists.
        tenant->userTokens.insert(token);
        finish(storage->saveCashierToken(token));
        finish(storage->saveDeviceToken(QStringLiteral("device-token-seeded")));
        finish(storage->saveAppSession(AppSession::fromJson(session)));
        // The lambda captures the session by value because the route is answered long after this
        // call has returned and its reference parameter has ended.
        api.route("GET", QStringLiteral("/api/v2/auth/me"), [session](const StandInRequest &) { return StandInReply::ok(session); });
    }

    // Waits in two steps, as a matching location does not by itself give a page to work with. The
    // checks are EXPECT since ASSERT cannot be used in a method that returns a value; on a timeout
    // the result is null, so callers test it before use.
    AppSettingsPage *openPage() {
        shell->router().go("/erp/settings/app");
        EXPECT_TRUE(waitForRoute("/erp/settings/app")) << shell->router().location();
        AppSettingsPage *screen = nullptr;
        EXPECT_TRUE(pumpUntil([&] {
            // Searches below the top page of the stack alone, so a settings page further down is
            // not picked up by mistake.
            screen = shell->window().stack().top()->findChild<AppSettingsPage *>();
            return screen != nullptr;
        }));
        return screen;
    }

    // Presses the page's delete button; the dialog once it has read the deletion info.
    DeleteAccountDialog *openDeletion(AppSettingsPage *screen) {
        // The click is queued and runs from the event loop while the wait below is pumping, not
        // inside this statement. With the page as context object, Qt drops the call if the page is
        // destroyed first.
        QTimer::singleShot(0, screen, [screen] { screen->findChild<QPushButton *>(QStringLiteral("deleteAccountButton"))->click(); });
        DeleteAccountDialog *dialog = nullptr;
        const bool shown = pumpUntil([&] {
            // Looked up afresh on each poll. A dialog that is open but still loading does not
            // count, because its buttons depend on the deletion info.
            dialog = shownTopLevel<DeleteAccountDialog>();
            return dialog && !dialog->loading();
        });
        // After a timeout the pointer may hold a dialog that is still loading, so null is returned
        // instead and the caller's ASSERT_NE stops the test.
        return shown ? dialog : nullptr;
    }

    std::shared_ptr<SettingsTenant> settingsTenant;
};

TEST_F(AppSettingsScreenTest, TheAccountCardNamesTheRole) {
    // The first flag wins over a role name: "Owners" is ignored for a super admin. With the second
    // flag alone, a role name replaces the general label, and without either flag "Accounting" is
    // ignored and the plain user label is shown.
    EXPECT_EQ(AppSettingsPage::roleText(true, true, std::string("Owners")), QStringLiteral("مدير عام"));
    EXPECT_EQ(AppSettingsPage::roleText(false, true, std::nullopt), QStringLiteral("مدير"));
    EXPECT_EQ(AppSettingsPage::roleText(false, true, std::string("Accounting")), QStringLiteral("Accounting"));
    EXPECT_EQ(AppSettingsPage::roleText(false, false, std::string("Accounting")), QStringLiteral("مستخدم"));
}

TEST_F(AppSettingsScreenTest, TheDeletionRulesReadTheServersInfo) {
    // An answer of the wrong shape falls back to the cautious defaults: no deletion, an empty
    // account name and 90 days.
    const DeletionInfo none = DeletionInfo::fromJson(Json::array());
    EXPECT_FALSE(none.canDelete);
    EXPECT_EQ(none.account, "");
    EXPECT_EQ(none.retentionDays, 90);
    // Only a real JSON boolean grants deletion, so the text "true" does not. The days are cut, not
    // rounded: 30.7 gives 30.
    const DeletionInfo text = DeletionInfo::fromJson(Json{{"can_delete", "true"}, {"account", "shop"}, {"retention_days", 30.7}});
    EXPECT_FALSE(text.canDelete);
    EXPECT_EQ(text.retentionDays, 30);
    EXPECT_EQ(purgeDateOf(Json{{"purge_after", "2027-01-14"}}), "2027-01-14");
    EXPECT_EQ(purgeDateOf(Json::array()), "");
    EXPECT_EQ(purgeDateOf(Json::object()), "");

    struct Case {
        QString password;
        QString confirm;
        std::string account;
        bool ready;
    };
    // The confirmation is compared trimmed and without regard to case, so "  SHOP " matches
    // "shop". An empty account name matches nothing, not even an empty confirmation; otherwise a
    // missing name would enable the button with a password alone.
    const std::vector<Case> cases = {
        {" pw ", "  SHOP ", "shop", true},
        {"pw", "shop", "Shop", true},
        {"", "shop", "shop", false},
        {"pw", "shop", "", false},
        {"pw", "", "", false},
        {"pw", "shop2", "shop", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(deletionReady(c.password, c.confirm, c.account), c.ready)
            << c.password.toStdString() << "|" << c.confirm.toStdString() << "|" << c.account;
    }
}

TEST_F(AppSettingsScreenTest, DeletingTheAccountEndsOnAccountSetupWithTheAccountsDataGone) {
    signInAs(ownerSession(true));
    start();
    ASSERT_TRUE(waitForRoute("/hub")) << shell->router().location();
    // A catalog on this computer.
    AppDatabase &db = *shell->services().database;
    finish(db.run([](DbConnection &c) {
        ProductsCompanion row = ProductsCompanion::insert(QStringLiteral("7"));
        row.name = QStringLiteral("شاي");
        AppDatabase::products().insert(c, row);
    }));
    // Proves the row is stored first, so its absence at the end of the test shows removal and not
    // a failed insert.
    ASSERT_TRUE(valueOf(shell->services().productRepository->byId(QStringLiteral("7"))).has_value());

    AppSettingsPage *screen = openPage();
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(screen->findChild<QWidget *>(QStringLiteral("accountCard")), nullptr);
    QDir().mkpath(QStringLiteral(KELU_BUILD_DIR "/screens/settings"));
    shoot(QStringLiteral("app-settings"), 460, QStringLiteral("settings"));

    // Fetched again after the pictures, so nothing below relies on the pointer taken before shoot.
    screen = shell->window().stack().top()->findChild<AppSettingsPage *>();
    ASSERT_NE(screen, nullptr);
    DeleteAccountDialog *dialog = openDeletion(screen);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->canDelete());
    ASSERT_NE(dialog->deleteButton(), nullptr);
    // Both fields are still empty here, so the readiness rule keeps the button off.
    EXPECT_FALSE(dialog->deleteButton()->isEnabled());
    dialog->grab().save(QStringLiteral(KELU_BUILD_DIR "/screens/settings/delete-account-ar.png"));

    // A wrong password: the server's message, the fields keep what was typed.
    dialog->passwordField()->setText(QStringLiteral("wrong"));
    dialog->confirmField()->setText(QStringLiteral("  SHOP "));
    // The button needs just a non-empty password and a matching confirmation; whether the password
    // is right is for the server to say.
    ASSERT_TRUE(dialog->deleteButton()->isEnabled());
    finish(dialog->deleteAccount());
    ASSERT_TRUE(dialog->errorText().has_value());
    EXPECT_EQ(*dialog->errorText(), QStringLiteral("كلمة المرور غير صحيحة"));
    EXPECT_EQ(dialog->confirmField()->text(), QStringLiteral("  SHOP "));

    // The password exactly as typed, blanks included; the confirmation trimmed.
    settingsTenant->password = QStringLiteral(" s3cret ");
    // The confirmation is not typed again: the second attempt uses the text that outlived the
    // refused one.
    dialog->passwordField()->setText(QStringLiteral(" s3cret "));
    finish(dialog->deleteAccount());
    ASSERT_TRUE(dialog->doneText().has_value());
    // The confirmation loses its blanks but keeps its capitals; ignoring case belongs to the local
    // comparison, not to what is sent.
    EXPECT_EQ(settingsTenant->deletionBodies.back(), (Json{{"password", " s3cret "}, {"confirm", "SHOP"}}));
    EXPECT_EQ(*dialog->doneText(), AppStrings::delDone().replace(QStringLiteral("{d}"), QStringLiteral("2027-01-14")));
    dialog->findChild<DialogActionButton *>(QStringLiteral("doneConfirm"))->click();

    ASSERT_TRUE(waitForRoute("/setup")) << shell->router().location();
    EXPECT_FALSE(valueOf(shell->services().productRepository->byId(QStringLiteral("7"))).has_value());
    EXPECT_FALSE(valueOf(storage->cashierToken()).has_value());
    EXPECT_FALSE(valueOf(storage->deviceToken()).has_value());
    EXPECT_FALSE(storage->subdomain().has_value());
    EXPECT_FALSE(storage->appSession().has_value());
}

TEST_F(AppSettingsScreenTest, AUserWhoMayNotDeleteIsToldSoAndCanOnlyGoBack) {
    signInAs(ownerSession(false));
    start();
    ASSERT_TRUE(waitForRoute("/hub")) << shell->router().location();
    // Set before the page and dialog are opened, since the dialog reads the deletion info while it
    // is loading.
    settingsTenant->deletionInfo = Json{{"can_delete", false}, {"account", "shop"}};
    AppSettingsPage *screen = openPage();
    ASSERT_NE(screen, nullptr);
    DeleteAccountDialog *dialog = openDeletion(screen);
    ASSERT_NE(dialog, nullptr);
    // Without the right the button does not exist at all, which is different from the disabled
    // button in the test above.
    EXPECT_EQ(dialog->deleteButton(), nullptr);
    ASSERT_NE(dialog->findChild<QLabel *>(QStringLiteral("ownerOnly")), nullptr);
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("ownerOnly"))->text(), AppStrings::delOwnerOnly());
    dialog->backButton()->click();
    ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<DeleteAccountDialog>() == nullptr; }));
    EXPECT_EQ(shell->router().location(), "/erp/settings/app");
    // The subdomain is still stored, so going back has left the account on this computer.
    EXPECT_TRUE(storage->subdomain().has_value());
}

}  // namespace

}  // namespace kelu

// The services hub and the back-office shell in the running program, for a manager with the
// till and the back office: what the hub offers, the shell's menu bar from 1000 px and its
// drawer below, the app settings entry only where the session may open it, and PNGs of both at
// 1280 and 800 px in Arabic and English under build/screens/hub.
#include "presentation/shell/shell_fixture.h"

#include "core/l10n/app_strings.h"
#include "core/session/app_session.h"
#include "features/sign_in/account_setup_page.h"
#include "presentation/erp/app_drawer.h"
#include "presentation/erp/erp_menu_bar.h"
#include "presentation/erp/erp_shell.h"
#include "presentation/kit/list_page.h"
#include "presentation/kit/lookup_page.h"
#include "support/tenant_routes_erp.h"
#include "presentation/hub/hub_page.h"
#include "shell/app_router.h"
#include "shell/app_shell.h"
#include "shell/kelu_app.h"
#include "presentation/navigation/page_stack.h"
#include "presentation/navigation/routes.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

namespace kelu {

namespace {

Json managerSession() {
    return {{"user", {{"id", 3}, {"name", "Salma"}, {"username", "cashier1"}}},
            {"services", Json::array({"pos", "management", "inventory"})},
            {"permissions", Json::array({"pos.sell", "sales.documents.view", "catalog.items.view",
                                          "inventory.balances.view", "sales.sessions.view"})},
            {"features", Json::object()},
            {"company", {{"name", "Corner Shop"}, {"business_type", "retail"}}}};
}

// A till-and-stock account without the back office's service.
Json stockKeeperSession() {
    Json session = managerSession();
    session["services"] = Json::array({"pos", "inventory"});
    session["permissions"] = Json::array({"pos.sell", "inventory.balances.view"});
    return session;
}

}  // namespace

class HubAndShellScreens : public ShellFixture {
protected:
    void signInAs(const Json &session) {
        seedAccount();
        const QString token = QStringLiteral("user-token-seeded");
        tenant->userTokens.insert(token);
        finish(storage->saveCashierToken(token));
        finish(storage->saveAppSession(AppSession::fromJson(session)));
        // The start-up's refresh reads the same session back.
        api.route("GET", QStringLiteral("/api/v2/auth/me"),
                  [session](const StandInRequest &) { return StandInReply::ok(session); });
    }
    QWidget *top() { return shell->window().stack().top(); }
};

TEST_F(HubAndShellScreens, AManagerSeesTheHubAndTheBackOfficeShell) {
    signInAs(managerSession());
    start();
    ASSERT_TRUE(waitForRoute("/hub")) << shell->router().location();
    auto *hub = qobject_cast<HubPage *>(top());
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->subtitle()->text(), AppStrings::welcome() + QStringLiteral(" Salma"));
    // The till and the settings tile, no restaurant; the back office's shortcuts.
    EXPECT_EQ(hub->tilesFor("/pos").size(), 1);
    EXPECT_EQ(hub->tilesFor("/pos/settings").size(), 1);
    EXPECT_TRUE(hub->tilesFor("/restaurant").isEmpty());
    EXPECT_EQ(hub->tilesFor("/erp/invoices").size(), 1);
    ASSERT_NE(hub->appSettingsButton(), nullptr);
    shoot(QStringLiteral("hub"), 800, QStringLiteral("hub"));

    shell->router().go("/erp/invoices");
    ASSERT_TRUE(waitForRoute("/erp/invoices"));
    auto *erp = qobject_cast<ErpShell *>(top());
    ASSERT_NE(erp, nullptr);
    shell->window().resize(1280, 800);
    ASSERT_TRUE(QTest::qWaitFor([&] { return erp->menuBar() && erp->menuBar()->isVisible(); }, 30000));
    shoot(QStringLiteral("erp-invoices"), 800, QStringLiteral("hub"));
    // Below 1000 px the drawer stands in for the menu bar.
    shell->window().resize(800, 760);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !erp->menuBar()->isVisible(); }, 30000));
    erp = qobject_cast<ErpShell *>(top());
    ASSERT_NE(erp, nullptr);
    erp->openDrawer();
    QCoreApplication::processEvents();
    shell->window().grab().save(QStringLiteral(KELU_BUILD_DIR "/screens/hub/erp-drawer-ar-narrow.png"));
}

// A person types at once: the account setup's field has the keyboard when the program starts, and
// on the hub the till's tile has it, so Enter opens the till.
TEST_F(HubAndShellScreens, TheFirstScreensTakeTheKeyboardAtOnce) {
    start();
    ASSERT_TRUE(waitForRoute(std::string(Routes::setup))) << shell->router().location();
    QApplication::setActiveWindow(shell->window().window());
    auto *setupScreen = qobject_cast<AccountSetupPage *>(top());
    ASSERT_NE(setupScreen, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == setupScreen->accountField(); }, 30000));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("demo"));
    EXPECT_EQ(setupScreen->accountField()->text(), QStringLiteral("demo"));
    shell.reset();

    signInAs(managerSession());
    start();
    ASSERT_TRUE(waitForRoute("/hub")) << shell->router().location();
    QApplication::setActiveWindow(shell->window().window());
    auto *hub = qobject_cast<HubPage *>(top());
    ASSERT_NE(hub, nullptr);
    // The hub builds its tiles again when the session's refresh answers: ask for the tile each time.
    const auto tillHasTheKeyboard = [&] {
        const QList<QToolButton *> till = hub->tilesFor("/pos");
        return till.size() == 1 && QApplication::focusWidget() == till.front();
    };
    ASSERT_TRUE(QTest::qWaitFor(tillHasTheKeyboard, 30000));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(waitForRoute("/pos")) << shell->router().location();
}

TEST_F(HubAndShellScreens, AFeaturesRegisteredPageOpensInsideTheBackOfficeShell) {
    installErpRoutes(api, std::make_shared<ErpStore>());
    signInAs(managerSession());
    start();
    ASSERT_TRUE(waitForRoute("/hub")) << shell->router().location();
    shell->router().go("/erp/brands");
    ASSERT_TRUE(waitForRoute("/erp/brands"));
    auto *erp = qobject_cast<ErpShell *>(top());
    ASSERT_NE(erp, nullptr);
    auto *brands = erp->findChild<LookupPage *>(QStringLiteral("brandsScreen"));
    ASSERT_NE(brands, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return brands->state() == Page::State::empty; }, 30000));
    // Another folder's screen opens inside the same shell, never the page of a screen to come.
    shell->router().go("/erp/inventory/warehouses");
    ASSERT_TRUE(waitForRoute("/erp/inventory/warehouses"));
    erp = qobject_cast<ErpShell *>(top());
    ASSERT_NE(erp, nullptr);
    EXPECT_NE(erp->findChild<QWidget *>(QStringLiteral("warehousesScreen")), nullptr);
    EXPECT_EQ(erp->findChild<QWidget *>(QStringLiteral("notReady")), nullptr);
}

TEST_F(HubAndShellScreens, TheAppSettingsEntryShowsOnlyWhereTheSessionMayOpenIt) {
    signInAs(stockKeeperSession());
    start();
    ASSERT_TRUE(waitForRoute("/hub")) << shell->router().location();
    auto *hub = qobject_cast<HubPage *>(top());
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->appSettingsButton(), nullptr);
    // Neither does the drawer offer it.
    ASSERT_NE(hub->drawer(), nullptr);
    const QList<QListWidgetItem *> found =
        hub->drawer()->findChild<QListWidget *>()->findItems(QStringLiteral("إعدادات التطبيق"), Qt::MatchExactly);
    EXPECT_TRUE(found.isEmpty());
    shoot(QStringLiteral("hub-stock"), 800, QStringLiteral("hub"));
}

TEST_F(HubAndShellScreens, AHubEntryOpensOverTheHubAndGoingBackReturnsToIt) {
    signInAs(managerSession());
    start();
    ASSERT_TRUE(waitForRoute("/hub")) << shell->router().location();
    auto *hub = qobject_cast<HubPage *>(top());
    ASSERT_NE(hub, nullptr);
    shell->window().resize(1280, 800);
    QTest::mouseClick(hub->tilesFor("/erp/invoices").front(), Qt::LeftButton);
    auto *erp = qobject_cast<ErpShell *>(top());
    ASSERT_NE(erp, nullptr);
    EXPECT_EQ(shell->window().stack().count(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return erp->backButton()->isVisible(); }, 30000));
    // The section of the page is drawn active; the others are not.
    int active = 0;
    for (QAction *menu : erp->menuBar()->actions()) {
        if (!ErpMenuBar::isActive(menu)) continue;
        ++active;
        EXPECT_EQ(menu->text(), QStringLiteral("المبيعات"));
        EXPECT_EQ(menu->font().weight(), QFont::ExtraBold);
    }
    EXPECT_EQ(active, 1);
    QTest::mouseClick(erp->backButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<HubPage *>(top()) == hub; }, 30000));
    EXPECT_EQ(shell->router().location(), "/hub");

    // The gates replace the hub instead.
    QTest::mouseClick(hub->tilesFor("/pos").front(), Qt::LeftButton);
    ASSERT_TRUE(waitForRoute("/pos"));
    EXPECT_EQ(shell->window().stack().count(), 1);
}

TEST_F(HubAndShellScreens, F5OnTheHubReadsTheSessionAgainAndThePageFollowsIt) {
    signInAs(managerSession());
    start();
    ASSERT_TRUE(waitForRoute("/hub")) << shell->router().location();
    auto *hub = qobject_cast<HubPage *>(top());
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !api.requestsTo("GET", QStringLiteral("/api/v2/auth/me")).isEmpty() && !hub->refreshing(); }, 30000));
    const int before = api.requestsTo("GET", QStringLiteral("/api/v2/auth/me")).size();
    Json renamed = managerSession();
    renamed["user"]["name"] = "Salma K";
    api.route("GET", QStringLiteral("/api/v2/auth/me"),
              [renamed](const StandInRequest &) { return StandInReply::ok(renamed); });
    hub->setFocus();
    QTest::keyClick(hub, Qt::Key_F5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return api.requestsTo("GET", QStringLiteral("/api/v2/auth/me")).size() > before; }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hub->subtitle() && hub->subtitle()->text().endsWith(QStringLiteral("Salma K")); }, 30000));
    EXPECT_EQ(qobject_cast<HubPage *>(top()), hub);
}

}  // namespace kelu

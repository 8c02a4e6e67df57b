#include "restaurant_app_fixture.h"

#include "data/services/auth_service.h"
#include "presentation/shell/session_controller.h"
#include "shell/kelu_app.h"
#include "features/rst_floor/rst_floor_indicators.h"
#include "features/rst_hub/restaurant_hub_page.h"
#include "presentation/shell/routes.h"
#include "shell/app_router.h"
#include "shell/restaurant/restaurant_host.h"
#include "support/demo_tenant_restaurant.h"

#include <QTest>

namespace kelu {

void RestaurantAppTest::SetUp() {
    ShellFixture::SetUp();
    demo = installDemoTenant(api);
    seedAccount();
}

void RestaurantAppTest::startProgram() {
    AppServicesSetup made = setup();
    made.checkForUpdates = false;
    auto lan = std::make_shared<LanHubRuntimeOptions>();
    lan->advertise = false;
    lan->discoveryAddress = QHostAddress::LocalHost;
    lan->discoveryPort = 0;
    made.restaurantLan = lan;
    shell = valueOf(AppShell::start(std::move(made)));
    shell->window().resize(1100, 720);
    shell->window().show();
}

void RestaurantAppTest::signIn(const QString &user) {
    LoginRequest request;
    request.username = user;
    request.password = QStringLiteral("s3cret pass");
    valueOf(shell->session().login(request));
}

RestaurantServices &RestaurantAppTest::openHub() {
    startProgram();
    EXPECT_TRUE(waitForRoute(std::string(Routes::login)));
    signIn(QString::fromLatin1(DemoRestaurant::kUser));
    EXPECT_TRUE(waitForRoute(std::string(Routes::restaurant)));
    EXPECT_TRUE(eventually([&] { return hubPage() != nullptr; }));
    RestaurantServices *hub = shell->restaurant().builtHub();
    EXPECT_NE(hub, nullptr);
    EXPECT_TRUE(eventually([&] { return hub && hub->hubRuntime().isRunning() && hub->hubRuntime().server(); }));
    return *hub;
}

// The hub's status page, opened from the floor's devices indicator when the floor shows.
RestaurantHubPage *RestaurantAppTest::hubPage() const {
    QWidget *page = shell->router().page();
    if (!page) return nullptr;
    if (auto *status = page->findChild<RestaurantHubPage *>()) return status;
    auto *devices = page->findChild<RstConnectedDevices *>();
    if (devices && devices->action() && devices->isVisible()) devices->action()->click();
    return page->findChild<RestaurantHubPage *>();
}

bool RestaurantAppTest::eventually(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, 60000); }

}  // namespace kelu

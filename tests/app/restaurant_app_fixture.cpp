/*
 * Runs the whole program inside the test process against the demo tenant and gives tests short
 * ways to its restaurant screens. Opening the hub starts the program, signs in and waits for the
 * floor and the LAN server; opening the devices screen or ordering at a table builds on that. The
 * steps poll for conditions instead of pausing for fixed times.
 */
#include "restaurant_app_fixture.h"

#include "data/repositories/product_repository.h"
#include "data/services/auth_service.h"
#include "presentation/navigation/session_controller.h"
#include "shell/kelu_app.h"
#include "features/rst_floor/rst_floor_indicators.h"
#include "features/rst_floor/rst_floor_page.h"
#include "lan_device_steps.h"
#include "presentation/navigation/routes.h"
#include "shell/app_router.h"
#include "shell/restaurant/restaurant_host.h"
#include "support/demo_tenant_restaurant.h"

#include "restaurant/approving_gateway.h"
#include "shell/restaurant/restaurant_services.h"

#include <QDir>
#include <QTest>
#include <QUuid>

namespace kelu {

void RestaurantAppTest::SetUp() {
    ShellFixture::SetUp();
    // The restaurant's tests save their pictures here, also in a build folder's first run.
    QDir().mkpath(QStringLiteral(KELU_BUILD_DIR "/screens/restaurant"));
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
    // The window has to be visible, since the search for the devices screen passes over hidden
    // windows.
    shell->window().show();
}

// Signs in through the session controller, not the login page's fields. The password is the same
// for every user, so the account must accept it.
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
    EXPECT_TRUE(eventually([&] { return hubFloor() != nullptr; }));
    // Asked for only after the floor is shown, because building the floor's page is what takes the
    // hub from its host.
    RestaurantServices *hub = shell->restaurant().builtHub();
    EXPECT_NE(hub, nullptr);
    // A loaded floor says nothing of the LAN server, so that is waited for separately.
    EXPECT_TRUE(eventually([&] { return hub && hub->hubRuntime().isRunning() && hub->hubRuntime().server(); }));
    return *hub;
}

RstFloorPage *RestaurantAppTest::hubFloor() const {
    QWidget *page = shell->router().page();
    auto *floor = page ? page->findChild<RstFloorPage *>() : nullptr;
    // A floor that is still loading counts as none, so waiting on this ends only with a loaded
    // one.
    return floor && floor->loaded() ? floor : nullptr;
}

HubDevicesPage *RestaurantAppTest::openDevices() {
    if (HubDevicesPage *shown = lan_steps::devicesScreen()) return shown;
    RstFloorPage *floor = hubFloor();
    auto *devices = floor ? floor->findChild<RstConnectedDevices *>() : nullptr;
    EXPECT_TRUE(devices && devices->action()) << "the floor's devices indicator";
    if (!devices || !devices->action()) return nullptr;
    devices->action()->click();
    EXPECT_TRUE(eventually([] { return lan_steps::devicesScreen() != nullptr; }));
    return lan_steps::devicesScreen();
}

nlohmann::ordered_json RestaurantAppTest::send(RestaurantServices &hub, const char *command, nlohmann::ordered_json payload) {
    // A new key for each call, so the same command sent twice goes out under two different keys.
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return valueOf(hub.gateway().send(QString::fromLatin1(command), std::move(payload), std::nullopt, key));
}

nlohmann::ordered_json RestaurantAppTest::seatAndOrder(RestaurantServices &hub, int tableId) {
    using Json = nlohmann::ordered_json;
    // The hub orders from the till's catalog, which its first sync fills after the sign-in.
    ProductRepository &products = *shell->services().productRepository;
    // Both ids must be found: a catalog that holds only product 1 gives size 1 and the wait goes
    // on.
    EXPECT_TRUE(eventually([&] { return valueOf(products.byIds({QStringLiteral("1"), QStringLiteral("12")})).size() == 2; }))
        << "the ordered products never reached the hub's catalog";
    const Json session = send(hub, "OPEN_SESSION", Json{{"table_id", tableId}, {"guest_count", 2}});
    // The uuid of the session just opened ties the order to its table, and the reply carries the
    // uuid of the bill.
    const Json order = send(hub, "CREATE_ORDER",
                            Json{{"session_uuid", session["uuid"]},
                                 {"items", Json::array({{{"product_id", "1"}, {"qty", 1}, {"value_ids", Json::array({1})}},
                                                        {{"product_id", "12"}, {"qty", 1}, {"value_ids", Json::array({11})}}})}});
    return Json{{"session", session["uuid"]}, {"bill", order["bill_uuid"]}};
}

// Handles events while it waits and asks the condition repeatedly, so the condition must bear
// being run many times. It gives true as soon as the condition holds and false after 60 seconds
// without it.
bool RestaurantAppTest::eventually(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, 60000); }

}  // namespace kelu

#include "restaurant_app_fixture.h"

#include "data/services/auth_service.h"
#include "presentation/shell/session_controller.h"
#include "shell/kelu_app.h"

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

bool RestaurantAppTest::eventually(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, 60000); }

}  // namespace kelu

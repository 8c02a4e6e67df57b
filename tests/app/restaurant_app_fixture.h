// The program as it starts (AppShell::start, the way main starts it) against the demo tenant,
// signed in with a demo account through the session controller, as the sign-in screen does.
#pragma once

#include "presentation/shell/shell_fixture.h"
#include "support/demo_tenant.h"

#include "restaurant/lan/lan_hub_runtime.h"

namespace kelu {
class HubDevicesPage;
class RestaurantServices;
class RstFloorPage;
}  // namespace kelu

namespace kelu {

class RestaurantAppTest : public ShellFixture {
protected:
    void SetUp() override;
    // Starts the program with the LAN hub's discovery and advertisement off (the hub server
    // itself keeps the program's ports: 47600 or the next free one).
    void startProgram();
    void signIn(const QString &user);
    // Signs in as the restaurant user and waits for the hub's floor and its LAN server.
    RestaurantServices &openHub();
    // The hub's floor screen once it shows its first read, or null.
    RstFloorPage *hubFloor() const;
    // The devices screen, opened from the floor's devices indicator when it is not shown yet.
    HubDevicesPage *openDevices();
    // A command under a key of its own, as a screen sends each user action.
    nlohmann::ordered_json send(RestaurantServices &hub, const char *command, nlohmann::ordered_json payload);
    // A table of two with a hummus and a kebab: {"session": its uuid, "bill": its bill's uuid}.
    nlohmann::ordered_json seatAndOrder(RestaurantServices &hub, int tableId);
    // Runs the event loop until the condition holds; false after a generous limit.
    static bool eventually(const std::function<bool()> &condition);

    DemoTenant demo;
};

}  // namespace kelu

// The floor as a waiter meets it: the program signed in as the demo restaurant's user at the hub
// till, the restaurant gate showing the floor over the hub's real engine (through the approving
// gateway) and the demo tenant.
#pragma once

#include "app/restaurant_app_fixture.h"
#include "rst_floor_steps.h"

#include "support/demo_tenant_restaurant.h"

#include "features/rst_floor/rst_floor_map.h"
#include "features/rst_floor/rst_floor_page.h"
#include "features/rst_floor/rst_screen_stack.h"
#include "features/rst_floor/rst_session_page.h"
#include "presentation/navigation/routes.h"
#include "restaurant/approving_gateway.h"
#include "restaurant/rst_gateway.h"
#include "shell/app_router.h"
#include "shell/kelu_app.h"
#include "shell/restaurant/restaurant_host.h"

#include <QTest>
#include <QUuid>

namespace kelu {

class RstFloorTest : public RestaurantAppTest {
protected:
    using Json = nlohmann::ordered_json;

    RstFloorPage *openFloor() {
        startProgram();
        EXPECT_TRUE(waitForRoute(std::string(Routes::login)));
        signIn(QString::fromLatin1(DemoRestaurant::kUser));
        EXPECT_TRUE(waitForRoute(std::string(Routes::restaurant)));
        EXPECT_TRUE(eventually([&] { return floorScreen() && floorScreen()->loaded(); }));
        return floorScreen();
    }
    RstFloorPage *floorScreen() const {
        QWidget *page = shell->router().page();
        return page ? page->findChild<RstFloorPage *>() : nullptr;
    }
    RstScreenStack *stack() const { return floorScreen() ? RstScreenStack::around(floorScreen()) : nullptr; }
    template <typename T>
    T *top() const {
        return stack() ? qobject_cast<T *>(stack()->top()) : nullptr;
    }
    RestaurantServices &hub() const { return *shell->restaurant().builtHub(); }
    ApprovingGateway &gateway() const { return *floorScreen()->deps().gateway; }

    // A tap on the card of the table with this number.
    void tapTable(const QString &number) { tapTableCard(floorScreen()->map(), number); }
    // The session screen on top once it has read its detail.
    RstSessionPage *sessionShown() {
        EXPECT_TRUE(eventually([&] { return top<RstSessionPage>() && top<RstSessionPage>()->detail(); }));
        return top<RstSessionPage>();
    }
    // Under a key of its own, as another device sends it.
    Json send(const char *command, Json payload, std::optional<std::int64_t> version = {}) {
        const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
        return valueOf(hub().gateway().send(QString::fromLatin1(command), std::move(payload), version, key));
    }
    // The menu must be on the till before it can be ordered.
    void waitForMenu() {
        ASSERT_TRUE(eventually([&] { return shell->services().storage->lastSyncAt().has_value(); }));
    }
    // An order of a hummus and a kebab for the session; `send` false keeps it from the kitchen.
    Json order(const QString &sessionUuid, bool toKitchen) {
        return send("CREATE_ORDER",
                    Json{{"session_uuid", sessionUuid.toStdString()},
                         {"send", toKitchen},
                         {"items", Json::array({{{"product_id", "1"}, {"qty", 1}, {"value_ids", Json::array({1})}},
                                                {{"product_id", "12"}, {"qty", 2}, {"value_ids", Json::array({11})}}})}});
    }
    // The items of the detail shown, in order.
    static std::vector<RstOrderLine> itemsOf(const RstSessionDetail &detail) {
        std::vector<RstOrderLine> out;
        for (const RstSessionOrder &o : detail.orders)
            for (const RstOrderLine &item : o.items) out.push_back(item);
        return out;
    }
};

}  // namespace kelu

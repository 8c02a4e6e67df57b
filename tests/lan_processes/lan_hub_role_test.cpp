// The hub's process of the LAN terminals' test: the program signed in to the demo restaurant
// (the demo tenant stand-in runs in this process), its LAN server on the loopback, driven by the
// parent's commands on the hub's devices screen. It runs only when started as the hub's role.
#include "lan_command_loop.h"

#include "app/lan_device_steps.h"
#include "app/restaurant_app_fixture.h"

#include "core/l10n/lan_strings.h"
#include "core/l10n/text_table.h"
#include "restaurant/approving_gateway.h"
#include "restaurant/lan/rst_hub_server.h"
#include "rst_kit/rst_bar_action.h"
#include "shell/kelu_app.h"
#include "shell/restaurant/restaurant_services.h"

#include <QDir>
#include <QUuid>

#include <chrono>
#include <vector>

namespace kelu {

namespace {

using namespace lan_steps;
using Json = nlohmann::ordered_json;

class LanHubRole : public RestaurantAppTest {
protected:
    // The device's row as the screen shows it once it holds.
    QString stateOnceItIs(const QString &uuid, const std::function<bool(const QString &)> &wanted) {
        HubDevicesPage *screen = openDevices();
        if (!screen) return QString();
        eventually([&] {
            screen->redraw();
            return wanted(deviceStateText(screen, uuid));
        });
        return deviceStateText(screen, uuid);
    }

    QDialog *codeDialog = nullptr;
};

QString numberText(const Json &value) { return value.is_number_integer() ? QString::number(value.get<std::int64_t>()) : QStringLiteral("-"); }

}  // namespace

TEST_F(LanHubRole, DISABLED_Serve) {
    if (LanCommandLoop::role() != QLatin1String("hub")) GTEST_SKIP() << "started only as the hub's process";
    RestaurantServices &hub = openHub();
    ASSERT_TRUE(hub.hubRuntime().server() && hub.hubRuntime().server()->port());
    const LanStrings &strings = LanStrings::of(TextTable::current());
    LanCommandLoop loop;
    loop.on(QStringLiteral("ready"), [&](const QStringList &) -> QString {
        return QStringLiteral("ready %1").arg(*hub.hubRuntime().server()->port());
    });
    // "code <role>": "Add device" for the role; the code the dialog shows.
    loop.on(QStringLiteral("code"), [&](const QStringList &args) -> QString {
        if (args.size() != 1) return failedAnswer(QStringLiteral("code <role>"));
        HubDevicesPage *screen = openDevices();
        if (!screen) return failedAnswer(QStringLiteral("no devices screen"));
        codeDialog = askPairingCode(openAddDevice(screen), args[0]);
        if (!codeDialog) return failedAnswer(QStringLiteral("no code dialog"));
        return QStringLiteral("code ") + pairingCodeOf(codeDialog);
    });
    // "approve": the yes to the device that asked, then the code dialog closed.
    loop.on(QStringLiteral("approve"), [&](const QStringList &) -> QString {
        if (!approvePairing()) return failedAnswer(QStringLiteral("no approval asked"));
        if (codeDialog) codeDialog->findChild<QPushButton *>(QStringLiteral("pairCodeClose"))->click();
        codeDialog = nullptr;
        if (!eventually([&] { return !hub.hubRuntime().server()->pairingWindow().has_value(); }))
            return failedAnswer(QStringLiteral("the pairing window stays open"));
        return QStringLiteral("approved");
    });
    // "state <uuid> connected|disabled": the device's row once it says so.
    loop.on(QStringLiteral("state"), [&](const QStringList &args) -> QString {
        if (args.size() != 2) return failedAnswer(QStringLiteral("state <uuid> <state>"));
        const QString word = strings[args[1] == QLatin1String("disabled") ? QStringLiteral("revoked_state") : QStringLiteral("connected")];
        return QStringLiteral("state ") + stateOnceItIs(args[0], [&](const QString &text) { return text.endsWith(word); });
    });
    // "revoke <uuid>": the row's revoke and the confirmation; the row once it says "Disabled".
    loop.on(QStringLiteral("revoke"), [&](const QStringList &args) -> QString {
        if (args.size() != 1) return failedAnswer(QStringLiteral("revoke <uuid>"));
        if (!revokeDevice(openDevices(), args[0])) return failedAnswer(QStringLiteral("not revoked"));
        const QString word = strings[QStringLiteral("revoked_state")];
        return QStringLiteral("state ") + stateOnceItIs(args[0], [&](const QString &text) { return text.endsWith(word); });
    });
    // "session <uuid>": what the hub's engine holds of the session: its orders, each with its
    // status and its items' kitchen states.
    loop.on(QStringLiteral("session"), [&](const QStringList &args) -> QString {
        if (args.size() != 1) return failedAnswer(QStringLiteral("session <uuid>"));
        const std::optional<Json> detail = valueOf(hub.gateway().sessionDetail(args[0]));
        if (!detail || !detail->contains("orders")) return failedAnswer(QStringLiteral("no session ") + args[0]);
        QStringList orders;
        for (const Json &order : (*detail)["orders"]) {
            QStringList items;
            for (const Json &item : order.value("items", Json::array()))
                items << QString::fromStdString(item.value("kitchen_status", std::string()));
            orders << QString::fromStdString(order.value("status", std::string())) + QLatin1Char(':') + items.join(QLatin1Char(','));
        }
        return QStringLiteral("orders %1 %2").arg(orders.size()).arg(orders.join(QLatin1Char(' ')));
    });
    // "order <uuid>": a counter order's number and status on the hub.
    loop.on(QStringLiteral("order"), [&](const QStringList &args) -> QString {
        if (args.size() != 1) return failedAnswer(QStringLiteral("order <uuid>"));
        const std::optional<Json> detail = valueOf(hub.gateway().orderDetail(args[0]));
        if (!detail || !(*detail)["orders"].is_array() || (*detail)["orders"].empty())
            return failedAnswer(QStringLiteral("no order ") + args[0]);
        const Json &order = (*detail)["orders"][0];
        return QStringLiteral("order %1 %2").arg(numberText(order.value("display_number", Json())),
                                                 QString::fromStdString(order.value("status", std::string())));
    });
    // "seed-tickets <count>": a session on every table and that many orders of a falafel sent to
    // the kitchen, round the tables: as many open tickets of one item each.
    std::vector<std::string> seededItems;
    loop.on(QStringLiteral("seed-tickets"), [&](const QStringList &args) -> QString {
        if (args.size() != 1) return failedAnswer(QStringLiteral("seed-tickets <count>"));
        const auto send = [&](const char *command, Json payload) {
            const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
            return valueOf(hub.gateway().send(QString::fromLatin1(command), std::move(payload), std::nullopt, key));
        };
        std::vector<Json> sessions;
        const Json floor = valueOf(hub.gateway().floor());
        for (const Json &table : floor["tables"])
            sessions.push_back(send("OPEN_SESSION", Json{{"table_id", table["id"]}})["uuid"]);
        if (sessions.empty()) return failedAnswer(QStringLiteral("no tables"));
        for (int i = 0; i < args[0].toInt(); ++i) {
            const Json order = send("CREATE_ORDER", Json{{"session_uuid", sessions[std::size_t(i) % sessions.size()]},
                                                         {"send", true},
                                                         {"items", Json::array({{{"product_id", "3"}}})}});
            const std::optional<Json> detail = valueOf(hub.gateway().orderDetail(QString::fromStdString(order["order_uuid"])));
            if (!detail) return failedAnswer(QStringLiteral("no order"));
            seededItems.push_back((*detail)["orders"][0]["items"][0]["uuid"]);
        }
        return QStringLiteral("seeded %1").arg(seededItems.size());
    });
    // "bump <index>": the seeded item moved on to preparing; the monotonic clock (ns) just before
    // the hub was asked, to compare with a display's on this machine, and once it had answered.
    loop.on(QStringLiteral("bump"), [&](const QStringList &args) -> QString {
        const std::size_t index = args.isEmpty() ? seededItems.size() : args[0].toULongLong();
        if (index >= seededItems.size()) return failedAnswer(QStringLiteral("bump <index of a seeded item>"));
        const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const auto sentAt = std::chrono::steady_clock::now().time_since_epoch();
        valueOf(hub.gateway().send(QStringLiteral("SET_ITEM_KITCHEN_STATUS"),
                                   Json{{"item_uuid", seededItems[index]}, {"status", "PREPARING"}}, std::nullopt, key));
        const auto doneAt = std::chrono::steady_clock::now().time_since_epoch();
        const auto ns = [](auto at) { return std::chrono::duration_cast<std::chrono::nanoseconds>(at).count(); };
        return QStringLiteral("bumped %1 %2").arg(ns(sentAt)).arg(ns(doneAt));
    });
    // "shot <name>": a picture of the devices screen.
    loop.on(QStringLiteral("shot"), [&](const QStringList &args) -> QString {
        if (args.size() != 1) return failedAnswer(QStringLiteral("shot <name>"));
        const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/lan-processes");
        QDir().mkpath(folder);
        QWidget *shown = &shell->window();
        QCoreApplication::processEvents();
        const QString file = QStringLiteral("%1/%2-%3.png").arg(folder, args[0], TextTable::current().code());
        return shown->grab().save(file) ? QStringLiteral("saved ") + file : failedAnswer(QStringLiteral("not saved"));
    });
    loop.run();
}

}  // namespace kelu

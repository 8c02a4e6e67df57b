// The hub's devices in the running program against the demo restaurant: the floor opens the
// devices screen, "Add device" shows a zero-padded 6-digit code, a LAN device (its own database,
// preferences and secure store, a real TLS link on 127.0.0.1) pairs by that code, the operator
// approves it on the screen, it shows as connected, and a revocation on the screen shows
// "Disabled" and locks the device out. Also the floor's shift strip, and the pictures of the
// devices screen with its back arrow.
#include "restaurant_app_fixture.h"

#include "lan_device_steps.h"
#include "terminal_program.h"

#include "../presentation/kit/shown_top_level.h"
#include "support/demo_tenant_restaurant.h"
#include "support/wait_outcome.h"

#include "core/i18n/locale_controller.h"
#include "core/l10n/lan_strings.h"
#include "core/l10n/text_table.h"
#include "core/services/memory_secure_store.h"
#include "core/services/preference_store.h"
#include "core/services/storage_service.h"
#include "data/db/app_database.h"
#include "data/db/database_worker.h"
#include "features/rst_devices/device_code_entry.h"
#include "features/rst_devices/device_panels.h"
#include "features/rst_devices/device_shell.h"
#include "features/rst_devices/pin_lock_gate.h"
#include "features/rst_floor/rst_floor_map.h"
#include "features/rst_floor/rst_floor_page.h"
#include "features/rst_floor/rst_screen_stack.h"
#include "features/rst_floor/rst_session_page.h"
#include "features/rst_hub/hub_devices_page.h"
#include "features/rst_floor/rst_floor_indicators.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/open_shift_dialog.h"
#include "restaurant/shift/rst_shift_watch.h"
#include "presentation/navigation/routes.h"
#include "restaurant/approving_gateway.h"
#include "restaurant/lan/lan_device_link.h"
#include "restaurant/lan/lan_hub_client.h"
#include "restaurant/lan/lan_hub_runtime.h"
#include "restaurant/lan/rst_hub_server.h"
#include "restaurant/hub/rst_engine.h"
#include "rst_kit/rst_bar_action.h"
#include "rst_kit/rst_incoming_alert.h"
#include "rst_kit/rst_shift_strip.h"
#include "shell/app_router.h"
#include "shell/kelu_app.h"
#include "shell/build_app_services.h"
#include "shell/restaurant/device_shell_builder.h"
#include "shell/restaurant/restaurant_host.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

using namespace lan_steps;

class RestaurantDevicesTest : public RestaurantAppTest {
protected:
    // "Add device" on the devices screen for a waiter station (the role offered first): the code
    // dialog (its code shown).
    QDialog *addWaiterStation(HubDevicesPage *screen) {
        QDialog *roles = openAddDevice(screen);
        auto *role = roles ? roles->findChild<QComboBox *>(QStringLiteral("addDeviceRole")) : nullptr;
        EXPECT_NE(role, nullptr);
        if (!role) return nullptr;
        EXPECT_EQ(role->currentData().toString(), QStringLiteral("waiter"));
        return askPairingCode(roles, QStringLiteral("waiter"));
    }
    QWidget *rowOf(const QString &uuid) { return deviceRow(devicesScreen(), uuid); }
    QString stateText(const QString &uuid) { return deviceStateText(devicesScreen(), uuid); }
};

// A LAN terminal of its own: database file, preferences, secure store, hub client and link.
struct Terminal {
    explicit Terminal(QString name) : client(std::move(name), uuid) {
        db = std::make_unique<AppDatabase>(DatabaseWorker::forFile(dir.filePath(QStringLiteral("device.sqlite"))));
        storage = valueOf(StorageService::create(PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json"))),
                                                 std::make_unique<MemorySecureStore>()));
        LanDeviceLinkOptions options;
        options.backoffUnit = std::chrono::milliseconds(10);
        options.jitter = [] { return 1.0; };
        options.udp.port = 9;
        options.udp.listen = std::chrono::milliseconds(50);
        options.udp.targets = [] { return QStringList(); };
        LanHubBrowse browse = [](std::optional<QString>, QString) -> QCoro::Task<std::vector<HubOffer>> {
            co_return std::vector<HubOffer>{};
        };
        link = std::make_unique<LanDeviceLink>(client, *db, browse, *storage, secrets, options);
    }
    ~Terminal() { link.reset(); }

    QTemporaryDir dir;
    QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::unique_ptr<AppDatabase> db;
    std::shared_ptr<StorageService> storage;
    MemorySecureStore secrets;
    LanHubClient client;
    std::unique_ptr<LanDeviceLink> link;
};

}  // namespace

TEST_F(RestaurantDevicesTest, AStationPairsByTheShownCodeIsApprovedAndARevocationLocksItOut) {
    RestaurantServices &hub = openHub();
    RstFloorPage *floor = hubFloor();
    // The floor carries the shift strip and the screens' approver.
    auto *strip = floor->findChild<RstShiftStrip *>();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(hub.gateway().hasApprover());
    // No shift is open: a tap on the strip asks to open one; cancelled, no shift page follows.
    QTest::mouseClick(strip, Qt::LeftButton);
    OpenShiftDialog *opening = nullptr;
    ASSERT_TRUE(eventually([&] { return (opening = shownTopLevel<OpenShiftDialog>()) != nullptr; }));
    opening->reject();
    ASSERT_TRUE(eventually([&] { return shownTopLevel<OpenShiftDialog>() == nullptr && !hub.shiftWatch().isBusy(); }));
    EXPECT_EQ(shownDialog("shiftPage"), nullptr);

    HubDevicesPage *screen = openDevices();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->addButton()->isVisible());
    EXPECT_FALSE(screen->hubOffBanner()->isVisible());

    QSignalSpy coded(screen, &HubDevicesPage::codeShown);
    QDialog *codeDialog = addWaiterStation(screen);
    ASSERT_NE(codeDialog, nullptr);
    const QString code = codeDialog->findChild<QLabel *>(QStringLiteral("pairCode"))->text();
    ASSERT_EQ(code.size(), 6);
    ASSERT_TRUE(hub.hubRuntime().server()->pairingWindow().has_value());
    EXPECT_EQ(code, hub.hubRuntime().server()->pairingWindow()->code.rightJustified(6, QLatin1Char('0')));

    // The station pairs by hand with the shown code and the hub's port; the operator approves.
    Terminal station(QStringLiteral("Waiter 1"));
    const int port = *hub.hubRuntime().server()->port();
    QCoro::Task<void> pairing = station.link->pairManually(code, QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(approvePairing());
    finish(std::move(pairing));
    // Closing the code dialog closes the pairing window.
    codeDialog->findChild<QPushButton *>(QStringLiteral("pairCodeClose"))->click();
    ASSERT_TRUE(eventually([&] { return !hub.hubRuntime().server()->pairingWindow().has_value(); }));

    station.link->start();
    ASSERT_TRUE(eventually([&] { return station.link->phase() == LanLinkPhase::online; }));
    const LanStrings &strings = LanStrings::of(TextTable::current());
    ASSERT_TRUE(eventually([&] {
        screen->redraw();
        return stateText(station.uuid).endsWith(strings[QStringLiteral("connected")]);
    }));
    EXPECT_TRUE(stateText(station.uuid).startsWith(strings[QStringLiteral("role.waiter")]));

    // A staff PIN signs in on the station.
    const Json staff = valueOf(station.client.staffWithPin());
    ASSERT_TRUE(staff.is_array() && !staff.empty());

    // Revoked on the screen after the confirmation: "Disabled", and the station is locked out.
    ASSERT_TRUE(revokeDevice(screen, station.uuid));
    ASSERT_TRUE(eventually([&] {
        screen->redraw();
        return stateText(station.uuid) == strings[QStringLiteral("role.waiter")] + QStringLiteral(" · ") +
                                              strings[QStringLiteral("revoked_state")];
    }));
    ASSERT_TRUE(eventually([&] { return station.link->phase() == LanLinkPhase::revoked; }));
    EXPECT_EQ(rowOf(station.uuid)->findChild<QPushButton *>(QStringLiteral("hubDeviceRevoke")), nullptr);

    // Pictures of the devices screen and of the hub page.
    const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/restaurant");
    QDir().mkpath(folder);
    // The demo's cloud-enrolled kitchen and queue displays are listed too, offline.
    EXPECT_GE(screen->rows().size(), 3u);
    QCoreApplication::processEvents();
    shell->window().grab().save(folder + QStringLiteral("/hub-devices-ar.png"));
    // Its back arrow returns to the floor.
    ASSERT_TRUE(leaveDevices());
    EXPECT_TRUE(hubFloor()->isVisible());
    // The same in English: the language change builds the floor again.
    LocaleController &locale = *shell->services().localeController;
    finish(locale.setLanguage(AppLanguage(AppLanguage::en)));
    ASSERT_TRUE(eventually([&] { return hubFloor() != nullptr && hubFloor()->findChild<RstConnectedDevices *>(); }));
    ASSERT_NE(openDevices(), nullptr);
    ASSERT_TRUE(eventually([&] { return devicesScreen() && devicesScreen()->rows().size() >= 3; }));
    QCoreApplication::processEvents();
    shell->window().grab().save(folder + QStringLiteral("/hub-devices-en.png"));
    ASSERT_TRUE(leaveDevices());
}

TEST_F(RestaurantDevicesTest, AWaiterStationPairsOnItsShellUnlocksWithAPinAndWorksOnTheHubsFloor) {
    RestaurantServices &hub = openHub();
    ASSERT_NE(openDevices(), nullptr);
    QDialog *codeDialog = addWaiterStation(devicesScreen());
    ASSERT_NE(codeDialog, nullptr);
    const QString code = codeDialog->findChild<QLabel *>(QStringLiteral("pairCode"))->text();
    const int port = *hub.hubRuntime().server()->port();

    // The station has never been online: it looks for its hub; its waiter types the hub's address.
    TerminalProgram station(setup());
    DeviceShell *device = station.shell();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(pairByHand(device, QStringLiteral("127.0.0.1"), port, code));
    ASSERT_TRUE(approvePairing());
    codeDialog->findChild<QPushButton *>(QStringLiteral("pairCodeClose"))->click();

    // Online, the station's work screen is the staff PIN lock with the hub's staff by name.
    ASSERT_TRUE(eventually([&] { return device->screen() == DeviceShellPage::work; }));
    EXPECT_EQ(device->role(), QStringLiteral("waiter"));
    PinLockPage *lock = nullptr;
    ASSERT_TRUE(eventually([&] { return (lock = station.find<PinLockPage>()) != nullptr && lock->loaded(); }));
    EXPECT_EQ(station.find<RstFloorPage>(), nullptr);
    ASSERT_TRUE(chooseStaff(lock, "سامي"));
    // A wrong PIN first: the hub refuses it and the dots empty.
    typePin(lock, QStringLiteral("9999"));
    const LanStrings &strings = LanStrings::of(TextTable::current());
    ASSERT_TRUE(eventually([&] { return !lock->busy() && lock->error(); }));
    EXPECT_EQ(*lock->error(), strings.error(QStringLiteral("PIN_INVALID")));
    EXPECT_TRUE(lock->pin().isEmpty());
    station.window->grab().save(QStringLiteral(KELU_BUILD_DIR "/screens/restaurant/terminal-pin-ar.png"));
    typePin(lock, QStringLiteral("2222"));

    // Unlocked: the floor over the hub client shows the hub's areas and tables.
    RstFloorPage *floor = nullptr;
    ASSERT_TRUE(eventually([&] { return (floor = station.find<RstFloorPage>()) != nullptr && floor->loaded(); }));
    EXPECT_TRUE(floor->deps().remote);
    EXPECT_EQ(floor->deps().engine, nullptr);
    EXPECT_EQ(floor->deps().actor().name, std::string("سامي"));
    EXPECT_EQ(floor->floor()->areas.size(), 2u);
    ASSERT_TRUE(eventually([&] { return floor->map()->tables().size() == 12u; }));
    QCoreApplication::processEvents();
    station.window->grab().save(QStringLiteral(KELU_BUILD_DIR "/screens/restaurant/terminal-floor-ar.png"));

    // A tap on table 2 opens its session on the hub and the session screen on the station.
    RstFloorMap *map = floor->map();
    std::optional<std::size_t> two;
    for (std::size_t i = 0; i < map->tables().size(); ++i)
        if (map->tables()[i].number == QLatin1String("2")) two = i;
    ASSERT_TRUE(two);
    const std::int64_t tableId = map->tables()[*two].id;
    QTest::mouseClick(map, Qt::LeftButton, {}, map->cardRect(*two).center().toPoint());
    RstScreenStack *stack = RstScreenStack::around(floor);
    ASSERT_NE(stack, nullptr);
    RstSessionPage *session = nullptr;
    ASSERT_TRUE(eventually([&] {
        session = qobject_cast<RstSessionPage *>(stack->top());
        return session && session->detail();
    }));
    const QString opened = session->detail()->session.uuid;
    // The hub's own floor shows the session on that table.
    auto *hubFloor = shell->router().page()->findChild<RstFloorPage *>();
    ASSERT_NE(hubFloor, nullptr);
    ASSERT_TRUE(eventually([&] {
        if (!hubFloor->floor()) return false;
        for (const RstFloorTable &table : hubFloor->floor()->tables)
            if (table.id == tableId) return table.sessionUuid == std::optional<QString>(opened);
        return false;
    }));
    station.window->grab().save(QStringLiteral(KELU_BUILD_DIR "/screens/restaurant/terminal-session-ar.png"));

    // A guest calls the waiter from table 2's QR code: the banner shows over the hub's floor and
    // over the station's screens, and the station's view action opens the inbox over its stack.
    auto *hubAlert = shell->router().page()->findChild<RstIncomingAlert *>();
    ASSERT_NE(hubAlert, nullptr);
    auto *stationAlert = station.find<RstIncomingAlert>();
    ASSERT_NE(stationAlert, nullptr);
    ASSERT_NE(stationAlert->findChild<PinLockGate *>(), nullptr) << "the alert wraps the lock";
    const QString call = QUuid::createUuid().toString(QUuid::WithoutBraces);
    waitOutcome(hub.engine().storeIncomingQr(Json::array({{{"uuid", call.toStdString()}, {"kind", "CALL"}, {"table_id", tableId}}}),
                                             std::nullopt));
    ASSERT_TRUE(eventually([&] { return hubAlert->bannerShown() && stationAlert->bannerShown(); }));
    ASSERT_TRUE(stationAlert->banner()->viewButton()->isVisible()) << "a staff member is signed in";
    QWidget *covered = stack->top();
    QTest::mouseClick(stationAlert->banner()->viewButton(), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return stack->top() != covered; }));
    EXPECT_FALSE(stationAlert->bannerShown());

    // The floor's sign-out ends the sign-in on the hub: the lock shows its names again.
    floor->deps().onLogout();
    ASSERT_TRUE(eventually([&] {
        PinLockPage *again = station.find<PinLockPage>();
        return again && again->loaded() && !again->selected() && station.find<RstFloorPage>() == nullptr;
    }));
    EXPECT_TRUE(station.services->hubClient()->currentUser().is_null());
}

TEST(LanAddressText, IPv6IsBracketedWithThePort) {
    EXPECT_EQ(lanAddressText(QHostAddress(QStringLiteral("192.168.1.10")), 47600), QStringLiteral("192.168.1.10:47600"));
    EXPECT_EQ(lanAddressText(QHostAddress(QStringLiteral("fd00::1")), 47601), QStringLiteral("[fd00::1]:47601"));
    EXPECT_EQ(pairingCodeText(QStringLiteral("4711")), QStringLiteral("004711"));
    for (const QHostAddress &address : lanAddresses()) {
        EXPECT_FALSE(address.isLoopback());
        EXPECT_FALSE(address.isLinkLocal());
    }
}

}  // namespace kelu

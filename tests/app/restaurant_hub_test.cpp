// The restaurant hub in the running program, against the demo tenant's restaurant account.
#include "restaurant_app_fixture.h"

#include "support/demo_tenant_restaurant.h"
#include "support/raw_printer_stand_in.h"
#include "support/tenant_api_root.h"

#include "core/services/storage_service.h"
#include "data/services/sync_scheduler.h"
#include "presentation/gates/restaurant_gate.h"
#include "features/rst_devices/device_shell.h"
#include "presentation/navigation/routes.h"
#include "presentation/navigation/session_controller.h"
#include "restaurant/data/rst_config_repository.h"
#include "restaurant/hub/rst_engine.h"
#include "restaurant/approving_gateway.h"
#include "restaurant/sync/rst_qr_puller.h"
#include "shell/app_router.h"
#include "shell/kelu_app.h"
#include "shell/restaurant/restaurant_host.h"

#include "core/i18n/locale_controller.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QUuid>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

int jobsNamed(const SyncScheduler &scheduler, const char *name) {
    int count = 0;
    for (const SyncJob &job : scheduler.jobs()) count += job.name == QLatin1String(name);
    return count;
}

class RestaurantHubTest : public RestaurantAppTest {
protected:
    // PNGs of the hub's floor, Arabic and English, under build/screens/restaurant. A change of
    // language builds the floor again, and the gate opens again before it shows.
    void shootHubFloor() {
        const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/restaurant");
        QDir().mkpath(folder);
        LocaleController &locale = *shell->services().localeController;
        const AppLanguage before = locale.value();
        for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
            finish(locale.setLanguage(language));
            ASSERT_TRUE(eventually([&] { return hubFloor() != nullptr; }));
            for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
            shell->window().grab().save(QStringLiteral("%1/hub-floor-%2.png").arg(folder, language.code()));
        }
        finish(locale.setLanguage(before));
        ASSERT_TRUE(eventually([&] { return hubFloor() != nullptr; }));
    }
};

}  // namespace

TEST_F(RestaurantHubTest, SigningInStartsTheHubOnceAndACommandReachesTheCloudThroughTheOutbox) {
    RestaurantServices &hub = openHub();
    EXPECT_TRUE(hub.started());
    EXPECT_FALSE(hub.isRemote());
    const std::optional<int> port = hub.hubRuntime().server()->port();
    ASSERT_TRUE(port);
    EXPECT_GE(*port, 47600);
    EXPECT_LT(*port, 47700);

    // The configuration was pulled and the caches filled.
    EXPECT_GE(demo.restaurant->bootstrapRequests, 1);
    EXPECT_EQ(valueOf(hub.configRepository().areas()).size(), 2u);
    EXPECT_TRUE(valueOf(hub.configRepository().table(120)).has_value());
    EXPECT_EQ(RestaurantServices::staffCache().size(), 4u);
    EXPECT_EQ(RestaurantServices::staffName(DemoRestaurant::kCashierId), QStringLiteral("ليلى"));
    // The signed-in manager acts with her staff row.
    const RstActor actor = hub.currentActor();
    EXPECT_EQ(actor.role, "MANAGER");
    EXPECT_EQ(actor.userId, DemoRestaurant::kCashierId);

    // The four jobs, once each.
    SyncScheduler &scheduler = *shell->services().syncScheduler;
    for (const char *job : {"catalog", "rst_config", "rst_outbox", "rst_lan_hub"}) EXPECT_EQ(jobsNamed(scheduler, job), 1) << job;

    shootHubFloor();

    // The QR orders are polled.
    ASSERT_TRUE(eventually([&] { return !demo.restaurant->qrCursors.empty(); }));

    // A command through the gateway reaches the cloud through the outbox.
    const Json session = send(hub, "OPEN_SESSION", Json{{"table_id", 101}, {"guest_count", 3}});
    const QString uuid = QString::fromStdString(session["uuid"].get<std::string>());
    ASSERT_TRUE(eventually([&] { return demo.restaurant->receivedByUuid.count(uuid) > 0; }));
    EXPECT_TRUE(demo.restaurant->keysProcessedTwice().empty());

    // A second visit starts nothing again.
    QWidget *first = shell->router().page();
    shell->router().go(std::string(Routes::posSettings));
    ASSERT_TRUE(waitForRoute(std::string(Routes::posSettings)));
    shell->router().go(std::string(Routes::restaurant));
    ASSERT_TRUE(eventually([&] { return shell->router().page() != first && hubFloor() != nullptr; }));
    EXPECT_EQ(shell->restaurant().builtHub(), &hub);
    EXPECT_EQ(shell->restaurant().built(), 1);
    EXPECT_EQ(hub.hubRuntime().server()->port(), port);
    for (const char *job : {"catalog", "rst_config", "rst_outbox", "rst_lan_hub"}) EXPECT_EQ(jobsNamed(scheduler, job), 1) << job;

    // Signing out stops the hub: no server, no jobs, no polling.
    finish(shell->session().logout());
    ASSERT_TRUE(waitForRoute(std::string(Routes::login)));
    EXPECT_EQ(shell->restaurant().builtHub(), nullptr);
    EXPECT_FALSE(hub.hubRuntime().isRunning());
    for (const char *job : {"rst_config", "rst_outbox", "rst_lan_hub"}) EXPECT_EQ(jobsNamed(scheduler, job), 0) << job;
}

TEST_F(RestaurantHubTest, ThePrintHooksPrintToTheReceiptPrinterAndAFailedPrintTravelsInTheResult) {
    RestaurantServices &hub = openHub();
    testing::RawPrinterStandIn printer;
    finish(shell->services().storage->savePrinter(printer.address(), QStringLiteral("Counter"), QStringLiteral("network")));
    // The menu must be on the till before it can be ordered.
    ASSERT_TRUE(eventually([&] { return shell->services().storage->lastSyncAt().has_value(); }));
    // Per-session QR slips, as a restaurant may set them.
    finish(hub.configRepository().applySettings(Json::array({{{"key", "qr_session_only"}, {"value", true}}})));

    const Json table = seatAndOrder(hub, 104);
    // The opened session printed its QR slip with the cloud's token.
    ASSERT_TRUE(printer.waitForJobs(1));
    ASSERT_EQ(demo.restaurant->qrTokenRequests.size(), 1u);
    EXPECT_EQ(demo.restaurant->qrTokenRequests[0]["table_id"], 104);
    EXPECT_EQ(demo.restaurant->qrTokenRequests[0]["session_uuid"], table["session"]);

    const Json prelim = send(hub, "PRINT_PRELIM_BILL", Json{{"bill_uuid", table["bill"]}});
    EXPECT_EQ(prelim["print"], (Json{{"ok", true}}));
    ASSERT_TRUE(printer.waitForJobs(2));
    EXPECT_GT(printer.jobs()[1].size(), 1000);

    const Json bill = send(hub, "REQUEST_BILL", Json{{"session_uuid", table["session"]}});
    const Json paid = send(hub, "RECORD_PAYMENT", Json{{"bill_uuid", table["bill"]}, {"method", "cash"}, {"amount", 20}});
    const Json receipt = send(hub, "PRINT_RECEIPT", Json{{"bill_uuid", table["bill"]}});
    EXPECT_EQ(receipt["print"], (Json{{"ok", true}}));
    ASSERT_TRUE(printer.waitForJobs(3));

    // A printer that refuses: the command stands, its result tells of the failure.
    finish(shell->services().storage->savePrinter(QStringLiteral("127.0.0.1:%1").arg(testing::RawPrinterStandIn::closedPort()),
                                                  QStringLiteral("Counter"), QStringLiteral("network")));
    const Json refused = send(hub, "PRINT_RECEIPT", Json{{"bill_uuid", table["bill"]}, {"payment_uuid", paid["payment_uuid"]}});
    EXPECT_EQ(refused["bill_uuid"], table["bill"]);
    EXPECT_EQ(refused["print"]["ok"], false);
    EXPECT_EQ(refused["print"]["code"], "network_refused");
    EXPECT_EQ(printer.jobs().size(), 3);
    Q_UNUSED(bill);
}

TEST_F(RestaurantHubTest, AHubTillWithoutACashierOrAnAdminSessionActsWithNoKeys) {
    RestaurantServices &hub = openHub();
    EXPECT_FALSE(hub.currentActor().keys.empty());
    finish(shell->services().storage->clearCashier());
    finish(shell->services().storage->clearAppSession());
    const RstActor nobody = RestaurantServices::actorOf(shell->services());
    EXPECT_EQ(nobody.role, "CASHIER");
    EXPECT_FALSE(nobody.userId.has_value());
    EXPECT_TRUE(nobody.keys.empty()) << "nobody signed in may not act as a cashier";
}

TEST_F(RestaurantHubTest, AnOpeningWhoseHostGoesWhileItWaitsEndsThereAndTouchesNothing) {
    openHub();
    // A second host's opening waits for the cloud's answer to attaching the till, and the host
    // goes before the answer comes: the opening must end without reaching into what went.
    const QString attach = kApi + QStringLiteral("/auth/attach");
    const StandInHandler original = api.handler("POST", attach);
    ASSERT_TRUE(original);
    api.route("POST", attach, [original](const StandInRequest &request) { return original(request).after(3000); });
    const qsizetype before = api.requestsTo("POST", attach).size();
    auto host = std::make_unique<RestaurantHost>(shell->services(), shell->session(), shell->deviceMode());
    QCoro::Task<RestaurantOpening> opening = host->open();
    ASSERT_TRUE(eventually([&] { return api.requestsTo("POST", attach).size() > before; }));
    ASSERT_FALSE(opening.isReady());
    host.reset();
    ASSERT_TRUE(eventually([&] { return opening.isReady(); }));
    EXPECT_EQ(QCoro::waitFor(opening).kind, RestaurantOpening::Kind::error);
    // The shell's own hub goes on.
    EXPECT_TRUE(shell->restaurant().builtHub()->hubRuntime().isRunning());
}

TEST_F(RestaurantHubTest, AnEnrolledTerminalStartsOnlyItsLink) {
    finish(storage->savePrefString(QStringLiteral("rst.lan.enrolled"), QStringLiteral("1")));
    startProgram();
    ASSERT_TRUE(waitForRoute(std::string(Routes::device)));
    RestaurantHost &host = shell->restaurant();
    ASSERT_TRUE(eventually([&] { return host.builtTerminal() && host.builtTerminal()->started(); }));
    RestaurantServices &terminal = *host.builtTerminal();
    EXPECT_TRUE(terminal.isRemote());
    EXPECT_EQ(host.builtHub(), nullptr);
    EXPECT_FALSE(terminal.hubRuntime().isRunning());
    EXPECT_FALSE(terminal.qrPuller().isStarted());
    EXPECT_EQ(jobsNamed(*shell->services().syncScheduler, "rst_outbox"), 0);
    EXPECT_EQ(valueOf(terminal.refreshConfig()), SyncJobOutcome::ok);
    EXPECT_EQ(demo.restaurant->bootstrapRequests, 0);
    // Before a PIN sign-in a terminal's user is a waiter who may do nothing.
    const RstActor actor = terminal.currentActor();
    EXPECT_EQ(actor.role, "WAITER");
    EXPECT_TRUE(actor.keys.empty());
}

TEST_F(RestaurantHubTest, TheRestaurantGateShowsTheDeviceShellOnAnEnrolledTerminalAndItsResetSignsOut) {
    openHub();
    // Enrolled meanwhile (the device mode stays off): the next opening finds a LAN terminal.
    finish(storage->savePrefString(QStringLiteral("rst.lan.enrolled"), QStringLiteral("1")));
    shell->router().go(std::string(Routes::posSettings));
    ASSERT_TRUE(waitForRoute(std::string(Routes::posSettings)));
    shell->router().go(std::string(Routes::restaurant));
    RestaurantHost &host = shell->restaurant();
    DeviceShell *device = nullptr;
    ASSERT_TRUE(eventually([&] {
        QWidget *page = shell->router().page();
        device = page ? page->findChild<DeviceShell *>() : nullptr;
        return device && host.builtTerminal() && host.builtTerminal()->started();
    }));
    EXPECT_TRUE(host.builtTerminal()->isRemote());
    // Never online: it looks for its hub.
    ASSERT_TRUE(eventually([&] { return device->screen() == DeviceShellPage::searching; }));
    // The reset forgets the enrolment and the sign-in screen follows.
    device->reset();
    ASSERT_TRUE(waitForRoute(std::string(Routes::login)));
    EXPECT_FALSE(storage->prefString(QStringLiteral("rst.lan.enrolled")).has_value());
    EXPECT_EQ(host.builtTerminal(), nullptr);
}

}  // namespace kelu

// The restaurant hub's start: from the program's start with a stored restaurant session (the
// demo tenant's restaurant account, in this process) to the hub serving: the LAN port open and
// the caches filled. One profile for every iteration, as a till restarts: the first start (the
// TLS identity made, the catalog and the configuration downloaded) is left out of the timing.
#include "core/services/memory_secure_store.h"
#include "core/services/preference_store.h"
#include "core/services/storage_service.h"
#include "core/session/app_session.h"
#include "core/utils/validators.h"
#include "restaurant/lan/lan_hub_runtime.h"
#include "shell/app_shell.h"
#include "shell/build_app_services.h"
#include "shell/kelu_app.h"
#include "shell/restaurant/restaurant_host.h"
#include "support/demo_tenant.h"
#include "support/demo_tenant_restaurant.h"
#include "support/shared_secure_store.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace kelu {

namespace {

QApplication &application() {
    static int argc = 1;
    static char name[] = "bench_restaurant_startup";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

struct Till {
    QTemporaryDir dir;
    TenantStandIn api;
    DemoTenant demo;
    MemorySecureStore secure;
    std::shared_ptr<StorageService> storage;

    Till() {
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        api.listen();
        demo = installDemoTenant(api);
        storage = QCoro::waitFor(StorageService::create(
            PreferenceStore::open(dir.filePath(QStringLiteral("config/preferences.json"))),
            std::make_unique<SharedSecureStore>(&secure)));
        // The stored restaurant session a restart finds.
        QCoro::waitFor(storage->saveAccount(api.baseUrl(), QStringLiteral("restaurant")));
        const QString token = QStringLiteral("user-token-stored");
        demo.device->userTokens.insert(token);
        demo.device->tokenUsers.insert(token, QString::fromLatin1(DemoRestaurant::kUser));
        QCoro::waitFor(storage->saveCashierToken(token));
        QCoro::waitFor(storage->saveAppSession(
            AppSession::fromJson(demo.device->sessionJson(QString::fromLatin1(DemoRestaurant::kUser)))));
    }

    AppServicesSetup setup() {
        AppServicesSetup setup;
        setup.storage = storage;
        ApiClientOptions options;
        options.extraRoots = {api.caCertificate()};
        options.withSystemRoots = false;
        setup.apiClient = std::move(options);
        const QString base = api.baseUrl();
        setup.baseUrlFor = [base](const QString &subdomain) -> std::optional<QString> {
            if (!Validators::isValidSubdomain(subdomain)) return std::nullopt;
            return base;
        };
        setup.checkForUpdates = false;
        setup.secrets = std::make_shared<SharedSecureStore>(&secure);
        auto lan = std::make_shared<LanHubRuntimeOptions>();
        lan->advertise = false;
        lan->discoveryAddress = QHostAddress::LocalHost;
        lan->discoveryPort = 0;
        setup.restaurantLan = lan;
        return setup;
    }

    // Starts the program and waits until the hub serves; false when it did not.
    std::unique_ptr<AppShell> start() {
        std::unique_ptr<AppShell> shell = QCoro::waitFor(AppShell::start(setup()));
        shell->window().resize(1100, 720);
        shell->window().show();
        RestaurantHost *host = &shell->restaurant();
        const bool serving = QTest::qWaitFor(
            [host] {
                RestaurantServices *hub = host->builtHub();
                return hub && hub->startFinished() && hub->hubRuntime().isRunning();
            },
            60000);
        if (!serving) return nullptr;
        return shell;
    }
};

void BM_StoredRestaurantSessionToHubServing(benchmark::State &state) {
    application();
    Till till;
    std::unique_ptr<AppShell> first = till.start();
    if (!first) {
        state.SkipWithError("the hub did not start");
        return;
    }
    first.reset();
    for (auto _ : state) {
        std::unique_ptr<AppShell> shell = till.start();
        if (!shell) {
            state.SkipWithError("the hub did not start");
            return;
        }
        state.PauseTiming();
        shell.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StoredRestaurantSessionToHubServing)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace

}  // namespace kelu

// Start-up: the service bundle built alone, and a cold start from a fresh profile (bundle,
// database created at the current schema, sync scheduler, root window) to the first painted
// frame of the root window. Offscreen; each iteration has a profile of its own.
#include "core/services/memory_secure_store.h"
#include "core/services/preference_store.h"
#include "core/services/storage_service.h"
#include "shell/build_app_services.h"
#include "shell/app_shell.h"
#include "shell/kelu_app.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace kelu {

namespace {

QApplication &application() {
    static int argc = 1;
    static char name[] = "bench_startup";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit, Qt's thread storage is gone before a static application would be.
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

// A fresh profile: the per-user folders point into a new temporary folder.
struct Profile {
    QTemporaryDir dir;
    Profile() {
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    }
    AppServicesSetup setup() const {
        AppServicesSetup setup;
        setup.storage = QCoro::waitFor(StorageService::create(
            PreferenceStore::open(dir.filePath(QStringLiteral("config/preferences.json"))),
            std::make_unique<MemorySecureStore>()));
        // The start measured is the program's own; no update check goes out.
        setup.checkForUpdates = false;
        return setup;
    }
};

void BM_BundleBuild(benchmark::State &state) {
    application();
    for (auto _ : state) {
        state.PauseTiming();
        auto profile = std::make_unique<Profile>();
        AppServicesSetup setup = profile->setup();
        state.ResumeTiming();
        AppServices services = QCoro::waitFor(buildAppServices(std::move(setup)));
        benchmark::DoNotOptimize(services.printService.get());
        state.PauseTiming();
        services = AppServices{};
        profile.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BundleBuild)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ColdStartToFirstFrame(benchmark::State &state) {
    application();
    for (auto _ : state) {
        state.PauseTiming();
        auto profile = std::make_unique<Profile>();
        AppServicesSetup setup = profile->setup();
        state.ResumeTiming();
        std::unique_ptr<AppShell> shell = QCoro::waitFor(AppShell::start(std::move(setup)));
        QEventLoop loop;
        QObject::connect(&shell->window(), &KeluApp::firstFramePainted, &loop, &QEventLoop::quit);
        shell->window().resize(1100, 720);
        shell->window().show();
        if (!shell->window().painted()) loop.exec();
        state.PauseTiming();
        shell.reset();
        profile.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

}  // namespace kelu

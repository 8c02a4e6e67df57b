// Start-up. Under the real platform: the program started in a process of its own on a virtual X
// display (Xvfb, the xcb platform), from a fresh profile, to its first painted frame as the
// server sees it, against the floor run alternately in the same run, on the same display, in the
// same kind of process: a small Qt Widgets program (support/startup_floor_window.cpp) that loads
// the same font files the program loads and shows one window. Wall time and processor time (every
// thread) are reported with their ratios to the floor's ("wall_vs_floor", "cpu_vs_floor"; aim: at
// most 3x). In process and offscreen: the service bundle built alone, and a cold start from a
// fresh profile (bundle, database created at the current schema, sync scheduler, root window) to
// the first painted frame of the root window; each iteration has a profile of its own.
#include "core/services/memory_secure_store.h"
#include "core/services/preference_store.h"
#include "core/services/storage_service.h"
#include "shell/build_app_services.h"
#include "shell/app_shell.h"
#include "shell/kelu_app.h"
#include "support/first_frame_watch.h"
#include "support/private_x_server.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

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

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The program (build/bin/kelu, its plug-in beside it) and the floor, each started from a fresh
// profile of its own on one private display; one unmeasured start of each first, so both read
// their libraries from the page cache. Each iteration starts the program, then the floor; the
// figures are medians.
void BM_ProgramAgainstFloorUnderX(benchmark::State &state) {
    const std::filesystem::path bench = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string program = (bench / "../bin/kelu").lexically_normal().string();
    const std::string floor = (bench / "startup_floor_window").string();
    const std::string fonts = (bench / "../src/kelu_fonts").lexically_normal().string();
    for (const std::string &needed : {program, floor, fonts}) {
        if (!std::filesystem::exists(needed)) {
            state.SkipWithError(("missing " + needed + ": build kelu, lintel_plugin and bench_startup").c_str());
            return;
        }
    }
    PrivateXServer server;
    if (server.display().empty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    FirstFrameWatch watch(server.display());
    const auto start = [&](const std::string &path, const std::vector<std::string> &arguments) {
        QTemporaryDir home;
        return watch.run(path, arguments,
                         {{"QT_QPA_PLATFORM", "xcb"},
                          {"HOME", home.path().toStdString()},
                          {"XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toStdString()},
                          {"XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toStdString()},
                          {"XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toStdString()}});
    };
    for (const FirstFrame &warm : {start(program, {}), start(floor, {fonts})}) {
        if (!warm.ok) {
            state.SkipWithError(warm.error.c_str());
            return;
        }
    }
    std::vector<double> programWall, programCpu, floorWall, floorCpu;
    for (auto _ : state) {
        const FirstFrame ours = start(program, {});
        const FirstFrame plain = start(floor, {fonts});
        if (!ours.ok || !plain.ok) {
            state.SkipWithError((ours.ok ? plain.error : ours.error).c_str());
            return;
        }
        state.SetIterationTime(ours.wallSeconds);
        programWall.push_back(ours.wallSeconds * 1e3);
        programCpu.push_back(ours.cpuSeconds * 1e3);
        floorWall.push_back(plain.wallSeconds * 1e3);
        floorCpu.push_back(plain.cpuSeconds * 1e3);
    }
    const double wall = median(programWall), cpu = median(programCpu);
    const double floorWallMs = median(floorWall), floorCpuMs = median(floorCpu);
    state.counters["wall_ms"] = wall;
    state.counters["cpu_ms"] = cpu;
    state.counters["floor_wall_ms"] = floorWallMs;
    state.counters["floor_cpu_ms"] = floorCpuMs;
    state.counters["wall_vs_floor"] = wall / floorWallMs;
    state.counters["cpu_vs_floor"] = cpu / floorCpuMs;
}
BENCHMARK(BM_ProgramAgainstFloorUnderX)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace

}  // namespace kelu

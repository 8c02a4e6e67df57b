// The floor of 200 tables offscreen over the hub's own gateway on a real database file: from a
// change notice, once its 80 ms debounce has run out, to the floor read and painted again (aim:
// under 16 ms at the median), also when the notice follows a table that changed, and from a tap
// on a free table to its session screen shown with its detail (aim: under 50 ms). The floor's
// screen stack is the one the restaurant gate shows. The notice measures wake on each event, as
// the program's own event loop does, rather than polling every 10 ms.
#include "support/bench_application.h"
#include "support/latency_percentiles.h"
#include "support/rst_bench_hub.h"
#include "support/run_until.h"
#include "support/wait_outcome.h"

#include "base/time/local_time_zone.h"
#include "data/db/app_database.h"
#include "features/rst_floor/rst_floor_map.h"
#include "features/rst_floor/rst_floor_pages.h"
#include "features/rst_floor/rst_floor_page.h"
#include "features/rst_floor/rst_screen_stack.h"
#include "features/rst_floor/rst_session_page.h"
#include "restaurant/approving_gateway.h"
#include "restaurant/data/rst_config_repository.h"
#include "restaurant/hub/rst_engine.h"
#include "restaurant/hub/rst_pin_verifier.h"
#include "restaurant/hub/rst_queries.h"
#include "restaurant/local_rst_gateway.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

QApplication &application() { return offscreenApplication("bench_rst_floor"); }

// A hub of 200 tables in one area, the floor shown over it.
struct FloorHub : RstBenchHub {
    std::unique_ptr<RstScreenStack> stack;
    RstFloorPage *floor = nullptr;

    FloorHub() {
        Json tables = Json::array();
        for (int i = 1; i <= 200; ++i)
            tables.push_back({{"id", i}, {"area_id", 1}, {"number", std::to_string(i)}, {"capacity", 4},
                              {"seats", Json::array({{{"id", i * 10}, {"seat_no", 1}}})}});
        await(config.applyAreas(Json::array({{{"id", 1}, {"name", "Hall"}}})));
        await(config.applyTables(tables));
        RstFloorDeps deps;
        deps.gateway = &gateway;
        deps.config = &config;
        deps.actor = [this] { return actor; };
        stack.reset(features::rst_floor::tableService(std::move(deps)));
        floor = qobject_cast<RstFloorPage *>(stack->widget(0));
        stack->resize(1280, 800);
        stack->show();
        require(QTest::qWaitFor([this] { return floor->loaded(); }, 60000), "the floor");
    }
};

void BM_FloorNoticeToPaint(benchmark::State &state) {
    application();
    FloorHub hub;
    std::vector<double> latencies;
    QElapsedTimer since;
    QObject::connect(hub.floor->debounceTimer(), &QTimer::timeout, [&since] { since.start(); });
    std::int64_t seq = 0;
    for (auto _ : state) {
        const int applied = hub.floor->reloadsApplied();
        emit hub.gateway.changes(RstChange{QStringLiteral("TABLE_UPDATED"), Json::object(), ++seq});
        until([&] { return hub.floor->reloadsApplied() > applied; });
        hub.floor->map()->repaint();
        latencies.push_back(double(since.nsecsElapsed()) / 1e6);
    }
    reportLatencyPercentiles(state, latencies);
}

// The same with a table that changes: each notice follows a session opened on a table in view,
// so one card is drawn again (the session is cancelled again outside the measure).
void BM_FloorChangeToPaint(benchmark::State &state) {
    application();
    FloorHub hub;
    std::vector<double> latencies;
    QElapsedTimer since;
    QObject::connect(hub.floor->debounceTimer(), &QTimer::timeout, [&since] { since.start(); });
    std::size_t next = 0;
    for (auto _ : state) {
        const std::int64_t tableId = hub.floor->map()->tables()[next % 20].id;
        const QString key = QStringLiteral("open-%1").arg(++next);
        int applied = hub.floor->reloadsApplied();
        const Json session = await(hub.gateway.send(QStringLiteral("OPEN_SESSION"), Json{{"table_id", tableId}}, std::nullopt, key));
        until([&] { return hub.floor->reloadsApplied() > applied && !hub.floor->debounceTimer()->isActive(); });
        hub.floor->map()->repaint();
        latencies.push_back(double(since.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        applied = hub.floor->reloadsApplied();
        await(hub.gateway.send(QStringLiteral("CANCEL_SESSION"), Json{{"session_uuid", session["uuid"]}, {"reason", "bench"}}));
        until([&] { return hub.floor->reloadsApplied() > applied && !hub.floor->debounceTimer()->isActive(); });
        state.ResumeTiming();
    }
    reportLatencyPercentiles(state, latencies);
}

void BM_TapToSessionScreen(benchmark::State &state) {
    application();
    FloorHub hub;
    std::vector<double> latencies;
    std::size_t next = 0;
    for (auto _ : state) {
        RstFloorMap *map = hub.floor->map();
        // A free table in view: the cards fill the view from the top.
        std::size_t index = next++ % 20;
        const QPoint at = map->cardRect(index).center().toPoint();
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(map, Qt::LeftButton, {}, at);
        RstSessionPage *screen = nullptr;
        require(QTest::qWaitFor([&] {
            screen = qobject_cast<RstSessionPage *>(hub.stack->top());
            return screen && screen->detail();
        }, 60000), "the session screen");
        screen->repaint();
        latencies.push_back(double(t.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        const QString uuid = screen->detail()->session.uuid;
        await(hub.gateway.send(QStringLiteral("CANCEL_SESSION"), Json{{"session_uuid", uuid.toStdString()}, {"reason", "bench"}}));
        RstScreenStack::closeScreen(screen);
        require(QTest::qWaitFor([&] { return hub.stack->top() == hub.floor && !hub.floor->debounceTimer()->isActive(); }, 60000), "the way back to the floor");
        const int applied = hub.floor->reloadsApplied();
        hub.floor->reload();
        require(QTest::qWaitFor([&] { return hub.floor->reloadsApplied() > applied; }, 60000), "the floor reload");
        state.ResumeTiming();
    }
    reportLatencyPercentiles(state, latencies);
}

} // namespace

BENCHMARK(BM_FloorNoticeToPaint)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloorChangeToPaint)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TapToSessionScreen)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace kelu

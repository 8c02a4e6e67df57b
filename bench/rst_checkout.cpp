// The checkout of one table offscreen over the hub's own gateway on a real database file: from a
// keypad key to the amount tile and the remaining figure painted again (aim: under 16 ms at the
// median), and from Enter on an amount to the payment recorded, the bill read back from the hub
// and the window painted, against a floor doing the same work in the same run: the same payment
// through the gateway alone and one paint of the same window (aim: at most 3x, flat in the number
// of payments on the bill). The screen is the one the shell shows, in the floor's screen stack.
#include "support/bench_application.h"
#include "support/latency_percentiles.h"
#include "support/process_cpu.h"
#include "support/rst_bench_hub.h"
#include "support/run_until.h"
#include "support/wait_outcome.h"

#include "base/time/local_time_zone.h"
#include "data/db/app_database.h"
#include "features/rst_checkout/rst_checkout_pages.h"
#include "features/rst_checkout/rst_checkout_page.h"
#include "features/rst_checkout/rst_checkout_tiles.h"
#include "features/rst_floor/rst_screen_stack.h"
#include "restaurant/approving_gateway.h"
#include "restaurant/data/rst_config_repository.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/hub/rst_engine.h"
#include "restaurant/hub/rst_pin_verifier.h"
#include "restaurant/hub/rst_queries.h"
#include "restaurant/local_rst_gateway.h"
#include "rst_kit/rst_big_button.h"
#include "rst_kit/rst_numpad.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <QTimer>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

QApplication &application() { return offscreenApplication("bench_rst_checkout"); }

// A table with a large bill, its checkout shown over the floor's stack.
struct CheckoutHub : RstBenchHub {
    RstScreenStack stack;
    RstCheckoutPage *screen = nullptr;
    QString session;

    CheckoutHub() {
        await(db.run([](DbConnection &c) {
            c.executeScript(QStringLiteral("INSERT INTO products (id, name, sale_price, tax_rate) VALUES ('P1', 'Mixed grill', 500, 17)"));
        }));
        await(config.applyAreas(Json::array({{{"id", 1}, {"name", "Hall"}}})));
        await(config.applyTables(Json::array({{{"id", 1}, {"area_id", 1}, {"number", "1"}, {"capacity", 4}}})));
        const Json session = await(gateway.send(QStringLiteral("OPEN_SESSION"), Json{{"table_id", 1}}, std::nullopt,
                                                QStringLiteral("open")));
        await(gateway.send(QStringLiteral("CREATE_ORDER"),
                           Json{{"session_uuid", session["uuid"]}, {"send", false},
                                {"items", Json::array({{{"product_id", "P1"}, {"name", "Mixed grill"}, {"unit_price", 500}, {"qty", 20}}})}},
                           std::nullopt, QStringLiteral("order")));
        auto *floor = new QWidget;
        stack.push(floor);
        RstCheckoutDeps deps;
        deps.gateway = &gateway;
        deps.actor = [this] { return actor; };
        RstCheckoutTarget target;
        this->session = QString::fromStdString(session["uuid"].get<std::string>());
        target.sessionUuid = this->session;
        target.title = QStringLiteral("1");
        screen = qobject_cast<RstCheckoutPage *>(features::rst_checkout::checkoutScreen(std::move(deps), std::move(target)));
        stack.push(screen);
        stack.resize(1280, 800);
        stack.show();
        if (!until([this] { return screen->detail() && screen->payButton(); })) throw std::runtime_error("the checkout did not read its bill");
        screen->chooseSplit(RstSplitMode::amount);
    }
};

void BM_KeypadKeyToRepaint(benchmark::State &state) {
    application();
    CheckoutHub hub;
    std::vector<double> latencies;
    const char *keys[] = {"1", "2", "3", "4"};
    int n = 0;
    for (auto _ : state) {
        if (n % 4 == 0) hub.screen->clear();
        RstNumKey *key = hub.screen->numpad()->key(QString::fromLatin1(keys[n++ % 4]));
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(key, Qt::LeftButton, {}, key->rect().center());
        hub.screen->tile(QStringLiteral("amount"))->repaint();
        if (QWidget *remaining = hub.screen->part(QStringLiteral("rstFigure_remaining"))) remaining->repaint();
        hub.screen->payButton()->repaint();
        latencies.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    reportLatencyPercentiles(state, latencies);
}

// What the event loop does next once the screen has the bill: lays out what changed, paints
// what was marked for painting, and deletes the parts let go.
void settleScreen() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Before each timed part: the program left to finish what the last payment set off (its reads,
// the log's copy, the screen's paints) for 30 ms, so each part starts from the same quiet state.
void quiet() {
    QEventLoop loop;
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
    settleScreen();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Enter on a typed amount until the bill the hub answered is on the screen and painted
// (p50_ms), against its floor in the same run, iteration by iteration on the same bill: the same
// payment sent straight to the gateway and the window painted once (floor_p50_ms; ratio), and
// that payment with the bill's detail read back as the screen reads it (floor_read_p50_ms;
// ratio_read). Aim: ratio at most 3, and flat in the number of payments: the bill has
// `payments` payments of 1 recorded through the gateway before the first iteration, each iteration
// adding two more; p50_first_ms and p50_last_ms are the medians of the first and the last quarter
// of the run.
void BM_RecordPaymentEnterToBill(benchmark::State &state) {
    application();
    CheckoutHub hub;
    const std::string bill = hub.screen->bill().uuid.toStdString();
    QWidget *window = hub.screen->window();
    const int seeded = int(state.range(0));
    {
        const double before = hub.screen->remaining();
        for (int i = 1; i <= seeded; ++i)
            await(hub.gateway.send(QStringLiteral("RECORD_PAYMENT"),
                                   Json{{"bill_uuid", bill}, {"method", "cash"}, {"amount", 1}, {"tip_amount", 0},
                                        {"received_amount", 1}, {"allocations", Json::array()}},
                                   std::nullopt, QStringLiteral("seed-%1").arg(i)));
        const QTimer *debounce = hub.screen->findChild<QTimer *>(QStringLiteral("rstCheckoutReload"));
        if (!until([&] {
                return hub.screen->remaining() < before - double(seeded) + 0.5 && !debounce->isActive() &&
                       hub.screen->reloadsFinished() == hub.screen->reloadsStarted();
            })) {
            state.SkipWithError("the payments made before the run did not reach the screen");
            return;
        }
    }
    std::vector<double> screen, floor, floorRead;
    double cpuScreen = 0;
    double cpuFloor = 0;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        hub.screen->clear();
        hub.screen->tapKey(QStringLiteral("1"));
        quiet();
        double before = hub.screen->remaining();
        state.ResumeTiming();

        QElapsedTimer t;
        double cpu = processCpuSeconds();
        t.start();
        QTest::keyClick(hub.screen, Qt::Key_Return);
        // The payment recorded and the bill read back written on the screen.
        const bool shown = until([&] { return !hub.screen->busy() && hub.screen->remaining() < before - 0.5; });
        settleScreen();
        screen.push_back(double(t.nsecsElapsed()) / 1e6);
        cpuScreen += processCpuSeconds() - cpu;
        if (!shown) {
            state.SkipWithError("the payment did not reach the screen");
            break;
        }

        state.PauseTiming();
        // The screen reads again after the payment's change notices; the floor starts once that
        // read has been shown.
        const QTimer *debounce = hub.screen->findChild<QTimer *>(QStringLiteral("rstCheckoutReload"));
        until([&] { return !debounce->isActive() && hub.screen->reloadsFinished() == hub.screen->reloadsStarted(); });
        hub.screen->clear();
        hub.screen->tapKey(QStringLiteral("1"));
        quiet();
        before = hub.screen->remaining();
        state.ResumeTiming();

        // The floor: the same payment (the screen's payload: the amount and the cash received
        // typed), the bill's detail read as the screen reads it, and the window painted once.
        cpu = processCpuSeconds();
        t.start();
        await(hub.gateway.send(QStringLiteral("RECORD_PAYMENT"),
                               Json{{"bill_uuid", bill}, {"method", "cash"}, {"amount", 1}, {"tip_amount", 0}, {"received_amount", 1},
                                    {"allocations", Json::array()}},
                               std::nullopt, QStringLiteral("floor-%1").arg(++n)));
        const double sent = double(t.nsecsElapsed()) / 1e6;
        const double cpuSent = processCpuSeconds() - cpu;
        t.start();
        const std::optional<Json> detail = await(hub.gateway.sessionDetail(hub.session));
        const double read = double(t.nsecsElapsed()) / 1e6;
        benchmark::DoNotOptimize(detail);
        cpu = processCpuSeconds();
        t.start();
        window->repaint();
        const double painted = double(t.nsecsElapsed()) / 1e6;
        cpuFloor += cpuSent + processCpuSeconds() - cpu;
        floor.push_back(sent + painted);
        floorRead.push_back(sent + read + painted);

        state.PauseTiming();
        // The screen follows the floor's payment before the next iteration.
        if (!until([&] {
                return hub.screen->remaining() < before - 0.5 && !debounce->isActive() &&
                       hub.screen->reloadsFinished() == hub.screen->reloadsStarted();
            })) {
            state.SkipWithError("the floor's payment did not reach the screen");
            break;
        }
        state.ResumeTiming();
    }
    const std::size_t quarter = std::max<std::size_t>(1, screen.size() / 4);
    state.counters["p50_first_ms"] = median({screen.begin(), screen.begin() + long(quarter)});
    state.counters["p50_last_ms"] = median({screen.end() - long(quarter), screen.end()});
    state.counters["floor_read_p50_first_ms"] = median({floorRead.begin(), floorRead.begin() + long(quarter)});
    state.counters["floor_read_p50_last_ms"] = median({floorRead.end() - long(quarter), floorRead.end()});
    state.counters["floor_p50_ms"] = median(floor);
    state.counters["floor_read_p50_ms"] = median(floorRead);
    state.counters["ratio"] = median(screen) / std::max(1e-9, median(floor));
    state.counters["ratio_read"] = median(screen) / std::max(1e-9, median(floorRead));
    state.counters["cpu_ms_per_payment"] = cpuScreen * 1e3 / double(std::max<std::size_t>(1, screen.size()));
    state.counters["floor_cpu_ms_per_payment"] = cpuFloor * 1e3 / double(std::max<std::size_t>(1, floor.size()));
    state.counters["payments_on_bill"] = double(seeded) + double(2 * screen.size());
    reportLatencyPercentiles(state, screen);
}

} // namespace

BENCHMARK(BM_KeypadKeyToRepaint)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecordPaymentEnterToBill)
    ->ArgName("payments")
    ->Arg(0)
    ->Arg(8)
    ->Arg(60)
    ->Arg(240)
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace kelu

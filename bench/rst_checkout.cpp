// The checkout of one table offscreen over the hub's own gateway on a real database file: from a
// keypad key to the amount tile and the remaining figure painted again (aim: under 16 ms at the
// median), and from Enter on an amount to the payment recorded and the bill read back from the hub
// (aim: under 20 ms). The screen is the one the shell shows, in the floor's screen stack.
#include "support/bench_application.h"
#include "support/latency_percentiles.h"
#include "support/rst_bench_hub.h"
#include "support/run_until.h"
#include "support/wait_outcome.h"

#include "base/time/local_time_zone.h"
#include "data/db/app_database.h"
#include "features/rst_checkout/rst_checkout_pages.h"
#include "features/rst_checkout/rst_checkout_screen.h"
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

#include <memory>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

QApplication &application() { return offscreenApplication("bench_rst_checkout"); }

// A table with a large bill, its checkout shown over the floor's stack.
struct CheckoutHub : RstBenchHub {
    RstScreenStack stack;
    RstCheckoutScreen *screen = nullptr;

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
        target.sessionUuid = QString::fromStdString(session["uuid"].get<std::string>());
        target.title = QStringLiteral("1");
        screen = qobject_cast<RstCheckoutScreen *>(features::rst_checkout::checkoutScreen(std::move(deps), std::move(target)));
        stack.push(screen);
        stack.resize(1280, 800);
        stack.show();
        require(QTest::qWaitFor([this] { return screen->detail() && screen->payButton(); }, 60000), "the checkout");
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

void BM_RecordPaymentKeyToBill(benchmark::State &state) {
    application();
    CheckoutHub hub;
    std::vector<double> latencies;
    for (auto _ : state) {
        state.PauseTiming();
        hub.screen->chooseSplit(RstSplitMode::amount);
        hub.screen->tapKey(QStringLiteral("1"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        const double before = hub.screen->remaining();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        QTest::keyClick(hub.screen, Qt::Key_Return);
        // The hub has recorded the payment and answered the bill.
        until([&] { return !hub.screen->busy(); });
        latencies.push_back(double(t.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        until([&] { return hub.screen->remaining() < before - 0.5; });
        // The screen laid out again and the old one gone before the next key.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    reportLatencyPercentiles(state, latencies);
}

// The same payment sent straight to the gateway, for comparison: what the engine itself takes.
void BM_RecordPaymentAtTheGateway(benchmark::State &state) {
    application();
    CheckoutHub hub;
    const std::string bill = J::string(jsonField(hub.screen->bill(), "uuid"));
    std::vector<double> latencies;
    int n = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        await(hub.gateway.send(QStringLiteral("RECORD_PAYMENT"), Json{{"bill_uuid", bill}, {"method", "cash"}, {"amount", 1}},
                               std::nullopt, QStringLiteral("pay-%1").arg(++n)));
        latencies.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    reportLatencyPercentiles(state, latencies);
}

} // namespace

BENCHMARK(BM_RecordPaymentAtTheGateway)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KeypadKeyToRepaint)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecordPaymentKeyToBill)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace kelu

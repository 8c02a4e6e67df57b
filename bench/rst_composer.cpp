// The order composer offscreen over the hub's own gateway on a real database file, with a menu
// group of 2,000 items: from a tap on a tile to the draft line shown with its new quantity (aim:
// under 16 ms at the median), and from a search keystroke, once its 200 ms debounce has run out,
// to the results shown in the grid (aim: under 30 ms).
#include "support/bench_application.h"
#include "support/latency_percentiles.h"
#include "support/rst_bench_hub.h"
#include "support/run_until.h"
#include "support/wait_outcome.h"

#include "base/time/local_time_zone.h"
#include "data/db/app_database.h"
#include "data/repositories/product_repository.h"
#include "features/rst_composer/order_composer.h"
#include "features/rst_composer/rst_menu_grid.h"
#include "features/rst_composer/rst_menu_model.h"
#include "restaurant/approving_gateway.h"
#include "restaurant/data/rst_config_repository.h"
#include "restaurant/hub/rst_engine.h"
#include "restaurant/hub/rst_pin_verifier.h"
#include "restaurant/hub/rst_queries.h"
#include "restaurant/local_rst_gateway.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// Bounds the seeding loop, so item ids run from 1 to 2000 and each id also supplies the item's
// names and price.
constexpr int kItems = 2000;

// Both benchmarks call this before they build a ComposerHub, because Qt cannot create a widget
// without its application object.
QApplication &application() { return offscreenApplication("bench_rst_composer"); }

// A hub whose menu has one group of 2,000 items, the composer of a counter order shown over it.
struct ComposerHub : RstBenchHub {
    // The composer is handed a pointer to this repository. Members are destroyed in reverse order,
    // so the composer goes first, then the repository, and the base class with its database and
    // gateway last.
    ProductRepository products{db};
    std::unique_ptr<OrderComposer> composer;

    ComposerHub() {
        // Group and items go in as one transaction, so there is one commit instead of 2,001, and
        // the whole menu is stored before the composer exists to load it.
        await(db.run([](DbConnection &c) {
            c.transaction([&] {
                ProductGroupsCompanion group;
                group.id = 1;
                group.name = QStringLiteral("Menu");
                AppDatabase::productGroups().insert(c, group);
                for (int i = 1; i <= kItems; ++i) {
                    ProductsCompanion p = ProductsCompanion::insert(QString::number(i));
                    p.name = QStringLiteral("صنف %1").arg(i);
                    p.nameEn = std::optional<QString>(QStringLiteral("Dish %1").arg(i));
                    // Prices run from 10 to 49: item 1 costs 11, item 39 costs 49 and item 40
                    // costs 10. None is zero, which matters because the tap benchmark recognises
                    // an added line by the draft total growing.
                    p.salePrice = 10 + i % 40;
                    p.groupId = std::optional<std::int64_t>(1);
                    AppDatabase::products().insert(c, p);
                }
            });
        }));
        RstComposerDeps deps;
        deps.gateway = &gateway;
        deps.config = &config;
        deps.products = &products;
        deps.actor = [this] { return actor; };
        deps.currency = [] { return QStringLiteral("₪"); };
        composer = std::make_unique<OrderComposer>(std::move(deps), RstComposerOrder{QStringLiteral("COUNTER"), std::nullopt, 0, std::nullopt});
        composer->resize(1280, 800);
        composer->show();
        // The wait keeps the event loop running until the first load has come in. Without it a
        // benchmark could ask the grid for tiles it does not have yet.
        require(QTest::qWaitFor([this] { return composer->productLoads() > 0; }, 60000), "the menu");
    }
};

void BM_TileTapToDraftLine(benchmark::State &state) {
    application();
    ComposerHub hub;
    QListView *view = hub.composer->menu()->view();
    std::vector<double> latencies;
    int next = 0;
    for (auto _ : state) {
        // Taps cycle through the first 12 tiles. With 100 iterations that is eight full rounds and
        // four more taps, so after the first round each tap is on a product already tapped before.
        const QModelIndex index = hub.composer->menu()->model()->index(next++ % 12);
        const QPoint at = view->visualRect(index).center();
        const double before = hub.composer->draft().total();
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        require(QTest::qWaitFor([&] { return hub.composer->draft().total() > before; }, 60000), "the added line");
        // repaint() paints before it returns, whereas update() would only schedule it, so the
        // painting falls inside the measured time.
        hub.composer->repaint();
        latencies.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    reportLatencyPercentiles(state, latencies);
}

void BM_SearchKeystrokeToResults(benchmark::State &state) {
    application();
    ComposerHub hub;
    QElapsedTimer since;
    // The clock restarts each time the debounce timer fires, which keeps the debounce wait itself
    // out of the latency.
    QObject::connect(hub.composer->searchTimer(), &QTimer::timeout, [&since] { since.start(); });
    std::vector<double> latencies;
    const QString keys = QStringLiteral("123456789");
    int next = 0;
    for (auto _ : state) {
        const int loads = hub.composer->productLoads();
        QLineEdit *search = hub.composer->searchField();
        // The field holds at most three digits. The nine keys give the searches 1, 12, 123, 4, 45,
        // 456, 7, 78 and 789, and then start over.
        if (search->text().size() >= 3) search->clear();
        QTest::keyClick(search, keys.at(next++ % keys.size()).toLatin1());
        require(QTest::qWaitFor([&] { return hub.composer->productLoads() > loads; }, 60000), "the product load");
        hub.composer->menu()->view()->repaint();
        latencies.push_back(double(since.nsecsElapsed()) / 1e6);
    }
    reportLatencyPercentiles(state, latencies);
}

} // namespace

BENCHMARK(BM_TileTapToDraftLine)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();
// The library's own time per iteration spans the whole loop body, debounce included. Only the
// reported percentiles leave it out.
BENCHMARK(BM_SearchKeystrokeToResults)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace kelu

// The till on a catalog of 100,000 products, offscreen: Enter in the input field with a scanned
// barcode until the new cart line and the totals are painted, beside its floor in the same run:
// the plainest program doing that work on a window like the till's. The floor is a top-level
// window of the till's size with a QListView where the till's cart lines are (same place, same
// size) and a QLabel where its totals are, the rest of the window its plain background; a scan
// of the floor is an indexed SELECT of the product by its barcode on the same database worker,
// one row appended to the QStandardItemModel of that view and the total written to the label,
// and then a repaint of the view and of the label, as the till repaints its lines and totals.
// Both windows are shown and painted before the first turn, so both run warm. (Aim: the scan at
// most 2x the floor at the median; "floor_p50_ms" and "ratio_p50" are printed beside the scan's
// own "p50_ms", with the processor time of each, "cpu_ms", "floor_cpu_ms" and "cpu_ratio".)
// An unknown code, through every fall-back to the answer (aim: under 16 ms at the median). One
// keystroke of a name search until its results are shown, search-as-you-type delay set to 0
// (aim: under 50 ms). The cart, and the floor's list, are emptied every 20 scans, outside the
// timing.
// The same scans again while a full download of 100,000 products arrives at 2 MB/s (aim: under
// 16 ms at the median and under 100 ms at the 99th percentile); that one runs last, as the
// download replaces the catalog when it ends.
#include "support/generated_catalog.h"
#include "support/latency_percentiles.h"
#include "support/process_cpu.h"
#include "support/tenant_routes_sync.h"
#include "support/tenant_stand_in.h"

#include "core/models/cashier.h"
#include "core/models/device_settings.h"
#include "core/services/memory_secure_store.h"
#include "core/services/preference_store.h"
#include "core/services/storage_service.h"
#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/db/db_statement.h"
#include "data/db/tables/sync_meta.h"
#include "data/network/api_client.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/promotion_repository.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/sync_meta_reader.h"
#include "data/services/sale_push_service.h"
#include "data/services/sequence_service.h"
#include "data/services/v2_push_service.h"
#include "data/services/v2_sync_service.h"
#include "data/v2/v2_api.h"
#include "features/till/order_lines_view.h"
#include "features/till/order_totals.h"
#include "features/till/sale_page.h"
#include "features/till/search_results_list.h"
#include "features/till/unified_search_field.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

namespace kelu {

namespace {

constexpr int kProducts = 100'000;

QApplication &application() {
    static int argc = 1;
    static char name[] = "bench_sale_screen";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

const char *const kWords[] = {"Apple", "Banana", "Cheese", "Dates", "Eggs", "Flour", "Grapes", "Honey"};

// Product i's barcode, the one the downloaded catalog gives the same product (its item i + 1), so
// that the scans during the download find their products before and after it replaces them.
QString barcodeOf(int i) { return QStringLiteral("729%1").arg(1000000 + i + 1); }

// The catalog, the services and a shown sale screen, made once for the program.
struct Till {
    QTemporaryDir dir;
    TenantStandIn api;
    std::shared_ptr<V2Api> v2;
    std::shared_ptr<AppDatabase> db;
    std::shared_ptr<StorageService> storage;
    std::unique_ptr<SalePage> screen;

    Till() {
        application();
        api.listen();
        auto tenant = std::make_shared<SyncTenant>();
        installSyncRoutes(api, tenant);
        ApiClientOptions options;
        options.extraRoots = {api.caCertificate()};
        options.withSystemRoots = false;
        auto client = ApiClient::create(std::move(options));
        client->setTokens(QStringLiteral("cashier"), QStringLiteral("device"));
        v2 = std::make_shared<V2Api>(client, api.baseUrl());
        db = std::make_shared<AppDatabase>(DatabaseWorker::forFile(dir.filePath(QStringLiteral("db.sqlite"))));
        QCoro::waitFor(db->run([](DbConnection &c) {
            c.transaction([&] {
                for (int i = 0; i < kProducts; ++i) {
                    const double price = 1.0 + (i % 500) / 10.0;
                    c.execute(QStringLiteral("INSERT INTO products (id, name, name_en, barcode, sale_price, group_id, prices_json) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                              {QStringLiteral("p%1").arg(i), QStringLiteral("منتج %1").arg(i),
                               QStringLiteral("Item %1 %2").arg(i).arg(QLatin1String(kWords[i % 8])), barcodeOf(i), price,
                               std::int64_t(i % 40), QStringLiteral("[]")});
                }
                for (int i = 0; i < 24; ++i) {
                    c.execute(QStringLiteral("INSERT INTO quick_products (id, product_id, sort_order) VALUES (?, ?, ?)"),
                              {std::int64_t(i + 1), QStringLiteral("p%1").arg(i * 97), std::int64_t(i)});
                }
                db::writeSyncMeta(c, QStringLiteral("v2_pos_settings"), QStringLiteral(R"({"sale_currency":"ILS"})"));
            });
            c.executeScript(QStringLiteral("ANALYZE"));
        }));
        storage = QCoro::waitFor(StorageService::create(PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json"))),
                                                        std::make_unique<MemorySecureStore>()));
        DeviceSettings quiet = storage->deviceSettings();
        quiet.scanSound = false;
        QCoro::waitFor(storage->saveDeviceSettings(quiet));
        Cashier cashier;
        cashier.id = 1;
        cashier.name = "Bench";
        QCoro::waitFor(storage->saveCashier(cashier));

        SaleScreenServices s;
        s.storage = storage;
        s.products = std::make_shared<ProductRepository>(*db);
        s.promotions = std::make_shared<PromotionRepository>(*db);
        s.sales = std::make_shared<SaleRepository>(*db);
        s.sequences = std::make_shared<SequenceService>(db, storage);
        s.readMeta = syncMetaReader(db);
        auto push = std::make_shared<V2PushService>(v2, s.sales, s.readMeta);
        s.push = std::make_shared<SalePushService>(s.sales, s.sequences, push, v2);
        s.api = v2;
        screen = std::make_unique<SalePage>(std::move(s), SaleScreenHooks{});
        screen->resize(1280, 800);
        screen->show();
        // Let the start (grid, groups, configuration, first push) settle.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 1500) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    // Runs the event loop until `signal` of the screen fires.
    template <typename Signal> void waitFor(Signal signal) {
        QEventLoop loop;
        auto connection = QObject::connect(screen.get(), signal, &loop, &QEventLoop::quit);
        loop.exec();
        QObject::disconnect(connection);
    }
};

// Kept to the program's end (the screen and the database outlive the benchmarks' own teardown);
// its folder, with the downloaded catalogs, goes with the program.
Till &till() {
    static Till *instance = [] {
        Till *made = new Till;
        std::atexit([] { QDir(till().dir.path()).removeRecursively(); });
        return made;
    }();
    return *instance;
}

// One scan as a scanner sends it (the code, then Enter; a fresh cart every 20 scans), until its
// line and totals are painted: the milliseconds from the Enter.
double scanOnce(Till &t, int n) {
    if (n % 20 == 0) t.screen->sale().cancel();
    t.screen->searchField()->setTextQuietly(barcodeOf((n * 7919) % kProducts));
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(t.screen->searchField()->edit(), Qt::Key_Return);
    t.waitFor(&SalePage::submissionDone);
    t.screen->orderLines()->repaint();
    t.screen->orderTotals()->repaint();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The floor of a scan: the product read by its barcode through the index, as one job on the same
// database worker, appended as one row to a plain model and its price added to a total, on a
// window of the till's size whose list and label stand where the till's lines and totals stand;
// then the list and the label are painted.
struct ScanFloor {
    QWidget window;
    QStandardItemModel model;
    QListView *view = nullptr;
    QLabel *total = nullptr;
    double sum = 0;

    explicit ScanFloor(Till &t) {
        window.resize(t.screen->size());
        view = new QListView(&window);
        view->setModel(&model);
        view->setGeometry(placeOf(t, t.screen->orderLines()));
        total = new QLabel(&window);
        total->setGeometry(placeOf(t, t.screen->orderTotals()));
        window.show();
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    // Where `part` of the till's screen stands in that window.
    static QRect placeOf(Till &t, const QWidget *part) {
        return QRect(part->mapTo(t.screen.get(), QPoint(0, 0)), part->size());
    }

    double once(Till &t, int n) {
        if (n % 20 == 0) {
            model.clear();
            sum = 0;
        }
        const QString code = barcodeOf((n * 7919) % kProducts);
        QElapsedTimer timer;
        timer.start();
        const std::pair<QString, double> row = QCoro::waitFor(t.db->run([code](DbConnection &c) {
            std::pair<QString, double> found;
            c.query(QStringLiteral("SELECT name, sale_price FROM products WHERE barcode = ? LIMIT 1"), {code},
                    [&found](DbStatement &r) {
                        found = {r.text(0) + QStringLiteral("  ") + QString::number(r.real(1), 'f', 2), r.real(1)};
                    });
            return found;
        }));
        model.appendRow(new QStandardItem(row.first));
        sum += row.second;
        total->setText(QString::number(sum, 'f', 2));
        view->scrollToBottom();
        view->repaint();
        total->repaint();
        return double(timer.nsecsElapsed()) / 1e6;
    }
};

double medianOf(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_ScanToLine(benchmark::State &state) {
    Till &t = till();
    ScanFloor floor(t);
    std::vector<double> latencies;
    std::vector<double> floors;
    int n = 0;
    double floorCpu = 0;
    double scanCpu = 0;
    for (auto _ : state) {
        // The floor and the scan take turns, so the machine's load falls on both alike.
        const double before = processCpuSeconds();
        floors.push_back(floor.once(t, n));
        const double between = processCpuSeconds();
        const double ms = scanOnce(t, n++);
        scanCpu += processCpuSeconds() - between;
        floorCpu += between - before;
        latencies.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    reportLatencyPercentiles(state, latencies);
    state.counters["floor_p50_ms"] = medianOf(floors);
    state.counters["ratio_p50"] = medianOf(latencies) / std::max(1e-9, medianOf(floors));
    // The processor time of every thread, per scan and per floor operation, and their ratio.
    state.counters["cpu_ms"] = scanCpu * 1000.0 / double(std::max(1, n));
    state.counters["floor_cpu_ms"] = floorCpu * 1000.0 / double(std::max(1, n));
    state.counters["cpu_ratio"] = scanCpu / std::max(1e-9, floorCpu);
}
BENCHMARK(BM_ScanToLine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// A code the catalog does not hold: its barcode, its further barcodes and the name search all
// answer nothing, and the till says so.
void BM_UnknownCode(benchmark::State &state) {
    Till &t = till();
    std::vector<double> latencies;
    int n = 0;
    // The processor time of every thread (the database worker's scans too) per code: what the
    // machine's load does not stretch.
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) {
        t.screen->searchField()->setTextQuietly(QStringLiteral("6%1").arg(n++, 11, 10, QLatin1Char('0')));
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(t.screen->searchField()->edit(), Qt::Key_Return);
        t.waitFor(&SalePage::submissionDone);
        t.screen->repaint();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        latencies.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    reportLatencyPercentiles(state, latencies);
    state.counters["process_cpu_ms"] = (processCpuSeconds() - cpuStart) * 1000.0 / double(std::max(1, n));
}
BENCHMARK(BM_UnknownCode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_NameSearchKeystroke(benchmark::State &state) {
    Till &t = till();
    t.screen->setSearchDelay(0);
    const std::vector<std::pair<QString, char>> queries = {
        {QStringLiteral("Chees"), 'e'}, {QStringLiteral("Item 4"), '2'}, {QStringLiteral("Hone"), 'y'},
        {QStringLiteral("Item 9999"), '9'}, {QStringLiteral("Grap"), 'e'}, {QStringLiteral("منتج 77"), '7'},
    };
    QLineEdit *field = t.screen->searchField()->edit();
    std::vector<double> latencies;
    int n = 0;
    for (auto _ : state) {
        const auto &[start, key] = queries[std::size_t(n++) % queries.size()];
        t.screen->searchField()->setTextQuietly(start);
        field->end(false);
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(field, key);
        t.waitFor(&SalePage::resultsChanged);
        t.screen->results()->repaint();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        latencies.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    reportLatencyPercentiles(state, latencies);
}
BENCHMARK(BM_NameSearchKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120);

void BM_ScanToLineDuringFullDownload(benchmark::State &state) {
    Till &t = till();
    // The bootstrap document of 100,000 products over a link of 2 MB/s (some 30 s for all of it).
    const QByteArray body = QByteArray::fromStdString(GeneratedCatalog{.products = kProducts}.envelopeText());
    auto link = std::make_shared<StandInLink>();
    link->bytesPerSecond = 2'000'000;
    t.api.route("GET", QStringLiteral("/api/v2/pos/bootstrap"), [body, link](const StandInRequest &) {
        StandInReply reply = StandInReply::raw(200, body, "application/json");
        reply.over(link);
        return reply;
    });
    V2SyncService sync(t.v2, t.db, t.storage);
    bool ended = false;
    auto download = [&]() -> QCoro::Task<void> {
        co_await sync.fullSync();
        ended = true;
    };
    QCoro::Task<void> running = download();
    while (link->sent < 2'000'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    std::vector<double> latencies;
    int n = 0;
    for (auto _ : state) {
        const double ms = scanOnce(t, n++);
        latencies.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
        // A scanner's pace, so the scans spread over the download.
        QElapsedTimer pause;
        pause.start();
        while (pause.elapsed() < 50) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    state.counters["download_done_during_scans"] = ended ? 1 : 0;
    state.counters["downloaded_mb_during_scans"] = double(link->sent) / 1e6;
    reportLatencyPercentiles(state, latencies);
    link->bytesPerSecond = 0;  // the rest at full speed
    QCoro::waitFor(std::move(running));
}
BENCHMARK(BM_ScanToLineDuringFullDownload)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

}  // namespace kelu

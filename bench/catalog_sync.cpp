// A full catalog download of 100,000 and of 50,000 products (with barcodes, units and three price
// lists), 200 groups and 5,000 customers from the tenant API stand-in over TLS on loopback into
// a database file: the time of a run, the shares spent in HTTP (request and transfer), in
// building the rows and in SQLite, and the peak memory of the process. Aim: 100,000 products in
// under 3 s in a fresh process, with a peak under 300 MB.
//
// The stand-in runs in a process of its own (this program started again with
// KELU_CATALOG_SERVER set), so the memory counted is the client's alone. "first_run_s" is the
// first download of the process; run each size in a fresh process for its peak memory:
//     bench_catalog_sync --benchmark_filter='/100000'
//     bench_catalog_sync --benchmark_filter='/50000'
#include "support/generated_catalog.h"
#include "support/tenant_routes_sync.h"
#include "support/tenant_stand_in.h"
#include "support/wait_outcome.h"

#include "base/time/local_time_zone.h"
#include "data/network/api_client.h"
#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/db/tables/sync_meta.h"
#include "data/services/v2_sync_service.h"
#include "data/v2/v2_api.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace kelu {

namespace {

const char *const kServerRole = "KELU_CATALOG_SERVER";

GeneratedCatalog catalogOf(int products) {
    return GeneratedCatalog{.products = products, .groups = 200, .customers = 5000, .priceLists = 3};
}

// The server's process: the stand-in with the catalog's reply, written once; prints its port
// and its CA, then serves until it is ended.
[[noreturn]] void serve(int products) {
    int argc = 1;
    char name[] = "catalog_server";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    TenantStandIn api;
    if (!api.listen()) std::_Exit(2);
    const QByteArray body = QByteArray::fromStdString(catalogOf(products).envelopeText());
    api.route("GET", QStringLiteral("/api/v2/pos/bootstrap"),
              [body](const StandInRequest &) { return StandInReply::raw(200, body, "application/json"); });
    const QByteArray hello = QByteArray::number(api.port()) + '\n' + api.caCertificate().toPem();
    std::fwrite(hello.constData(), 1, size_t(hello.size()), stdout);
    std::fflush(stdout);
    app.exec();
    std::_Exit(0);
}

// Before the benchmarks: the server's process does nothing else.
[[maybe_unused]] const bool kIsServer = [] {
    if (const char *products = std::getenv(kServerRole)) serve(std::atoi(products));
    return false;
}();

QCoreApplication &application() {
    static const bool zone = (pinLocalTimeZone(), true);
    (void)zone;
    static int argc = 1;
    static char name[] = "bench_catalog_sync";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

double seconds(std::chrono::nanoseconds d) { return std::chrono::duration<double>(d).count(); }

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kB on Linux
}

void BM_FullCatalogSync(benchmark::State &state) {
    application();
    const int products = int(state.range(0));
    QProcess server;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kServerRole), QString::number(products));
    server.setProcessEnvironment(environment);
    server.setProgram(QCoreApplication::applicationFilePath());
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start();
    QByteArray hello;
    while (!hello.contains("-----END CERTIFICATE-----") && server.waitForReadyRead(300000)) hello += server.readAll();
    const qsizetype newline = hello.indexOf('\n');
    const QList<QSslCertificate> ca = QSslCertificate::fromData(hello.mid(newline + 1));
    if (newline < 0 || ca.isEmpty()) {
        state.SkipWithError("the server did not start");
        return;
    }
    const QString base = QStringLiteral("https://127.0.0.1:%1/api/v2").arg(QString::fromLatin1(hello.left(newline)));

    ApiClientOptions options;
    options.extraRoots = ca;
    options.withSystemRoots = false;
    auto client = ApiClient::create(std::move(options));
    client->setTokens(QStringLiteral("cashier"), QStringLiteral("device"));
    auto v2 = std::make_shared<V2Api>(client, base);
    QTemporaryDir dir;
    auto db = std::make_shared<AppDatabase>(DatabaseWorker::forFile(dir.filePath(QStringLiteral("db.sqlite"))));
    V2SyncService sync(v2, db, nullptr);

    double http = 0, mapping = 0, sqlite = 0, total = 0, first = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every run full: forget the last full download.
        waitOutcome(db->run([](DbConnection &c) {
            db::writeSyncMeta(c, QStringLiteral("v2_last_forced_sync_at"), std::nullopt);
            return 0;
        }));
        state.ResumeTiming();
        const Outcome<SyncResult> result = waitOutcome(sync.fullSync());
        if (!result.ok() || !result.value->ok()) {
            state.SkipWithError("the download failed");
            break;
        }
        const auto &t = sync.lastTimings();
        if (t.items != products) {
            state.SkipWithError("not every product was written");
            break;
        }
        http += seconds(t.http);
        mapping += seconds(t.mapping);
        sqlite += seconds(t.sqlite);
        total += seconds(t.total);
        if (first == 0) first = seconds(t.total);
    }
    server.kill();
    server.waitForFinished();
    const double runs = double(state.iterations());
    state.SetItemsProcessed(state.iterations() * products);
    state.counters["products_per_s"] = benchmark::Counter(double(products) * runs / total);
    state.counters["run_s"] = total / runs;
    state.counters["first_run_s"] = first;
    state.counters["http_share"] = http / total;
    state.counters["mapping_share"] = mapping / total;
    state.counters["sqlite_share"] = sqlite / total;
    state.counters["peak_rss_mb"] = peakMegabytes();
}
BENCHMARK(BM_FullCatalogSync)->Arg(100'000)->Arg(50'000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

}  // namespace kelu

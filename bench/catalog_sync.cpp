// A full catalog download of 50,000 products (with barcodes, units and three price lists),
// 200 groups and 5,000 customers from the tenant API stand-in over TLS on loopback into a
// database file: products per second, and the shares of the run spent in HTTP (request, transfer
// and reply parsing), in building the rows and in SQLite. Aim: under 10 s for the run.
#include "support/generated_catalog.h"
#include "support/tenant_routes_sync.h"
#include "support/tenant_stand_in.h"
#include "support/wait_outcome.h"

#include "data/network/api_client.h"
#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/db/tables/sync_meta.h"
#include "data/services/v2_sync_service.h"
#include "data/v2/v2_api.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QCoreApplication &application() {
    static int argc = 1;
    static char name[] = "bench_catalog_sync";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

double seconds(std::chrono::nanoseconds d) { return std::chrono::duration<double>(d).count(); }

void BM_FullCatalogSync(benchmark::State &state) {
    application();
    const int products = int(state.range(0));
    TenantStandIn api;
    if (!api.listen()) {
        state.SkipWithError("cannot listen");
        return;
    }
    auto tenant = std::make_shared<SyncTenant>();
    installSyncRoutes(api, tenant);
    // The reply is written once; the server's own serialisation is not the client's time.
    const GeneratedCatalog catalog{.products = products, .groups = 200, .customers = 5000, .priceLists = 3};
    const QByteArray body = QByteArray::fromStdString(TenantStandIn::okEnvelope(catalog.reply()).dump());
    api.route("GET", QStringLiteral("/api/v2/pos/bootstrap"),
              [body](const StandInRequest &) { return StandInReply::raw(200, body, "application/json"); });

    ApiClientOptions options;
    options.extraRoots = {api.caCertificate()};
    options.withSystemRoots = false;
    auto client = ApiClient::create(std::move(options));
    client->setTokens(QStringLiteral("cashier"), QStringLiteral("device"));
    auto v2 = std::make_shared<V2Api>(client, api.baseUrl());
    QTemporaryDir dir;
    auto db = std::make_shared<AppDatabase>(DatabaseWorker::forFile(dir.filePath(QStringLiteral("db.sqlite"))));
    V2SyncService sync(v2, db, nullptr);

    double http = 0, mapping = 0, sqlite = 0, total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every run full: forget the last full download.
        waitOutcome(db->run([](DbConnection &c) {
            db::writeSyncMeta(c, QStringLiteral("v2_last_forced_sync_at"), std::nullopt);
            return 0;
        }));
        state.ResumeTiming();
        const Outcome<SyncResult> result = waitOutcome(sync.fullSync());
        if (!result.ok() || !result.value->ok) {
            state.SkipWithError("the download failed");
            return;
        }
        const auto &t = sync.lastTimings();
        http += seconds(t.http);
        mapping += seconds(t.mapping);
        sqlite += seconds(t.sqlite);
        total += seconds(t.total);
    }
    const double runs = double(state.iterations());
    state.SetItemsProcessed(state.iterations() * products);
    state.counters["products_per_s"] = benchmark::Counter(double(products) * runs / total);
    state.counters["run_s"] = total / runs;
    state.counters["http_share"] = http / total;
    state.counters["mapping_share"] = mapping / total;
    state.counters["sqlite_share"] = sqlite / total;
}
BENCHMARK(BM_FullCatalogSync)->Arg(50'000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

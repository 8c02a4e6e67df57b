// A push of 10,000 pending invoices (50 requests of 200) to the tenant API stand-in over TLS
// on loopback, with every result marked on its row: documents per second.
#include "support/tenant_routes_sync.h"
#include "support/tenant_stand_in.h"
#include "support/wait_outcome.h"

#include "data/network/api_client.h"
#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/db/tables/sale_invoices.h"
#include "data/repositories/sale_repository.h"
#include "data/services/v2_push_service.h"
#include "data/v2/v2_api.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace kelu {

namespace {

// Times pushPending from a temporary database to a server in the same process. Server, client and
// rows are set up once; each iteration then resets both ends with the clock stopped and times only
// the push. The server's routes and the benchmark share one SyncTenant, so the benchmark can count
// what arrived. application() has to run first, as Qt's event handling needs the application
// object.
QCoreApplication &application() {
    static int argc = 1;
    static char name[] = "bench_sales_push";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

void BM_PushPendingInvoices(benchmark::State &state) {
    application();
    const int count = int(state.range(0));
    TenantStandIn api;
    if (!api.listen()) {
        state.SkipWithError("cannot listen");
        return;
    }
    auto tenant = std::make_shared<SyncTenant>();
    installSyncRoutes(api, tenant);
    ApiClientOptions options;
    options.extraRoots = {api.caCertificate()};
    options.withSystemRoots = false;
    auto client = ApiClient::create(std::move(options));
    client->setTokens(QStringLiteral("cashier"), QStringLiteral("device"));
    auto v2 = std::make_shared<V2Api>(client, api.baseUrl());
    // Declared before the database so that it is destroyed after it: the folder must outlast the
    // open file.
    QTemporaryDir dir;
    auto db = std::make_shared<AppDatabase>(DatabaseWorker::forFile(dir.filePath(QStringLiteral("db.sqlite"))));
    auto sales = std::make_shared<SaleRepository>(*db);
    V2PushService push(v2, sales, nullptr);

    waitOutcome(db->run([count](DbConnection &c) {
        const QDateTime start(QDate(2026, 3, 4), QTime(8, 0));
        // One transaction for all the rows, as a commit per row would make the setup far slower.
        c.transaction([&] {
            for (int i = 0; i < count; ++i) {
                SaleInvoicesCompanion row;
                // Zero-padded to six digits: i = 0 gives inv-000000 here and S3F2A-000001 below,
                // where numbering starts at 1.
                row.clientUuid = QStringLiteral("inv-%1").arg(i, 6, 10, QLatin1Char('0'));
                row.createdAt = start.addSecs(i);
                row.manualNumber = QStringLiteral("S3F2A-%1").arg(i + 1, 6, 10, QLatin1Char('0'));
                row.grandTotal = 20 + i % 50;
                row.paidCard = i % 3 == 0 ? 10 : 0;
                row.itemsJson = QStringLiteral(R"([{"product_id": 17, "qty": 2, "price": 5},
                    {"product_id": 18, "qty": 1, "price": "10.00", "discount_p": 5}])");
                AppDatabase::saleInvoices().insert(c, row);
            }
        });
        return 0;
    }));

    for (auto _ : state) {
        state.PauseTiming();
        // The previous push marked these rows, so without this reset a later iteration would have
        // nothing pending. The tenant is then overwritten through its pointer, because the routes
        // hold that same object.
        waitOutcome(db->run([](DbConnection &c) {
            return c.execute(QStringLiteral("UPDATE sale_invoices SET synced = 0, status = 'pending', "
                                            "system_number = NULL, system_id = NULL"));
        }));
        *tenant = SyncTenant{};
        state.ResumeTiming();
        const Outcome<PushResult> result = waitOutcome(push.pushPending());
        // A push that reports success still fails the benchmark unless the tenant holds exactly
        // count documents.
        if (!result.ok() || !result.value->ok() || tenant->documents.size() != std::size_t(count)) {
            state.SkipWithError("the push failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
// Wall time is used because the benchmark thread spends much of the push waiting, which its own
// processor time would not show.
BENCHMARK(BM_PushPendingInvoices)->Arg(10'000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

}  // namespace kelu

// The hub's outbox drained to the tenant API stand-in over TLS on loopback: 5,000 rows (1,500
// entity rows naming 500 sessions, 500 orders of two items and 500 bills, and 3,500 event rows)
// in "/hub/sync" batches, each row marked on its way. Rows per second, and the share of the
// drain that the HTTP exchanges take: the same request bodies sent again by the client alone,
// timed, against the time of the whole drain.
#include "support/tenant_routes_restaurant.h"
#include "support/tenant_stand_in.h"
#include "support/wait_outcome.h"

#include "core/services/memory_secure_store.h"
#include "core/services/preference_store.h"
#include "core/services/storage_service.h"
#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/network/api_client.h"
#include "data/repositories/sale_repository.h"
#include "restaurant/sync/rst_outbox_sender.h"
#include "restaurant/sync/rst_snapshots.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace kelu {

namespace {

// QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so both are
// static like the application and are declared before it.
QCoreApplication &application() {
    static int argc = 1;
    static char name[] = "bench_rst_outbox";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Sessions, their orders and bills, the events, and one outbox row for each.
void seed(DbConnection &c, int entities, int events) {
    // Made now: acknowledged rows stay a week, so every iteration finds all of them.
    const QString at = QString::number(QDateTime::currentSecsSinceEpoch());
    c.transaction([&] {
        for (int i = 0; i < entities; ++i) {
            const QString n = QString::number(i);
            // The loop number ties the rows together: for i = 7 the session is s7, its order o7,
            // the order's items i7-0 and i7-1, and the bill b7.
            c.execute(QStringLiteral("INSERT INTO rst_sessions (uuid, display_no, opened_at) VALUES ('s%1', %1, %2)").arg(n, at));
            c.execute(QStringLiteral("INSERT INTO rst_orders (uuid, session_uuid, display_number, created_at) "
                                     "VALUES ('o%1', 's%1', %1, %2)").arg(n, at));
            // Two items of 2 at 12 each come to 48, the amount the bill below carries as subtotal
            // and grand total.
            for (int k = 0; k < 2; ++k)
                c.execute(QStringLiteral("INSERT INTO rst_order_items (uuid, order_uuid, product_id, name, unit_price, "
                                         "qty, created_at) VALUES ('i%1-%3', 'o%1', '17', 'Falafel', 12, 2, %2)")
                              .arg(n, at, QString::number(k)));
            c.execute(QStringLiteral("INSERT INTO rst_bills (uuid, session_uuid, status, subtotal, grand_total, "
                                     "created_at) VALUES ('b%1', 's%1', 'UNPOSTED', 48, 48, %2)").arg(n, at));
            // The first letter of the type is also the prefix of the uuid, so type "order" with
            // number 7 names o7 under the key ent:order:7. A new type here needs rows whose uuids
            // start with its first letter.
            for (const char *type : {"session", "order", "bill"})
                c.execute(QStringLiteral("INSERT INTO rst_outbox (kind, entity_type, entity_uuid, idempotency_key, "
                                         "created_at) VALUES ('ENTITY', '%1', '%2%3', 'ent:%1:%3', %4)")
                              .arg(QLatin1String(type), QString(QLatin1Char(type[0])), n, at));
        }
        for (int i = 0; i < events; ++i) {
            const QString n = QString::number(i);
            // The events are dealt out over the orders in turn: with 3,500 events and 500 orders,
            // each order gets seven, and event 501 belongs to o1. The entity count must not be
            // zero because of the modulo.
            c.execute(QStringLiteral("INSERT INTO rst_events (event_id, event_type, entity_type, entity_uuid, "
                                     "payload_json, created_at) VALUES ('e%1', 'ITEM_ADDED', 'order', 'o%2', "
                                     "'{\"qty\":2}', %3)").arg(n, QString::number(i % entities), at));
            c.execute(QStringLiteral("INSERT INTO rst_outbox (kind, event_id, entity_type, entity_uuid, "
                                     "idempotency_key, created_at) VALUES ('EVENT', 'e%1', 'order', 'o%1', 'evt:e%1', %2)")
                          .arg(n, at));
        }
        return 0;
    });
}

// Seeds once, then on each iteration puts all rows back to pending, times one flush, and replays
// the recorded request bodies with the timer paused. The two sums of milliseconds give the HTTP
// share at the end.
void BM_DrainOutbox(benchmark::State &state) {
    application();
    const int entities = 500;
    const int events = 3500;
    const int rows = entities * 3 + events;
    TenantStandIn api;
    if (!api.listen()) {
        state.SkipWithError("cannot listen");
        return;
    }
    // The routes and this function share one tenant object. Each iteration overwrites the object
    // behind the pointer rather than the pointer, so the routes go on writing where the loop
    // reads.
    auto tenant = std::make_shared<RestaurantTenant>();
    installRestaurantRoutes(api, tenant);
    ApiClientOptions options;
    options.extraRoots = {api.caCertificate()};
    options.withSystemRoots = false;
    auto client = ApiClient::create(std::move(options));
    client->setTokens(QStringLiteral("cashier"), QStringLiteral("device"));
    // Declared before the storage and the database so that it is destroyed after them. The
    // directory is then removed only once the database in it has been closed.
    QTemporaryDir dir;
    auto storage = waitOutcome(StorageService::create(PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json"))),
                                                      std::make_unique<MemorySecureStore>()));
    if (!storage.ok()) {
        state.SkipWithError("no preferences");
        return;
    }
    finish((*storage.value)->saveAccount(api.baseUrl(), QStringLiteral("demo")));
    finish((*storage.value)->savePrefString(QStringLiteral("device_uuid"), QStringLiteral("hub-1")));
    AppDatabase db(DatabaseWorker::forFile(dir.filePath(QStringLiteral("db.sqlite"))));
    SaleRepository sales(db);
    RstSnapshots snapshots(db);
    RstOutboxSender sender(*client, db, sales, snapshots, **storage.value);
    waitOutcome(db.run([&](DbConnection &c) {
        seed(c, entities, events);
        return 0;
    }));

    double drainMs = 0;
    double httpMs = 0;
    std::size_t requests = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Rows sent by the previous drain are still in the table with their new status. Resetting
        // the status, the attempts and the next attempt time makes each drain start from the same
        // 5,000 pending rows.
        waitOutcome(db.run([](DbConnection &c) {
            return c.execute(QStringLiteral("UPDATE rst_outbox SET status = 'PENDING', attempts = 0, "
                                            "next_attempt_at = NULL, last_error = NULL"));
        }));
        *tenant = RestaurantTenant{};
        state.ResumeTiming();
        QElapsedTimer drain;
        drain.start();
        const auto outcome = waitOutcome(sender.flush());
        drainMs += double(drain.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        // A flush can complete and still report a result other than ok, so both are checked. After
        // SkipWithError the loop has to be left, hence the return.
        if (!outcome.ok() || *outcome.value != SyncJobOutcome::ok) {
            state.SkipWithError("the drain did not finish");
            return;
        }
        // The same requests again, by the client alone.
        const std::vector<Json> bodies = tenant->syncBodies;
        // The bodies were copied out of the tenant before the replay, so posts that reach the same
        // routes again cannot change the list being walked or this count.
        requests += bodies.size();
        QElapsedTimer http;
        http.start();
        for (const Json &body : bodies) {
            ApiCallOptions call;
            call.withDevice = true;
            call.withCashier = true;
            // Each post is awaited before the next begins, so the elapsed nanoseconds keep growing
            // and give every request of a replay a key of its own.
            call.idempotencyKey = QStringLiteral("replay-%1").arg(http.nsecsElapsed());
            waitOutcome(client->post(api.baseUrl(), QStringLiteral("/hub/sync"), body, call));
        }
        httpMs += double(http.nsecsElapsed()) / 1e6;
        // The timer must be running again when the pass ends, because the library stops it itself
        // after the last one.
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["rows"] = rows;
    // Every drain is expected to take exactly 8 requests, 24 over three iterations, or 625 rows
    // each on average. A change in how the sender batches its rows ends up here as an error rather
    // than as a silently different measurement.
    if (requests != std::size_t(state.iterations()) * 8) state.SkipWithError("unexpected number of requests");
    state.counters["requests_per_drain"] = double(requests) / double(state.iterations());
    // A ratio of totals over all iterations: 400 ms of replay against 1,000 ms of draining gives
    // 0.4. The check avoids dividing by zero when nothing was timed.
    state.counters["http_share"] = drainMs > 0 ? httpMs / drainMs : 0;
}
BENCHMARK(BM_DrainOutbox)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

}  // namespace kelu

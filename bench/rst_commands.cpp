// Restaurant commands through the hub's own gateway on a real database file: a mix of opening a
// table session, creating an order with options (held back) and sending it to the kitchen, one
// command after another, straight to the local gateway (approving:0) and through the approving
// gateway every screen holds (approving:1), so the two latencies tell what the approving layer adds. Reports commands per second and the p50/p99 latency of one command,
// beside plain SQLite transactions of 3 inserts and 1 update on the same worker in the same run;
// each also reports the processor time of the whole process per command (cpu_us_per_command),
// which load from other work on the machine does not stretch as it does the wall-clock figures.
#include "support/wait_outcome.h"

#include "base/time/local_time_zone.h"
#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "restaurant/data/rst_config_repository.h"
#include "restaurant/hub/rst_engine.h"
#include "restaurant/hub/rst_pin_verifier.h"
#include "restaurant/hub/rst_queries.h"
#include "restaurant/approving_gateway.h"
#include "restaurant/local_rst_gateway.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "support/latency_percentiles.h"
#include "support/process_cpu.h"

#include <algorithm>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

QCoreApplication &application() {
    static const bool zone = (pinLocalTimeZone(), true);
    (void)zone;
    static int argc = 1;
    static char name[] = "bench_rst_commands";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

void BM_RstCommandMix(benchmark::State &state) {
    application();
    const int rounds = int(state.max_iterations);
    QTemporaryDir dir;
    AppDatabase db(DatabaseWorker::forFile(dir.filePath(QStringLiteral("hub.sqlite"))));
    RstConfigRepository config(db);
    RstEngine engine(db, config);
    RstQueries queries(db);
    RstPinVerifier pins(db);
    RstActor actor = RstActor::fromStaff(std::string("hub-1"), "Cashier", "{}", "CASHIER", 1);
    LocalRstGateway local(pins, engine, queries, [&] { return actor; });
    ApprovingGateway approving(local);
    RstGateway &gateway = state.range(0) != 0 ? static_cast<RstGateway &>(approving) : static_cast<RstGateway &>(local);

    await(db.run([](DbConnection &c) {
        c.executeScript(QStringLiteral("INSERT INTO products (id, name, sale_price, tax_rate) VALUES ('P1', 'Burger', 10, 17), "
               "('P2', 'Cola', 3.5, 17)"));
    }));
    Json tables = Json::array();
    for (int i = 1; i <= rounds; ++i) tables.push_back({{"id", i}, {"area_id", 1}, {"number", std::to_string(i)}});
    await(config.applyAreas(Json::array({{{"id", 1}, {"name", "Hall"}}})));
    await(config.applyTables(tables));
    await(config.applyStations(Json::array({{{"id", 7}, {"name", "Grill"}, {"output", "PRINTER"}},
                                            {{"id", 8}, {"name", "Bar"}, {"output", "KDS"}}})));
    await(config.applyProductStations(Json::array(), Json::array({{{"product_id", "P1"}, {"station_id", 7}},
                                                                  {{"product_id", "P2"}, {"station_id", 8}}})));
    await(config.applyOptionGroups(Json::array(
        {{{"product_id", "P1"},
          {"groups", Json::array({{{"id", 11}, {"name", "Size"},
                                   {"values", Json::array({{{"id", 111}, {"label", "Large"}, {"price_delta", 2.5}},
                                                           {{"id", 112}, {"label", "Small"}}})}}})}}})));

    std::vector<double> latencies;
    latencies.reserve(std::size_t(rounds) * 3);
    const auto timed = [&](QString command, Json payload, QString key) {
        QElapsedTimer t;
        t.start();
        Json result = await(gateway.send(std::move(command), std::move(payload), std::nullopt, std::move(key)));
        latencies.push_back(double(t.nsecsElapsed()) / 1e6);
        return result;
    };
    int table = 0;
    const ProcessCpuMeter cpu;
    for (auto _ : state) {
        ++table;
        const QString n = QString::number(table);
        Json session = timed(QStringLiteral("OPEN_SESSION"), Json{{"table_id", table}}, QStringLiteral("s") + n);
        Json items = Json::array({{{"product_id", "P1"}, {"name", "Burger"}, {"unit_price", 10}, {"qty", 2},
                                   {"options", Json::array({{{"group_id", 11}, {"value_id", 111}}})}},
                                  {{"product_id", "P2"}, {"name", "Cola"}, {"unit_price", 3.5}}});
        Json order = timed(QStringLiteral("CREATE_ORDER"),
                           Json{{"session_uuid", session["uuid"]}, {"send", false}, {"items", items}},
                           QStringLiteral("o") + n);
        timed(QStringLiteral("SEND_ORDER_TO_KITCHEN"), Json{{"order_uuid", order["order_uuid"]}}, QStringLiteral("k") + n);
    }
    cpu.report(state, latencies.size());
    state.SetItemsProcessed(std::int64_t(latencies.size()));
    state.counters["commands_per_s"] = benchmark::Counter(double(latencies.size()), benchmark::Counter::kIsRate);
    reportLatencyPercentiles(state, latencies);
}

// The floor the engine is measured against in the same run: one database job per "command",
// each a transaction of 3 inserts and 1 update on the same kind of database file, through the
// same worker, with nothing of the engine around it.
void BM_PlainSqliteTransactions(benchmark::State &state) {
    application();
    QTemporaryDir dir;
    AppDatabase db(DatabaseWorker::forFile(dir.filePath(QStringLiteral("plain.sqlite"))));
    await(db.run([](DbConnection &c) {
        c.executeScript(QStringLiteral("CREATE TABLE bench_rows (id INTEGER PRIMARY KEY, k TEXT NOT NULL UNIQUE, "
                                       "v TEXT NOT NULL, n INTEGER NOT NULL DEFAULT 0)"));
    }));
    std::vector<double> latencies;
    latencies.reserve(std::size_t(state.max_iterations));
    std::int64_t round = 0;
    const ProcessCpuMeter cpu;
    for (auto _ : state) {
        ++round;
        QElapsedTimer t;
        t.start();
        await(db.run([round](DbConnection &c) {
            c.transaction([&] {
                for (int i = 0; i < 3; ++i)
                    c.execute(QStringLiteral("INSERT INTO bench_rows (k, v) VALUES (?, ?)"),
                              {QStringLiteral("%1:%2").arg(round).arg(i), QStringLiteral("{\"payload\": true}")});
                c.execute(QStringLiteral("UPDATE bench_rows SET n = n + 1 WHERE k = ?"), {QStringLiteral("%1:0").arg(round)});
            });
        }));
        latencies.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    cpu.report(state, latencies.size());
    state.SetItemsProcessed(std::int64_t(latencies.size()));
    state.counters["commands_per_s"] = benchmark::Counter(double(latencies.size()), benchmark::Counter::kIsRate);
    reportLatencyPercentiles(state, latencies);
}

} // namespace

BENCHMARK(BM_RstCommandMix)->ArgName("approving")->Arg(0)->Arg(1)->Iterations(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainSqliteTransactions)->Iterations(3000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace kelu

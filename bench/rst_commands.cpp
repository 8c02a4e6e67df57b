// Restaurant commands through the hub's own gateway on a real database file: a mix of opening a
// table session, creating an order with options (held back) and sending it to the kitchen, one
// command after another, straight to the local gateway (approving:0) and through the approving
// gateway every screen holds (approving:1), so the two latencies tell what the approving layer
// adds. Reports commands per second and the p50/p99 latency of one command, and the processor
// time of the whole process per command (cpu_us_per_command), which load from other work on the
// machine does not stretch as it does the wall-clock figures.
// Each run of the mix is warm: it runs first on a hub of its own, as the floor's statements are
// taken from a run before the replay.
// The floor, in the same run: the very statements the engine ran for the same commands, taken
// from its connection while a warm-up runs the mix, replayed raw (prepared once, bound, stepped)
// on a database made as the engine's was, one database job per command on the same worker. It
// prints its processor time per command beside the engine's and their ratio.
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

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <utility>
#include <variant>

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

// A hub's database and engine as the benchmarks start them, with tables enough for `rounds`.
struct Hub {
    QTemporaryDir dir;
    AppDatabase db;
    RstConfigRepository config;
    RstEngine engine;
    RstQueries queries;
    RstPinVerifier pins;
    RstActor actor = RstActor::fromStaff(std::string("hub-1"), "Cashier", "{}", "CASHIER", 1);
    LocalRstGateway local;
    ApprovingGateway approving;

    explicit Hub(int rounds)
        : db(DatabaseWorker::forFile(dir.filePath(QStringLiteral("hub.sqlite")))), config(db), engine(db, config),
          queries(db), pins(db), local(pins, engine, queries, [this] { return actor; }), approving(local) {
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
    }
};

// One round of the mix on `table`: its three commands, each handed to `send`.
template <typename Send> void runRound(int table, Send &&send) {
    const QString n = QString::number(table);
    Json session = send(QStringLiteral("OPEN_SESSION"), Json{{"table_id", table}}, QStringLiteral("s") + n);
    Json items = Json::array({{{"product_id", "P1"}, {"name", "Burger"}, {"unit_price", 10}, {"qty", 2},
                               {"options", Json::array({{{"group_id", 11}, {"value_id", 111}}})}},
                              {{"product_id", "P2"}, {"name", "Cola"}, {"unit_price", 3.5}}});
    Json order = send(QStringLiteral("CREATE_ORDER"), Json{{"session_uuid", session["uuid"]}, {"send", false}, {"items", items}},
                      QStringLiteral("o") + n);
    send(QStringLiteral("SEND_ORDER_TO_KITCHEN"), Json{{"order_uuid", order["order_uuid"]}}, QStringLiteral("k") + n);
}

constexpr int kWarmUpRounds = 100;

// The engine's processor time per command of this run, by approving (0, 1), for the floor's ratio.
double engineCpuUsPerCommand[2] = {0, 0};

// The gateway a run goes through: the local one (approving:0) or the approving one over it.
RstGateway &gatewayOf(Hub &hub, const benchmark::State &state) {
    return state.range(0) != 0 ? static_cast<RstGateway &>(hub.approving) : static_cast<RstGateway &>(hub.local);
}

void BM_RstCommandMix(benchmark::State &state) {
    application();
    const int rounds = int(state.max_iterations);
    // Warm, as the floor is: the mix runs first on a hub of its own, so that what a process does
    // only once (its heap growing, its libraries' first calls) is not counted to the engine.
    {
        Hub warm(kWarmUpRounds);
        RstGateway &gateway = gatewayOf(warm, state);
        for (int table = 1; table <= kWarmUpRounds; ++table)
            runRound(table, [&](QString command, Json payload, QString key) {
                return await(gateway.send(std::move(command), std::move(payload), std::nullopt, std::move(key)));
            });
    }
    Hub hub(rounds);
    RstGateway &gateway = gatewayOf(hub, state);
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
    for (auto _ : state) runRound(++table, timed);
    cpu.report(state, latencies.size());
    engineCpuUsPerCommand[state.range(0) != 0 ? 1 : 0] = state.counters["cpu_us_per_command"].value;
    state.SetItemsProcessed(std::int64_t(latencies.size()));
    state.counters["commands_per_s"] = benchmark::Counter(double(latencies.size()), benchmark::Counter::kIsRate);
    reportLatencyPercentiles(state, latencies);
}

// One statement as the engine ran it: its text with parameters, and the values bound to them.
struct RanStatement {
    using Value = std::variant<std::monostate, std::int64_t, double, std::string>;
    std::string sql;
    std::vector<Value> values;
};

// Reads the values bound to `sql` back out of the same statement with its values written in
// (sqlite3_expanded_sql): the two texts are alike but where `sql` has a parameter.
std::vector<RanStatement::Value> boundValues(const std::string &sql, const std::string &expanded) {
    std::vector<RanStatement::Value> values;
    std::size_t e = 0;
    char quote = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char ch = sql[i];
        if (quote == 0 && ch == '?') {
            while (i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1]))) ++i;
            if (expanded.compare(e, 4, "NULL") == 0) {
                values.emplace_back(std::monostate{});
                e += 4;
            } else if (expanded[e] == '\'') {
                std::string text;
                for (++e; e < expanded.size(); ++e) {
                    if (expanded[e] == '\'') {
                        if (e + 1 < expanded.size() && expanded[e + 1] == '\'') {
                            text += '\'';
                            ++e;
                            continue;
                        }
                        ++e;
                        break;
                    }
                    text += expanded[e];
                }
                values.emplace_back(std::move(text));
            } else {
                const std::size_t from = e;
                while (e < expanded.size() && std::strchr("0123456789.eE+-", expanded[e]) != nullptr) ++e;
                const std::string number = expanded.substr(from, e - from);
                if (number.empty())
                    values.emplace_back(std::monostate{});  // no literal of these: its statement fails, counted
                else if (number.find_first_of(".eE") == std::string::npos)
                    values.emplace_back(std::int64_t(std::stoll(number)));
                else
                    values.emplace_back(std::stod(number));
            }
            continue;
        }
        if (quote == 0 && (ch == '\'' || ch == '"')) quote = ch;
        else if (quote == ch) quote = 0;
        ++e;
    }
    return values;
}

// The statements a connection runs, each with its bound values, while it is set to one.
struct StatementLog {
    std::vector<RanStatement> ran;

    static int onStatement(unsigned type, void *self, void *p, void *x) {
        if (type != SQLITE_TRACE_STMT) return 0;
        const char *text = static_cast<const char *>(x);
        if (std::strncmp(text, "--", 2) == 0) return 0;  // a trigger's program: the replay runs it itself
        auto *stmt = static_cast<sqlite3_stmt *>(p);
        RanStatement statement{sqlite3_sql(stmt), {}};
        if (sqlite3_bind_parameter_count(stmt) > 0) {
            char *expanded = sqlite3_expanded_sql(stmt);
            if (expanded != nullptr) statement.values = boundValues(statement.sql, expanded);
            sqlite3_free(expanded);
        }
        static_cast<StatementLog *>(self)->ran.push_back(std::move(statement));
        return 0;
    }
};

// Runs a statement as logged: prepared once per text, bound, stepped to its end.
class RawReplay {
public:
    explicit RawReplay(sqlite3 *db) : _db(db) {}
    RawReplay(const RawReplay &) = delete;
    RawReplay &operator=(const RawReplay &) = delete;
    ~RawReplay() {
        for (auto &[sql, stmt] : _prepared) sqlite3_finalize(stmt);
    }

    bool run(const RanStatement &statement) {
        sqlite3_stmt *&stmt = _prepared[statement.sql];
        if (stmt == nullptr && sqlite3_prepare_v3(_db, statement.sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
            return false;
        for (std::size_t i = 0; i < statement.values.size(); ++i) {
            const int at = int(i) + 1;
            const auto &value = statement.values[i];
            if (const auto *integer = std::get_if<std::int64_t>(&value)) sqlite3_bind_int64(stmt, at, *integer);
            else if (const auto *real = std::get_if<double>(&value)) sqlite3_bind_double(stmt, at, *real);
            else if (const auto *text = std::get_if<std::string>(&value))
                sqlite3_bind_text(stmt, at, text->data(), int(text->size()), SQLITE_STATIC);
            else sqlite3_bind_null(stmt, at);
        }
        int rc = SQLITE_ROW;
        while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3 *_db;
    std::map<std::string, sqlite3_stmt *> _prepared;
};

// The floor: the engine's own statements for the same commands (see the top of this file).
void BM_RstCommandsReplayedRaw(benchmark::State &state) {
    application();
    const int commands = int(state.max_iterations);
    const int rounds = (commands + 2) / 3;
    // The warm-up: the mix through the local gateway, its connection's statements logged by command.
    std::vector<std::vector<RanStatement>> byCommand;
    {
        Hub warm(rounds);
        StatementLog log;
        await(warm.db.run([&log](DbConnection &c) { sqlite3_trace_v2(c.handle(), SQLITE_TRACE_STMT, &StatementLog::onStatement, &log); }));
        const auto logged = [&](QString command, Json payload, QString key) {
            Json result = await(warm.local.send(std::move(command), std::move(payload), std::nullopt, std::move(key)));
            // Read on the worker, after the command's own jobs there.
            byCommand.push_back(await(warm.db.run([&log](DbConnection &) { return std::exchange(log.ran, {}); })));
            return result;
        };
        for (int table = 1; table <= rounds; ++table) runRound(table, logged);
        await(warm.db.run([](DbConnection &c) { sqlite3_trace_v2(c.handle(), 0, nullptr, nullptr); }));
    }
    std::size_t statements = 0;
    for (const auto &ran : byCommand) statements += ran.size();
    // The replay, on a database made as the warm-up's was.
    Hub fresh(rounds);
    std::unique_ptr<RawReplay> replay;
    await(fresh.db.run([&replay](DbConnection &c) { replay = std::make_unique<RawReplay>(c.handle()); }));
    std::vector<double> latencies;
    latencies.reserve(byCommand.size());
    std::size_t next = 0;
    int failed = 0;
    const ProcessCpuMeter cpu;
    for (auto _ : state) {
        const std::vector<RanStatement> &ran = byCommand[next++ % byCommand.size()];
        QElapsedTimer t;
        t.start();
        failed += await(fresh.db.run([&](DbConnection &) {
            int bad = 0;
            for (const RanStatement &statement : ran) bad += replay->run(statement) ? 0 : 1;
            return bad;
        }));
        latencies.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    cpu.report(state, latencies.size());
    await(fresh.db.run([&replay](DbConnection &) { replay.reset(); }));
    const double floorCpu = state.counters["cpu_us_per_command"].value;
    state.counters["statements_per_command"] = double(statements) / double(byCommand.size());
    state.counters["failed_statements"] = failed;
    if (floorCpu > 0) {
        for (int approving : {0, 1}) {
            if (engineCpuUsPerCommand[approving] <= 0) continue;
            const std::string name = approving != 0 ? "approving" : "engine";
            state.counters[name + "_cpu_us_per_command"] = engineCpuUsPerCommand[approving];
            state.counters[name + "_vs_floor"] = engineCpuUsPerCommand[approving] / floorCpu;
        }
    }
    state.SetItemsProcessed(std::int64_t(latencies.size()));
    state.counters["commands_per_s"] = benchmark::Counter(double(latencies.size()), benchmark::Counter::kIsRate);
    reportLatencyPercentiles(state, latencies);
}

} // namespace

BENCHMARK(BM_RstCommandMix)->ArgName("approving")->Arg(0)->Arg(1)->Iterations(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RstCommandsReplayedRaw)->Iterations(3000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace kelu

// Restaurant commands through the hub's own gateway on a real database file: a mix of opening a
// table session, creating an order with options (held back) and sending it to the kitchen, one
// command after another, straight to the local gateway (approving:0) and through the approving
// gateway every screen holds (approving:1), so the two latencies tell what the approving layer
// adds. Reports commands per second and the p50/p99 latency of one command, and the processor
// time of the whole process per command (cpu_us_per_command), which load from other work on the
// machine does not stretch as it does the wall-clock figures.
// The floor, in the same run and taking turns with the engine: the very statements the engine ran
// for the same commands (the same rows), taken from its connection while the mix runs first on a
// hub of its own, replayed raw (prepared once, bound, stepped) on a database made as the engine's
// was, one database job per command on that database's worker. Before each round of the engine
// (its three commands), the floor replays that round's three commands, so the load of the machine
// falls on both alike; both are warm, the logging run having gone before. It prints its processor
// time per command (floor_cpu_us_per_command) beside the engine's and their ratio (vs_floor; aim:
// at most 1.5). The engine's turn ends once the change notices its commands posted are delivered.
// After the run the two databases are compared table by table (tables_unlike_floor: those whose
// rows differ in number; 0 when the floor wrote what the engine did). Each case runs in a process
// of its own, so the second starts from the state the first did.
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
#include "support/fresh_process.h"
#include "support/process_cpu.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <optional>
#include <string>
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

// The gateway a run goes through: the local one (approving:0) or the approving one over it.
RstGateway &gatewayOf(Hub &hub, bool approving) {
    return approving ? static_cast<RstGateway &>(hub.approving) : static_cast<RstGateway &>(hub.local);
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

// The statements of the mix on `rounds` tables, logged from the connection of a hub of their own
// by command: the i-th command's statements at i, as many commands as the mix sends.
std::vector<std::vector<RanStatement>> loggedStatements(int rounds) {
    std::vector<std::vector<RanStatement>> byCommand;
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
    return byCommand;
}

constexpr int kWarmUpRounds = 100;

// The number of rows of each table of a database.
std::map<std::string, std::int64_t> rowCounts(DbConnection &c) {
    std::vector<std::string> tables;
    c.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"), {},
            [&](DbStatement &row) { tables.push_back(row.text(0).toStdString()); });
    std::map<std::string, std::int64_t> counts;
    for (const std::string &table : tables)
        counts[table] = std::get<std::int64_t>(c.queryValue(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QString::fromStdString(table))));
    return counts;
}

// Wall-clock and processor time of one side's turns.
struct Turns {
    std::vector<double> latencies;  // ms, one per command
    double cpuSeconds = 0;
    double wallSeconds = 0;
};

// What one case measured, handed from its own process to the benchmark's.
struct MixFigures {
    std::vector<double> roundSeconds;  // wall-clock time of each round, both turns
    Turns engine, floor;
    double statements = 0;  // of all the floor's commands
    double commands = 0;    // the floor's commands
    double failed = 0;      // the floor's statements that failed
    double unlikeTables = 0;  // tables whose rows differ in number between the engine's and the floor's

    std::string bytes() const {
        std::string out;
        const auto put = [&out](double value) { out.append(reinterpret_cast<const char *>(&value), sizeof value); };
        const auto putList = [&](const std::vector<double> &list) {
            put(double(list.size()));
            for (double value : list) put(value);
        };
        putList(roundSeconds);
        putList(engine.latencies);
        putList(floor.latencies);
        for (double value : {engine.cpuSeconds, engine.wallSeconds, floor.cpuSeconds, statements, commands, failed, unlikeTables})
            put(value);
        return out;
    }
    static std::optional<MixFigures> fromBytes(const std::string &bytes) {
        MixFigures figures;
        std::size_t at = 0;
        const auto take = [&](double &value) {
            if (at + sizeof value > bytes.size()) return false;
            std::memcpy(&value, bytes.data() + at, sizeof value);
            at += sizeof value;
            return true;
        };
        const auto takeList = [&](std::vector<double> &list) {
            double size = 0;
            if (!take(size) || size < 0 || (bytes.size() - at) / sizeof(double) < std::size_t(size)) return false;
            list.resize(std::size_t(size));
            for (double &value : list) take(value);
            return true;
        };
        if (!takeList(figures.roundSeconds) || !takeList(figures.engine.latencies) || !takeList(figures.floor.latencies))
            return std::nullopt;
        for (double *value : {&figures.engine.cpuSeconds, &figures.engine.wallSeconds, &figures.floor.cpuSeconds,
                              &figures.statements, &figures.commands, &figures.failed, &figures.unlikeTables})
            if (!take(*value)) return std::nullopt;
        if (at != bytes.size()) return std::nullopt;
        return figures;
    }
};

// One case, `rounds` rounds through the local gateway or the approving one, in the process it is
// given to itself.
MixFigures measureMix(int rounds, bool approving) {
    application();
    // The floor's statements, the logging run warming the process as well (its heap grown, its
    // libraries' first calls made), and the mix once more through this run's gateway.
    const std::vector<std::vector<RanStatement>> byCommand = loggedStatements(rounds);
    {
        Hub warm(kWarmUpRounds);
        RstGateway &gateway = gatewayOf(warm, approving);
        for (int table = 1; table <= kWarmUpRounds; ++table)
            runRound(table, [&](QString command, Json payload, QString key) {
                return await(gateway.send(std::move(command), std::move(payload), std::nullopt, std::move(key)));
            });
    }
    MixFigures figures;
    for (const auto &ran : byCommand) figures.statements += double(ran.size());
    figures.commands = double(byCommand.size());

    Hub hub(rounds);
    RstGateway &gateway = gatewayOf(hub, approving);
    // The floor's database, made as the engine's was, with its statements prepared on first use.
    Hub floorHub(rounds);
    std::unique_ptr<RawReplay> replay;
    await(floorHub.db.run([&replay](DbConnection &c) { replay = std::make_unique<RawReplay>(c.handle()); }));

    Turns &engine = figures.engine;
    Turns &floor = figures.floor;
    engine.latencies.reserve(std::size_t(rounds) * 3);
    floor.latencies.reserve(std::size_t(rounds) * 3);
    figures.roundSeconds.reserve(std::size_t(rounds));
    const auto timed = [&](QString command, Json payload, QString key) {
        QElapsedTimer t;
        t.start();
        Json result = await(gateway.send(std::move(command), std::move(payload), std::nullopt, std::move(key)));
        engine.latencies.push_back(double(t.nsecsElapsed()) / 1e6);
        return result;
    };
    int failed = 0;
    std::size_t next = 0;
    for (int table = 1; table <= rounds; ++table) {
        QElapsedTimer round;
        round.start();
        // The floor's turn: this round's three commands as the engine ran them.
        double cpu = processCpuSeconds();
        for (int command = 0; command < 3 && next < byCommand.size(); ++command) {
            const std::vector<RanStatement> &ran = byCommand[next++];
            QElapsedTimer t;
            t.start();
            failed += await(floorHub.db.run([&](DbConnection &) {
                int bad = 0;
                for (const RanStatement &statement : ran) bad += replay->run(statement) ? 0 : 1;
                return bad;
            }));
            floor.latencies.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        floor.cpuSeconds += processCpuSeconds() - cpu;
        // The engine's turn: the same round on its own hub, with the change notices its commands
        // posted delivered in it (else the next turn's waiting, the floor's, would deliver them).
        cpu = processCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        runRound(table, timed);
        QCoreApplication::sendPostedEvents();
        engine.wallSeconds += double(wall.nsecsElapsed()) / 1e9;
        engine.cpuSeconds += processCpuSeconds() - cpu;
        figures.roundSeconds.push_back(double(round.nsecsElapsed()) / 1e9);
    }
    await(floorHub.db.run([&replay](DbConnection &) { replay.reset(); }));
    figures.failed = failed;
    const auto engineRows = await(hub.db.run([](DbConnection &c) { return rowCounts(c); }));
    const auto floorRows = await(floorHub.db.run([](DbConnection &c) { return rowCounts(c); }));
    for (const auto &[table, count] : engineRows) {
        const auto other = floorRows.find(table);
        if (other == floorRows.end() || other->second != count) ++figures.unlikeTables;
    }
    return figures;
}

void BM_RstCommandMix(benchmark::State &state) {
    // Each case in a process of its own: a case run after another in this one would find the
    // heap and the threads' arenas as the first left them, which the engine's many small
    // allocations feel more than the floor's statements do.
    const int rounds = int(state.max_iterations);
    const bool approving = state.range(0) != 0;
    const std::optional<std::string> bytes = runInFreshProcess([&] { return measureMix(rounds, approving).bytes(); });
    const std::optional<MixFigures> figures = bytes ? MixFigures::fromBytes(*bytes) : std::nullopt;
    if (!figures || figures->roundSeconds.size() != std::size_t(rounds)) {
        state.SkipWithError("the case's process did not end with its figures");
        for (auto _ : state) state.SetIterationTime(0);
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) state.SetIterationTime(figures->roundSeconds[i++]);

    const Turns &engine = figures->engine;
    const Turns &floor = figures->floor;
    const double engineCpu = engine.cpuSeconds * 1e6 / double(std::max<std::size_t>(1, engine.latencies.size()));
    const double floorCpu = floor.cpuSeconds * 1e6 / double(std::max<std::size_t>(1, floor.latencies.size()));
    state.counters["cpu_us_per_command"] = engineCpu;
    state.counters["floor_cpu_us_per_command"] = floorCpu;
    if (floorCpu > 0) state.counters["vs_floor"] = engineCpu / floorCpu;
    state.counters["statements_per_command"] = figures->statements / std::max(1.0, figures->commands);
    state.counters["failed_statements"] = figures->failed;
    state.counters["tables_unlike_floor"] = figures->unlikeTables;
    // The rate of the engine's turns alone: the rounds' time holds the floor's turns as well.
    if (engine.wallSeconds > 0) state.counters["commands_per_s"] = double(engine.latencies.size()) / engine.wallSeconds;
    reportLatencyPercentiles(state, engine.latencies);
    std::vector<double> sorted = floor.latencies;
    std::sort(sorted.begin(), sorted.end());
    if (!sorted.empty()) state.counters["floor_p50_ms"] = sorted[sorted.size() / 2];
}

} // namespace

BENCHMARK(BM_RstCommandMix)->ArgName("approving")->Arg(0)->Arg(1)->Iterations(1000)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace kelu

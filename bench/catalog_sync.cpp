// A full catalog download of 100,000 and of 50,000 products (with barcodes, units and three price
// lists), 200 groups and 5,000 customers from the tenant API stand-in over TLS on loopback into
// a database file: the time of a run, the shares spent in HTTP (request and transfer), in
// building the rows and in SQLite, the CPU time of the client ("cpu_s", user and system) and its
// memory. Aim: 100,000 products in under 3 s in a fresh process, and memory flat in the number of
// products: the peak at 500,000 about what it is at 100,000. "peak_rss_mb" is the process's peak
// since it began; "size_peak_rss_mb" the peak while this size ran, and "size_rss_growth_mb" what
// that peak is above the client as it stood ready before its first download of the size.
// The floor of the CPU time is BM_PlainInsertFloor: the same rows inserted with the engine alone
// in one transaction of prepared statements, each round into a new empty file (aim: the download
// within 2x of it). BM_PlainSqlTextFloor loads the same rows as the sqlite3 shell loads a dump of
// them, for scale.
// BM_FullCatalogSync takes turns with a floor of its own in the same run ("floor_cpu_s",
// "vs_floor"; aim: at most 1.5): after each download, the same reply fetched by the curl tool over
// the same TLS from the same stand-in into /dev/null (its CPU as a child process's), and the rows
// that download wrote (the products and their list prices, the groups and the customers, read back
// from the till's file) inserted raw into a new empty till database in one transaction of prepared
// statements, warm, in a process forked for it, whose CPU time of the insert alone it reports, so
// that the rows it holds count neither to the client's CPU nor to its memory.
// BM_StageCatalog is the staging of a download alone, from a reply in memory; BM_ApplyStaged the
// last step alone: 100,000 staged products and their prices replacing the catalog in the till's
// database (aim: under 1 s); each with its CPU time. BM_ReadCatalogItems is the reading of the
// products from their elements' texts alone, BM_SplitCatalogTexts the splitting of the reply into
// those texts.
//
// The stand-in runs in a process of its own (this program started again with
// KELU_CATALOG_SERVER set), so the memory counted is the client's alone. "first_run_s" is the
// first download of the process. Each size's own peak is reported whatever ran before it; for
// "peak_rss_mb" of one size, run it in a fresh process:
//     bench_catalog_sync --benchmark_filter='/100000'
//     bench_catalog_sync --benchmark_filter='/50000'
//     bench_catalog_sync --benchmark_filter='/500000'
#include "support/generated_catalog.h"
#include "support/resident_memory.h"
#include "support/tenant_routes_sync.h"
#include "support/tenant_stand_in.h"
#include "support/wait_outcome.h"

#include "base/time/local_time_zone.h"
#include "data/network/api_client.h"
#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/db/tables/sync_meta.h"
#include "data/repositories/catalog_item_reader.h"
#include "data/repositories/catalog_staging.h"
#include "data/repositories/catalog_storage.h"
#include "data/v2/streamed_envelope.h"
#include "data/services/v2_sync_service.h"
#include "data/v2/v2_api.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>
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

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto of = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return of(usage.ru_utime) + of(usage.ru_stime);
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kB on Linux
}

double childrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto of = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return of(usage.ru_utime) + of(usage.ru_stime);
}

// The tables a full download writes rows into, as the floor inserts them again.
constexpr const char *kDownloadedTables[] = {"product_groups", "product_prices", "products", "customers"};

// The rows of a database's downloaded tables as values, each as the engine keeps it.
struct CatalogRows {
    using Row = std::vector<sqlite3_value *>;
    struct Table {
        const char *name;
        std::vector<Row> rows;
    };
    std::vector<Table> tables;

    CatalogRows() = default;
    CatalogRows(const CatalogRows &) = delete;
    CatalogRows &operator=(const CatalogRows &) = delete;
    ~CatalogRows() {
        for (Table &table : tables)
            for (Row &row : table.rows)
                for (sqlite3_value *value : row) sqlite3_value_free(value);
    }

    std::size_t count() const {
        std::size_t n = 0;
        for (const Table &table : tables) n += table.rows.size();
        return n;
    }
    std::size_t countOf(std::string_view name) const {
        for (const Table &table : tables)
            if (name == table.name) return table.rows.size();
        return 0;
    }

    void readFrom(sqlite3 *source) {
        for (const char *name : kDownloadedTables) {
            Table &table = tables.emplace_back(Table{name, {}});
            sqlite3_stmt *stmt = nullptr;
            sqlite3_prepare_v2(source, (std::string("SELECT * FROM ") + name).c_str(), -1, &stmt, nullptr);
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                Row row;
                for (int i = 0; i < sqlite3_column_count(stmt); ++i) row.push_back(sqlite3_value_dup(sqlite3_column_value(stmt, i)));
                table.rows.push_back(std::move(row));
            }
            sqlite3_finalize(stmt);
        }
    }

    // Inserts the rows with one prepared statement a table; gives the first error, or an empty text.
    std::string insertInto(sqlite3 *db) const {
        std::string refused;
        for (const Table &table : tables) {
            if (table.rows.empty()) continue;
            std::string sql = std::string("INSERT INTO ") + table.name + " VALUES (?";
            for (std::size_t i = 1; i < table.rows.front().size(); ++i) sql += ",?";
            sql += ")";
            sqlite3_stmt *stmt = nullptr;
            sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
            for (const auto &row : table.rows) {
                for (std::size_t i = 0; i < row.size(); ++i) sqlite3_bind_value(stmt, int(i + 1), row[i]);
                if (sqlite3_step(stmt) != SQLITE_DONE && refused.empty()) refused = sqlite3_errmsg(db);
                sqlite3_reset(stmt);
            }
            sqlite3_finalize(stmt);
        }
        return refused;
    }
};

// A till database with its tables empty at `path`, made by the program and closed again.
void makeEmptyTillDatabase(const QString &path) {
    auto db = std::make_unique<AppDatabase>(DatabaseWorker::forFile(path));
    QCoro::waitFor(db->run([](DbConnection &) {}));
}

// A copy of the database at `from` written to `to` (new) by the engine alone.
void copyDatabase(const QString &from, const QString &to) {
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(from.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &stmt, nullptr) == SQLITE_OK) {
            const QByteArray target = to.toUtf8();
            sqlite3_bind_text(stmt, 1, target.constData(), int(target.size()), SQLITE_TRANSIENT);
            sqlite3_step(stmt);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
}

// The floor's insert, in a process forked for it: the rows of `source` read, inserted once into
// `warm` and then, timed, into `target` (both empty till databases), in one transaction each.
// Gives the CPU seconds of the timed insert and the rows inserted, or nothing when it failed.
struct InsertFloor {
    double cpuSeconds = 0;
    double rows = 0;
};
std::optional<InsertFloor> forkedInsert(const QString &source, const QString &warm, const QString &target) {
    const QByteArray sourcePath = source.toUtf8(), warmPath = warm.toUtf8(), targetPath = target.toUtf8();
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        close(pipeEnds[0]);
        InsertFloor out{-1, 0};
        {
            CatalogRows rows;
            sqlite3 *from = nullptr;
            if (sqlite3_open_v2(sourcePath.constData(), &from, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) rows.readFrom(from);
            sqlite3_close(from);
            const auto load = [&rows](const QByteArray &path) {
                sqlite3 *db = nullptr;
                if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return false;
                sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
                const std::string refused = rows.insertInto(db);
                const bool committed = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
                sqlite3_close(db);
                return refused.empty() && committed;
            };
            if (rows.countOf("products") > 0 && load(warmPath)) {
                const double before = cpuSeconds();
                if (load(targetPath)) out = InsertFloor{cpuSeconds() - before, double(rows.count())};
            }
        }
        const ssize_t written = write(pipeEnds[1], &out, sizeof out);
        std::_Exit(written == ssize_t(sizeof out) ? 0 : 1);
    }
    close(pipeEnds[1]);
    InsertFloor in{-1, 0};
    const ssize_t got = read(pipeEnds[0], &in, sizeof in);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != ssize_t(sizeof in) || in.cpuSeconds < 0) return std::nullopt;
    return in;
}

// The floor's fetch: the curl tool getting `url` into /dev/null over TLS trusting `caFile`; gives
// its CPU seconds, or nothing when it failed.
std::optional<double> curlFetch(const QString &url, const QString &caFile) {
    const double before = childrenCpuSeconds();
    QProcess curl;
    curl.start(QStringLiteral("curl"), {QStringLiteral("-sSf"), QStringLiteral("--cacert"), caFile, QStringLiteral("-o"),
                                        QStringLiteral("/dev/null"), url});
    if (!curl.waitForFinished(600000) || curl.exitStatus() != QProcess::NormalExit || curl.exitCode() != 0) return std::nullopt;
    return childrenCpuSeconds() - before;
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
    const QString tillFile = dir.filePath(QStringLiteral("db.sqlite"));
    auto db = std::make_shared<AppDatabase>(DatabaseWorker::forFile(tillFile));
    V2SyncService sync(v2, db, nullptr);
    const QString caFile = dir.filePath(QStringLiteral("ca.pem"));
    {
        QFile pem(caFile);
        if (!pem.open(QIODevice::WriteOnly) || pem.write(hello.mid(newline + 1)) < 0) {
            state.SkipWithError("the CA file was not written");
            return;
        }
    }
    const QString bootstrapUrl = base + QStringLiteral("/pos/bootstrap");

    double http = 0, mapping = 0, sqlite = 0, total = 0, first = 0, cpu = 0;
    double floorFetchCpu = 0, floorInsertCpu = 0, floorRows = 0;
    int round = 0;
    // What the downloads of this size add to the memory of the client as it stands ready.
    resetPeakResident();
    const long residentBefore = residentKb("VmRSS");
    for (auto _ : state) {
        state.PauseTiming();
        // Every run full: forget the last full download.
        waitOutcome(db->run([](DbConnection &c) {
            db::writeSyncMeta(c, QStringLiteral("v2_last_forced_sync_at"), std::nullopt);
            return 0;
        }));
        state.ResumeTiming();
        const double cpuBefore = cpuSeconds();
        const Outcome<SyncResult> result = waitOutcome(sync.fullSync());
        cpu += cpuSeconds() - cpuBefore;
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

        // The floor's turn: the same reply fetched, and the rows this download wrote inserted raw.
        state.PauseTiming();
        const std::optional<double> fetched = curlFetch(bootstrapUrl, caFile);
        ++round;
        const QString warmFile = dir.filePath(QStringLiteral("floor-warm-%1.sqlite").arg(round));
        const QString floorFile = dir.filePath(QStringLiteral("floor-%1.sqlite").arg(round));
        makeEmptyTillDatabase(warmFile);
        makeEmptyTillDatabase(floorFile);
        // The child reads a copy of its own: no connection the parent has open crosses the fork.
        const QString copyFile = dir.filePath(QStringLiteral("floor-rows-%1.sqlite").arg(round));
        copyDatabase(tillFile, copyFile);
        const std::optional<InsertFloor> inserted = forkedInsert(copyFile, warmFile, floorFile);
        for (const QString &file : {warmFile, floorFile, copyFile}) QFile::remove(file);
        state.ResumeTiming();
        if (!fetched || !inserted) {
            state.SkipWithError(!fetched ? "the floor's fetch failed" : "the floor's insert failed");
            break;
        }
        floorFetchCpu += *fetched;
        floorInsertCpu += inserted->cpuSeconds;
        floorRows = inserted->rows;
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
    state.counters["cpu_s"] = cpu / runs;
    state.counters["floor_fetch_cpu_s"] = floorFetchCpu / runs;
    state.counters["floor_insert_cpu_s"] = floorInsertCpu / runs;
    state.counters["floor_cpu_s"] = (floorFetchCpu + floorInsertCpu) / runs;
    if (floorFetchCpu + floorInsertCpu > 0) state.counters["vs_floor"] = cpu / (floorFetchCpu + floorInsertCpu);
    state.counters["floor_rows"] = floorRows;
    state.counters["peak_rss_mb"] = peakMegabytes();
    const long residentPeak = residentKb("VmHWM");
    state.counters["size_peak_rss_mb"] = double(residentPeak) / 1024.0;
    state.counters["size_rss_growth_mb"] = double(residentPeak - residentBefore) / 1024.0;
}
BENCHMARK(BM_FullCatalogSync)->Arg(100'000)->Arg(50'000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
// Twice, so that the second download replaces a catalog as large, as a till's daily one does.
BENCHMARK(BM_FullCatalogSync)->Arg(500'000)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The products and prices of a reply written into a database file as a download stages them;
// returns the number of products.
std::int64_t stageReply(const QString &path, const std::string &body) {
    CatalogStaging::create(path);
    const std::unique_ptr<AppDatabase> staging = CatalogStaging::open(path);
    return QCoro::waitFor(staging->run([&body](DbConnection &c) {
        CatalogStaging::prepare(c);
        return c.transaction([&] {
            const StreamedEnvelope read = CatalogStorage::writeStreamedItems(c, std::string_view(body), true, QDateTime::currentDateTime());
            CatalogStaging::finish(c);
            return read.elements;
        });
    }));
}

std::int64_t stageCatalog(const QString &path, int products) { return stageReply(path, catalogOf(products).envelopeText()); }

// The staging of a download alone, from a reply already in memory: its products read and
// written into a new staging file, and the file's indexes built ("cpu_s": every thread's).
void BM_StageCatalog(benchmark::State &state) {
    application();
    const int products = int(state.range(0));
    QTemporaryDir dir;
    const std::string body = catalogOf(products).envelopeText();
    double cpu = 0;
    int round = 0;
    for (auto _ : state) {
        const QString path = dir.filePath(QStringLiteral("staged-%1.sqlite").arg(++round));
        const double before = cpuSeconds();
        if (stageReply(path, body) != products) {
            state.SkipWithError("the staging failed");
            return;
        }
        cpu += cpuSeconds() - before;
        state.PauseTiming();
        CatalogStaging::remove(path);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * products);
    state.counters["cpu_s"] = cpu / double(state.iterations());
}
BENCHMARK(BM_StageCatalog)->Arg(100'000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ApplyStaged(benchmark::State &state) {
    application();
    const int products = int(state.range(0));
    QTemporaryDir dir;
    const QString staged = dir.filePath(QStringLiteral("staged.sqlite"));
    if (stageCatalog(staged, products) != products) {
        state.SkipWithError("the staging failed");
        return;
    }
    auto db = std::make_shared<AppDatabase>(DatabaseWorker::forFile(dir.filePath(QStringLiteral("db.sqlite"))));
    const auto apply = [&] {
        QCoro::waitFor(db->run([&staged](DbConnection &c) {
            const CatalogStaging::Attached attached(c, staged);
            c.transaction([&] { CatalogStaging::replaceProducts(c); });
        }));
    };
    apply();  // a catalog to replace
    double cpu = 0;
    for (auto _ : state) {
        const double before = cpuSeconds();
        apply();
        cpu += cpuSeconds() - before;
    }
    state.SetItemsProcessed(state.iterations() * products);
    state.counters["cpu_s"] = cpu / double(state.iterations());
}
BENCHMARK(BM_ApplyStaged)->Arg(100'000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// The products of a download read from their elements' texts alone, on one thread (the stage
// that maps the elements into rows while the download arrives).
void BM_ReadCatalogItems(benchmark::State &state) {
    const int products = int(state.range(0));
    const GeneratedCatalog catalog = catalogOf(products);
    std::vector<std::string> texts;
    texts.reserve(std::size_t(products));
    for (int n = 1; n <= products; ++n) texts.push_back(catalog.item(n).dump());
    std::size_t bytes = 0;
    for (const std::string &text : texts) bytes += text.size();
    for (auto _ : state) {
        for (const std::string &text : texts) benchmark::DoNotOptimize(CatalogItemReader::product(text));
    }
    state.SetItemsProcessed(state.iterations() * products);
    state.SetBytesProcessed(state.iterations() * std::int64_t(bytes));
}
BENCHMARK(BM_ReadCatalogItems)->Arg(100'000)->Iterations(3)->Unit(benchmark::kMillisecond);

// A reply's product elements split off its bytes as texts alone, the rest read as the envelope
// (what the reading thread does before it reads each product).
void BM_SplitCatalogTexts(benchmark::State &state) {
    const std::string body = catalogOf(int(state.range(0))).envelopeText();
    for (auto _ : state) {
        std::size_t bytes = 0;
        const StreamedEnvelope read =
            StreamedEnvelope::readTexts(std::string_view(body), "items", {}, [&](std::string_view text) { bytes += text.size(); });
        benchmark::DoNotOptimize(bytes);
        if (read.elements != state.range(0)) {
            state.SkipWithError("not every product was split off");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(body.size()));
}
BENCHMARK(BM_SplitCatalogTexts)->Arg(100'000)->Iterations(5)->Unit(benchmark::kMillisecond);

// A till database with its tables empty, opened with the engine alone.
sqlite3 *emptyTillDatabase(const QTemporaryDir &dir, const char *name, std::int64_t round) {
    const QString target = dir.filePath(QStringLiteral("%1-%2.sqlite").arg(QLatin1String(name)).arg(round));
    makeEmptyTillDatabase(target);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(target.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    return db;
}

// Each round: `load` run in one transaction on a new empty till database, its CPU time counted
// as "cpu_s". `load` returns the first error, or an empty text: a floor of refused rows is no floor.
template <typename Load> void timeLoads(benchmark::State &state, const QTemporaryDir &dir, const char *name, Load load) {
    double cpu = 0;
    std::int64_t round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3 *db = emptyTillDatabase(dir, name, ++round);
        state.ResumeTiming();
        const double before = cpuSeconds();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        const std::string refused = load(db);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        cpu += cpuSeconds() - before;
        if (!refused.empty()) {
            state.SkipWithError(refused.c_str());
            sqlite3_close(db);
            return;
        }
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.counters["cpu_s"] = cpu / double(state.iterations());
}

// The floor of a download's CPU time: the rows the catalog's products make (each product and
// its list prices), inserted with the engine alone in one transaction of prepared statements.
void BM_PlainInsertFloor(benchmark::State &state) {
    application();
    const int products = int(state.range(0));
    QTemporaryDir dir;
    const QString staged = dir.filePath(QStringLiteral("staged.sqlite"));
    stageCatalog(staged, products);
    // The rows as values, read back once from the staged file.
    CatalogRows rows;
    {
        sqlite3 *source = nullptr;
        sqlite3_open_v2(staged.toUtf8().constData(), &source, SQLITE_OPEN_READONLY, nullptr);
        rows.readFrom(source);
        sqlite3_close(source);
    }
    timeLoads(state, dir, "floor", [&rows](sqlite3 *db) { return rows.insertInto(db); });
    state.counters["rows"] = double(rows.count());
}
BENCHMARK(BM_PlainInsertFloor)->Arg(100'000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same rows loaded as the plain sqlite3 shell loads a dump of them: one INSERT statement of
// SQL text per row, as its insert mode writes them, run in one transaction, each statement
// parsed and run in turn. Rows per CPU-second here are what a plain load of the rows costs when
// they come as text, as a download's rows do.
void BM_PlainSqlTextFloor(benchmark::State &state) {
    application();
    const int products = int(state.range(0));
    QTemporaryDir dir;
    const QString staged = dir.filePath(QStringLiteral("staged.sqlite"));
    stageCatalog(staged, products);
    std::string script;
    std::int64_t rows = 0;
    {
        sqlite3 *source = nullptr;
        sqlite3_open_v2(staged.toUtf8().constData(), &source, SQLITE_OPEN_READONLY, nullptr);
        for (const char *table : {"product_prices", "products"}) {
            // 'INSERT INTO t VALUES(' || quote(a) || ',' || quote(b) ... || ');' for each row
            sqlite3_stmt *columns = nullptr;
            sqlite3_prepare_v2(source, "SELECT group_concat('quote(\"' || name || '\")', ' || '','' || ') "
                                       "FROM pragma_table_info(?)", -1, &columns, nullptr);
            sqlite3_bind_text(columns, 1, table, -1, SQLITE_STATIC);
            sqlite3_step(columns);
            const std::string values = reinterpret_cast<const char *>(sqlite3_column_text(columns, 0));
            sqlite3_finalize(columns);
            const std::string sql = std::string("SELECT 'INSERT INTO ") + table + " VALUES(' || " + values + " || ');' FROM " + table;
            sqlite3_stmt *stmt = nullptr;
            sqlite3_prepare_v2(source, sql.c_str(), -1, &stmt, nullptr);
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                script.append(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)), std::size_t(sqlite3_column_bytes(stmt, 0)));
                script += '\n';
                ++rows;
            }
            sqlite3_finalize(stmt);
        }
        sqlite3_close(source);
    }
    timeLoads(state, dir, "text", [&](sqlite3 *db) {
        char *error = nullptr;
        if (sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error) == SQLITE_OK) return std::string();
        std::string refused = error ? error : "the rows were not loaded";
        sqlite3_free(error);
        return refused;
    });
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_PlainSqlTextFloor)->Arg(100'000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

}  // namespace kelu

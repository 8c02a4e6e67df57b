// One database job's round trip: posted from the UI thread, run on the database worker, its
// result handed back through the UI thread's event loop to the awaiting coroutine.
#include "data/db/app_database.h"
#include "data/db/db_connection.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace kelu {

namespace {

QCoreApplication &application() {
    static int argc = 1;
    static char name[] = "bench_db_job_roundtrip";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

void BM_JobRoundTrip(benchmark::State &state) {
    application();
    QTemporaryDir dir;
    AppDatabase db(DatabaseWorker::forFile(dir.filePath(QStringLiteral("db.sqlite"))));
    QCoro::waitFor(db.run([](DbConnection &c) { return c.userVersion(); })); // opens the file
    std::int64_t sum = 0;
    for (auto _ : state) sum += QCoro::waitFor(db.run([](DbConnection &) { return std::int64_t(1); }));
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JobRoundTrip)->Unit(benchmark::kMicrosecond);

// The same with a small read through the typed layer, as a repository's lookup would do.
void BM_JobRoundTripWithRead(benchmark::State &state) {
    application();
    QTemporaryDir dir;
    AppDatabase db(DatabaseWorker::forFile(dir.filePath(QStringLiteral("db.sqlite"))));
    QCoro::waitFor(db.run([](DbConnection &c) {
        c.execute(QStringLiteral("INSERT INTO sync_meta (key, value) VALUES ('last_full_sync_at', 'x')"));
    }));
    std::size_t found = 0;
    for (auto _ : state)
        found += QCoro::waitFor(db.run([](DbConnection &c) {
            return std::size_t(c.queryValue(QStringLiteral("SELECT value FROM sync_meta WHERE key = ?"),
                                            {QStringLiteral("last_full_sync_at")})
                                   .index());
        }));
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JobRoundTripWithRead)->Unit(benchmark::kMicrosecond);

} // namespace

}  // namespace kelu

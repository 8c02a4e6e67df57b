// Updates made once and run again on a real database file: the typed update's rows, counts and
// errors, their statements cleared between runs and good after a failed run, a change of the
// schema and on two connections.
#include "data/db/db_test_support.h"

#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/db/tables/restaurant/station_tables.h"
#include "restaurant/data/rst_kept_update.h"
#include "support/wait_outcome.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace kelu {

namespace {

const RstStationsTable &stations() { return RstStationsTable::instance(); }

// Stations 1 to 4: 1 and 3 "Grill" (3 inactive), 2 and 4 "Bar".
void seed(DbConnection &c) {
    c.executeScript(QStringLiteral("INSERT INTO rst_stations (id, name, name_en, active) VALUES "
                                   "(1, 'Grill', 'G', 1), (2, 'Bar', 'B', 1), (3, 'Grill', 'G', 0), (4, 'Bar', 'B', 1)"));
}

std::vector<RstStation> all(DbConnection &c) { return stations().select(c, {}, {stations().id.asc()}); }

std::vector<std::int64_t> idsNamed(DbConnection &c, const QString &output) {
    std::vector<std::int64_t> out;
    for (const RstStation &row : stations().select(c, stations().output.eq(output), {stations().id.asc()})) out.push_back(row.id);
    return out;
}

class RstKeptUpdateTest : public DbTest {
protected:
    template <typename F> auto onWorker(F &&job) { return await(db().run(std::forward<F>(job))); }
};

} // namespace

TEST_F(RstKeptUpdateTest, WritesWhatTheTypedUpdateWrites) {
    const auto &t = stations();
    // The name varies from run to run; `active` keeps the value it was made with unless given.
    static const RstKeptUpdate activeByName(t, t.name.eq(QString()) && t.active.eq(true));
    struct Case {
        const char *what;
        std::function<RstStationsCompanion()> change;
        std::vector<db::SqlValue> values;
        std::int64_t changed;
    };
    const std::vector<Case> cases = {
        {"one column", [] { RstStationsCompanion c; c.output = QStringLiteral("KDS"); return c; }, {QStringLiteral("Bar")}, 2},
        {"a NULL and a text",
         [] {
             RstStationsCompanion c;
             c.nameEn.emplace(std::nullopt);
             c.code = QStringLiteral("g-1");
             return c;
         },
         {QStringLiteral("Grill")}, 1},
        {"the constant given", [] { RstStationsCompanion c; c.output = QStringLiteral("BOTH"); return c; },
         {QStringLiteral("Grill"), std::int64_t(0)}, 1},
        {"the first column set again", [] { RstStationsCompanion c; c.output = QStringLiteral("PRINTER"); return c; },
         {QStringLiteral("Bar")}, 2},
        {"no row selected", [] { RstStationsCompanion c; c.output = QStringLiteral("KDS"); return c; }, {QStringLiteral("None")}, 0},
        {"no column", [] { return RstStationsCompanion(); }, {QStringLiteral("Bar")}, 0},
    };
    std::unique_ptr<AppDatabase> twin = openDb(path(QStringLiteral("twin.sqlite")));
    onWorker([](DbConnection &c) { seed(c); });
    await(twin->run([](DbConnection &c) { seed(c); }));
    for (const Case &k : cases) {
        const std::int64_t kept = onWorker([&](DbConnection &c) { return activeByName.run(c, k.change(), k.values); });
        const std::int64_t typed = await(twin->run([&](DbConnection &c) {
            const QString name = std::get<QString>(k.values[0]);
            const bool active = k.values.size() < 2 || std::get<std::int64_t>(k.values[1]) != 0;
            return t.update(c, k.change(), t.name.eq(name) && t.active.eq(active));
        }));
        EXPECT_EQ(kept, k.changed) << k.what;
        EXPECT_EQ(typed, k.changed) << k.what;
        EXPECT_EQ(onWorker([](DbConnection &c) { return all(c); }), await(twin->run([](DbConnection &c) { return all(c); })))
            << k.what;
    }
}

TEST_F(RstKeptUpdateTest, RunsCleanAfterFailedRunsAndAChangeOfTheSchema) {
    const auto &t = stations();
    static const RstKeptUpdate byName(t, t.name.eq(QString()));
    static const RstKeptUpdate byId(t, t.id.eq(0));
    onWorker([&](DbConnection &c) {
        seed(c);
        RstStationsCompanion kds;
        kds.output = QStringLiteral("KDS");
        // Too many values: refused before anything is bound.
        EXPECT_THROW(byName.run(c, kds, {QStringLiteral("Bar"), std::int64_t(1)}), DbError);
        // The engine refuses the write (a second station 2): the error, nothing written, and the
        // next runs, of the same columns and of others, are as good as the first.
        RstStationsCompanion clash;
        clash.id = 2;
        clash.output = QStringLiteral("BOTH");
        EXPECT_THROW(byName.run(c, clash, {QStringLiteral("Grill")}), DbError);
        EXPECT_TRUE(idsNamed(c, QStringLiteral("BOTH")).empty());
        clash.id = 7;
        EXPECT_EQ(byId.run(c, clash, {std::int64_t(3)}), 1);
        EXPECT_EQ(idsNamed(c, QStringLiteral("BOTH")), (std::vector<std::int64_t>{7}));
        EXPECT_EQ(byName.run(c, kds, {QStringLiteral("Bar")}), 2);
        EXPECT_EQ(idsNamed(c, QStringLiteral("KDS")), (std::vector<std::int64_t>{2, 4}));
        // A column added under the kept statements: prepared again by the engine, they write the
        // table as it is now.
        c.executeScript(QStringLiteral("ALTER TABLE rst_stations ADD COLUMN extra TEXT"));
        c.executeScript(QStringLiteral("INSERT INTO rst_stations (id, name, extra) VALUES (5, 'Bar', 'x')"));
        RstStationsCompanion printer;
        printer.output = QStringLiteral("PRINTER");
        EXPECT_EQ(byName.run(c, printer, {QStringLiteral("Bar")}), 3);
        EXPECT_EQ(idsNamed(c, QStringLiteral("PRINTER")), (std::vector<std::int64_t>{1, 2, 4, 5}));
    });
}

TEST_F(RstKeptUpdateTest, EachConnectionHasItsOwnStatement) {
    const auto &t = stations();
    static const RstKeptUpdate byName(t, t.name.eq(QString()) && t.active.eq(true));
    RstStationsCompanion kds;
    kds.output = QStringLiteral("KDS");
    onWorker([&](DbConnection &c) {
        seed(c);
        EXPECT_EQ(byName.run(c, kds, {QStringLiteral("Grill")}), 1);
    });
    {
        // A second connection on the same file, here on the test's thread.
        std::unique_ptr<DbConnection> other = DbConnection::open(path());
        EXPECT_EQ(byName.run(*other, kds, {QStringLiteral("Bar")}), 2);
        EXPECT_EQ(idsNamed(*other, QStringLiteral("KDS")), (std::vector<std::int64_t>{1, 2, 4}));
        onWorker([&](DbConnection &c) { EXPECT_EQ(idsNamed(c, QStringLiteral("KDS")), (std::vector<std::int64_t>{1, 2, 4})); });
    }
    // The second connection closed with its statement; the worker's goes on.
    onWorker([&](DbConnection &c) {
        RstStationsCompanion printer;
        printer.output = QStringLiteral("PRINTER");
        EXPECT_EQ(byName.run(c, printer, {QStringLiteral("Bar")}), 2);
        EXPECT_EQ(idsNamed(c, QStringLiteral("KDS")), (std::vector<std::int64_t>{1}));
    });
}

}  // namespace kelu

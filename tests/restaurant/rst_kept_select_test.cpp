// Selects made once and run again on a real database file: the typed select's rows and errors,
// their statements cleared between runs and good after a failed run, a change of the schema and
// on two connections.
#include "data/db/db_test_support.h"

#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/db/tables/restaurant/station_tables.h"
#include "restaurant/data/rst_kept_select.h"
#include "support/wait_outcome.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {

const RstStationsTable &stations() { return RstStationsTable::instance(); }

// Stations 1 to 4: 1 and 3 "Grill" (3 inactive), 2 and 4 "Bar".
void seed(DbConnection &c) {
    c.executeScript(QStringLiteral("INSERT INTO rst_stations (id, name, active) VALUES "
                                   "(1, 'Grill', 1), (2, 'Bar', 1), (3, 'Grill', 0), (4, 'Bar', 1)"));
}

std::vector<std::int64_t> ids(const std::vector<RstStation> &rows) {
    std::vector<std::int64_t> out;
    for (const RstStation &row : rows) out.push_back(row.id);
    return out;
}

class RstKeptSelectTest : public DbTest {
protected:
    template <typename F> auto onWorker(F &&job) { return await(db().run(std::forward<F>(job))); }
};

} // namespace

TEST_F(RstKeptSelectTest, GivesTheTypedSelectsRowsWithTheConstantsKept) {
    const auto &t = stations();
    // The name varies from run to run; `active` keeps the value it was made with.
    static const RstKeptSelect activeByName(t, t.name.eq(QString()) && t.active.eq(true), {t.id.desc()});
    static const RstKeptSelect firstByName(t, t.name.eq(QString()), {t.id.asc()}, 1);
    onWorker([&](DbConnection &c) {
        seed(c);
        for (const char *name : {"Grill", "Bar", "Nothing"}) {
            const QString n = QString::fromLatin1(name);
            EXPECT_EQ(ids(activeByName.rows(c, {n})), ids(t.select(c, t.name.eq(n) && t.active.eq(true), {t.id.desc()})))
                << name;
            EXPECT_EQ(ids(firstByName.rows(c, {n})), ids(t.select(c, t.name.eq(n), {t.id.asc()}, 1))) << name;
            EXPECT_EQ(activeByName.count(c, {n}), t.count(c, t.name.eq(n) && t.active.eq(true))) << name;
        }
        EXPECT_EQ(ids(activeByName.rows(c, {QStringLiteral("Grill")})), (std::vector<std::int64_t>{1}));
        EXPECT_EQ(ids(activeByName.rows(c, {QStringLiteral("Bar")})), (std::vector<std::int64_t>{4, 2}));
        // Both values given: the constant is replaced for this run only.
        EXPECT_EQ(ids(activeByName.rows(c, {QStringLiteral("Grill"), std::int64_t(0)})), (std::vector<std::int64_t>{3}));
        EXPECT_EQ(ids(activeByName.rows(c, {QStringLiteral("Grill")})), (std::vector<std::int64_t>{1}));
    });
}

TEST_F(RstKeptSelectTest, OneRowNoneOrTheTypedSelectsError) {
    const auto &t = stations();
    static const RstKeptSelect byId(t, t.id.eq(0), {}, 2);
    static const RstKeptSelect byName(t, t.name.eq(QString()), {}, 2);
    onWorker([&](DbConnection &c) {
        seed(c);
        const std::optional<RstStation> two = byId.one(c, {std::int64_t(2)});
        ASSERT_TRUE(two);
        EXPECT_EQ(*two, *t.selectOne(c, t.id.eq(2)));
        EXPECT_FALSE(byId.one(c, {std::int64_t(9)}));
        std::string typed, kept;
        try {
            (void)t.selectOne(c, t.name.eq(QStringLiteral("Bar")));
        } catch (const DbError &e) {
            typed = e.what();
        }
        try {
            (void)byName.one(c, {QStringLiteral("Bar")});
        } catch (const DbError &e) {
            kept = e.what();
        }
        EXPECT_FALSE(kept.empty());
        EXPECT_EQ(kept, typed);
    });
}

TEST_F(RstKeptSelectTest, RunsCleanAfterAFailedRunAndAChangeOfTheSchema) {
    const auto &t = stations();
    static const RstKeptSelect activeByName(t, t.name.eq(QString()) && t.active.eq(true), {t.id.asc()});
    onWorker([&](DbConnection &c) {
        seed(c);
        EXPECT_EQ(ids(activeByName.rows(c, {QStringLiteral("Bar")})), (std::vector<std::int64_t>{2, 4}));
        // Too many values: refused before anything is bound; the next run is as good as the first.
        EXPECT_THROW(activeByName.rows(c, {QStringLiteral("Bar"), std::int64_t(1), std::int64_t(2)}), DbError);
        EXPECT_EQ(ids(activeByName.rows(c, {QStringLiteral("Grill")})), (std::vector<std::int64_t>{1}));
        // More than one row for one(): the error, and the statement is as good as before.
        EXPECT_THROW(activeByName.one(c, {QStringLiteral("Bar")}), DbError);
        EXPECT_EQ(ids(activeByName.rows(c, {QStringLiteral("Bar")})), (std::vector<std::int64_t>{2, 4}));
        // A column added and rows written under the kept statement: it is prepared again by the
        // engine and reads the table as it is now.
        c.executeScript(QStringLiteral("ALTER TABLE rst_stations ADD COLUMN extra TEXT"));
        c.executeScript(QStringLiteral("INSERT INTO rst_stations (id, name, active, extra) VALUES (5, 'Bar', 1, 'x')"));
        EXPECT_EQ(ids(activeByName.rows(c, {QStringLiteral("Bar")})), (std::vector<std::int64_t>{2, 4, 5}));
        EXPECT_EQ(activeByName.count(c, {QStringLiteral("Bar")}), 3);
    });
}

TEST_F(RstKeptSelectTest, EachConnectionHasItsOwnStatement) {
    const auto &t = stations();
    static const RstKeptSelect activeByName(t, t.name.eq(QString()) && t.active.eq(true), {t.id.asc()});
    onWorker([&](DbConnection &c) {
        seed(c);
        EXPECT_EQ(activeByName.count(c, {QStringLiteral("Bar")}), 2);
    });
    {
        // A second connection on the same file, here on the test's thread.
        std::unique_ptr<DbConnection> other = DbConnection::open(path());
        EXPECT_EQ(ids(activeByName.rows(*other, {QStringLiteral("Bar")})), (std::vector<std::int64_t>{2, 4}));
        other->executeScript(QStringLiteral("UPDATE rst_stations SET active = 0 WHERE id = 4"));
        EXPECT_EQ(ids(activeByName.rows(*other, {QStringLiteral("Bar")})), (std::vector<std::int64_t>{2}));
        onWorker([&](DbConnection &c) { EXPECT_EQ(ids(activeByName.rows(c, {QStringLiteral("Bar")})), (std::vector<std::int64_t>{2})); });
    }
    // The second connection closed with its statement; the worker's goes on.
    onWorker([&](DbConnection &c) {
        c.executeScript(QStringLiteral("UPDATE rst_stations SET active = 1 WHERE id = 4"));
        EXPECT_EQ(ids(activeByName.rows(c, {QStringLiteral("Bar")})), (std::vector<std::int64_t>{2, 4}));
    });
}

}  // namespace kelu

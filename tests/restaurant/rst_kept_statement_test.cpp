// Statements of a fixed text found by their own number on a real database file: each one runs its
// own text, also where one made in the place of another that is gone would take its address, and
// an inner run of a statement whose outer run is still stepping has a statement of its own.
#include "data/db/db_test_support.h"

#include "data/db/db_connection.h"
#include "restaurant/data/rst_kept_statement.h"
#include "support/wait_outcome.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace kelu {

namespace {

class RstKeptStatementTest : public DbTest {
protected:
    template <typename F> auto onWorker(F &&job) { return await(db().run(std::forward<F>(job))); }
};

std::vector<std::int64_t> values(DbStatement &st) {
    std::vector<std::int64_t> out;
    while (st.step()) out.push_back(st.int64(0));
    return out;
}

} // namespace

TEST_F(RstKeptStatementTest, EachRunsItsOwnTextWhereverItWasMade) {
    onWorker([](DbConnection &c) {
        // Made one after another in the same place: the second may well stand where the first
        // stood, and must not be handed the first one's statement.
        for (int n : {1, 2, 3}) {
            std::optional<RstKeptStatement> kept;
            kept.emplace(QStringLiteral("SELECT %1").arg(n));
            auto st = kept->lease(c);
            EXPECT_EQ(values(*st), (std::vector<std::int64_t>{n})) << n;
        }
        // Two alive at once, each run twice.
        const RstKeptStatement ten(QStringLiteral("SELECT 10 + ?"));
        const RstKeptStatement twenty(QStringLiteral("SELECT 20 + ?"));
        for (std::int64_t add : {1, 2}) {
            auto a = ten.lease(c);
            a->bindInt64(1, add);
            auto b = twenty.lease(c);
            b->bindInt64(1, add);
            EXPECT_EQ(values(*a), (std::vector<std::int64_t>{10 + add}));
            EXPECT_EQ(values(*b), (std::vector<std::int64_t>{20 + add}));
        }
    });
}

TEST_F(RstKeptStatementTest, AnInnerRunHasAStatementOfItsOwn) {
    onWorker([](DbConnection &c) {
        static const RstKeptStatement upTo(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                                          "WHERE i < ?) SELECT i FROM n"));
        std::vector<std::int64_t> seen;
        {
            auto outer = upTo.lease(c);
            outer->bindInt64(1, 3);
            while (outer->step()) {
                auto inner = upTo.lease(c);
                inner->bindInt64(1, outer->int64(0));
                seen.push_back(std::int64_t(values(*inner).size()));
            }
        }
        EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 2, 3}));
        // The kept statement, reset when the outer lease ended, runs again with new values.
        auto again = upTo.lease(c);
        again->bindInt64(1, 2);
        EXPECT_EQ(values(*again), (std::vector<std::int64_t>{1, 2}));
    });
}

}  // namespace kelu

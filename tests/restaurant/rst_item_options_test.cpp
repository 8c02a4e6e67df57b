// The chosen options of a list of order items on a real database file: from one item to more
// than the selects kept for a few items cover, the typed select's rows in their stored order.
#include "data/db/db_test_support.h"

#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "restaurant/hub/rst_hub_tables.h"
#include "restaurant/hub/rst_service_rows.h"
#include "support/wait_outcome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kelu {

namespace {

const db::OrderTerm kStored{QStringLiteral("rowid ASC")};

QString item(int n) { return QStringLiteral("item-%1").arg(n); }

// Items 1 to 12, written in a shuffled order, with n % 3 options each (none for every third).
void seed(DbConnection &c) {
    int next = 0;
    for (int n : {7, 2, 11, 5, 1, 9, 12, 4, 8, 3, 10, 6})
        for (int k = 0; k < n % 3; ++k) {
            RstOrderItemOptionsCompanion row =
                RstOrderItemOptionsCompanion::insert(QStringLiteral("opt-%1").arg(++next), item(n), 11, 100 + k);
            row.valueLabel = QStringLiteral("v%1-%2").arg(n).arg(k);
            optionsT().insert(c, row);
        }
}

class RstItemOptionsTest : public DbTest {
protected:
    template <typename F> auto onWorker(F &&job) { return await(db().run(std::forward<F>(job))); }
};

} // namespace

TEST_F(RstItemOptionsTest, GivesTheTypedSelectsRowsForAnyNumberOfItems) {
    onWorker([](DbConnection &c) {
        seed(c);
        for (int count = 1; count <= 12; ++count) {
            // Every other count asks for the items from the end, and once for an unknown one.
            std::vector<QString> uuids;
            for (int i = 0; i < count; ++i) uuids.push_back(item(count % 2 ? i + 1 : 12 - i));
            if (count == 5) uuids.back() = QStringLiteral("no-such-item");
            const std::vector<RstOrderItemOption> rows = RstServiceRows::optionsOfItems(c, uuids);
            EXPECT_EQ(rows, optionsT().select(c, optionsT().itemUuid.isIn(uuids), {kStored})) << count;
            EXPECT_FALSE(rows.empty()) << count;
            for (const RstOrderItemOption &row : rows)
                EXPECT_NE(std::find(uuids.begin(), uuids.end(), row.itemUuid), uuids.end()) << count;
        }
        // Counted by hand: items 1 and 2 have one and two options.
        EXPECT_EQ(RstServiceRows::optionsOfItems(c, {item(1), item(2)}).size(), 3u);
        EXPECT_EQ(RstServiceRows::optionsOfItems(c, {item(2), item(1)}).size(), 3u);
        EXPECT_TRUE(RstServiceRows::optionsOfItems(c, {item(3)}).empty());
        EXPECT_TRUE(RstServiceRows::optionsOfItems(c, {}).empty());
    });
}

}  // namespace kelu

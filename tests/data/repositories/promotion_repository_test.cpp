/*
 * Checks when a promotion counts as active and how rows are read back through the repository. The
 * window cases set a bound, turn local date-times into microsecond instants, and probe the exact
 * edge and one microsecond beyond it, either through database rows or by handing an in-memory
 * Promotion to holdsAt. The zone cases switch the local zone before building their date-times,
 * because QDateTime built from a date and a time means local time.
 */
#include "catalog_fixture.h"

#include "data/repositories/promotion_repository.h"
#include "data/repositories/promotion_storage.h"
#include "support/local_zone.h"

#include <QTimeZone>

#include <cstdlib>
#include <ctime>

namespace kelu {

namespace {

using std::chrono::microseconds;
using Instant = PromotionStorage::Instant;

Instant at(const QDateTime &time) { return PromotionStorage::instantOf(time); }
// Smallest step an instant can take here, so an edge and its neighbour pin the boundary exactly.
constexpr microseconds oneMicro{1};

class PromotionRepositoryTest : public DbTest {
protected:
    // Writes one row and waits for it, so a following activeAt sees it. An empty from or to leaves
    // that side of the window open.
    void promotion(std::int64_t id, int prio, std::optional<QDateTime> from, std::optional<QDateTime> to,
                   bool active = true) {
        await(db().run([=](DbConnection &c) {
            PromotionsCompanion row;
            row.promId = id;
            row.prio = std::int64_t(prio);
            row.isActive = active;
            row.fromDate.emplace(from);
            row.toDate.emplace(to);
            AppDatabase::promotions().insert(c, row);
        }));
    }
    // Keeps the order the query returned, so the tests check sorting as well as membership.
    std::vector<std::int64_t> activeAt(Instant now) {
        const auto rows = await(db().run([now](DbConnection &c) { return PromotionStorage::activePromotions(c, now); }));
        std::vector<std::int64_t> ids;
        for (const Promotion &p : rows) ids.push_back(p.promId);
        return ids;
    }
};

TEST_F(PromotionRepositoryTest, WindowRunsFromTheFirstInstantToTheStartOfTheDayAfterTheLastDay) {
    const QDateTime from(QDate(2026, 5, 1), QTime(9, 0));
    const QDateTime lastDay(QDate(2026, 5, 31), QTime(0, 0));
    promotion(1, 5, from, lastDay);
    promotion(2, 1, std::nullopt, std::nullopt);
    promotion(3, 3, std::nullopt, QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
    promotion(4, 0, std::nullopt, std::nullopt, false);

    // Lower prio comes first: 2 (prio 1) before 1 (prio 5). Promotion 3 ended in April and 4 is
    // inactive.
    EXPECT_EQ(activeAt(at(from)), (std::vector<std::int64_t>{2, 1}));
    EXPECT_EQ(activeAt(at(from) - oneMicro), std::vector<std::int64_t>{2});
    const QDateTime nextMidnight(QDate(2026, 6, 1), QTime(0, 0));
    // The end instant itself still belongs to the window; one microsecond later only the unbounded
    // promotion is left.
    EXPECT_EQ(activeAt(at(nextMidnight)), (std::vector<std::int64_t>{2, 1}));
    EXPECT_EQ(activeAt(at(nextMidnight) + oneMicro), std::vector<std::int64_t>{2});

    PromotionRepository repo(db());
    EXPECT_EQ(await(repo.count()), 3); // dates are not applied to the count; inactive rows are not counted
    // This call takes no instant, so the result depends on the day the test runs. Promotion 2 is
    // unbounded and sorts before 1, so it is in front on any date.
    const auto now = await(repo.activePromotions());
    ASSERT_FALSE(now.empty());
    EXPECT_EQ(now.front().promId, 2);
}

TEST_F(PromotionRepositoryTest, LastDayWithATimeOfDayHoldsTwentyFourHoursOnFromIt) {
    Promotion p;
    p.toDate = QDateTime(QDate(2026, 5, 31), QTime(14, 30));
    const QDateTime end(QDate(2026, 6, 1), QTime(14, 30));
    EXPECT_TRUE(PromotionStorage::holdsAt(p, at(QDateTime(QDate(2026, 6, 1), QTime(10, 0)))));
    EXPECT_TRUE(PromotionStorage::holdsAt(p, at(end)));
    EXPECT_FALSE(PromotionStorage::holdsAt(p, at(end) + oneMicro));
}

TEST_F(PromotionRepositoryTest, TheClockIsReadInMicroseconds) {
    // A clock read in whole milliseconds would still see a window open up to 999 µs after its
    // end. One read may fall on a whole millisecond by chance; a hundred all doing so cannot.
    bool finer = false;
    for (int i = 0; i < 100 && !finer; ++i) finer = PromotionStorage::now().time_since_epoch().count() % 1000 != 0;
    EXPECT_TRUE(finer) << "the clock is read in whole milliseconds";
}

TEST_F(PromotionRepositoryTest, WindowEndDoesNotMoveWithADaylightSavingChange) {
    if (!QTimeZone(QByteArrayLiteral("Europe/Berlin")).isValid()) GTEST_SKIP() << "no time zone data";
    LocalZone zone("Europe/Berlin");
    // Clocks go forward in the night to 29 March 2026: that day is 23 hours long.
    Promotion p;
    p.toDate = QDateTime(QDate(2026, 3, 29), QTime(0, 0));
    const QDateTime end(QDate(2026, 3, 30), QTime(0, 0));
    // Proves the zone switch took effect. Adding a flat 86,400 seconds to the last day would end
    // the window at 01:00 on 30 March, and the check one microsecond after midnight would fail.
    ASSERT_EQ(p.toDate->secsTo(end), 23 * 3600);
    EXPECT_TRUE(PromotionStorage::holdsAt(p, at(end)));
    EXPECT_FALSE(PromotionStorage::holdsAt(p, at(end) + oneMicro));
    // A time of day on that short day still gives 24 hours.
    p.toDate = QDateTime(QDate(2026, 3, 29), QTime(12, 0));
    EXPECT_TRUE(PromotionStorage::holdsAt(p, at(p.toDate->addSecs(86'400))));
    EXPECT_FALSE(PromotionStorage::holdsAt(p, at(p.toDate->addSecs(86'400)) + oneMicro));
    // Clocks go back in the night to 25 October 2026: that day is 25 hours long.
    p.toDate = QDateTime(QDate(2026, 10, 25), QTime(0, 0));
    const QDateTime autumnEnd(QDate(2026, 10, 26), QTime(0, 0));
    ASSERT_EQ(p.toDate->secsTo(autumnEnd), 25 * 3600);
    // A flat 24 hours from 25 October 00:00 would stop at 23:00 that evening; 23:30 must still be
    // inside.
    EXPECT_TRUE(PromotionStorage::holdsAt(p, at(autumnEnd.addSecs(-1800))));
    EXPECT_TRUE(PromotionStorage::holdsAt(p, at(autumnEnd)));
    EXPECT_FALSE(PromotionStorage::holdsAt(p, at(autumnEnd) + oneMicro));
}

TEST_F(PromotionRepositoryTest, WindowEndsAtTheFirstMomentOfADayWhoseMidnightIsSkipped) {
    if (!QTimeZone(QByteArrayLiteral("Asia/Beirut")).isValid()) GTEST_SKIP() << "no time zone data";
    LocalZone zone("Asia/Beirut");
    // The clock jumps from 28 March 23:59:59 to 29 March 01:00 in 2026.
    Promotion p;
    p.toDate = QDateTime(QDate(2026, 3, 28), QTime(0, 0));
    const QDateTime lastSecond = QDateTime(QDate(2026, 3, 28), QTime(23, 59, 59));
    // 00:00 on 29 March does not exist in this zone, so the first moment is reached by adding a
    // second to 23:59:59 instead of being built from a date and time.
    const QDateTime firstMoment = lastSecond.addSecs(1);
    ASSERT_EQ(firstMoment.date(), QDate(2026, 3, 29));
    ASSERT_EQ(firstMoment.time(), QTime(1, 0));
    EXPECT_TRUE(PromotionStorage::holdsAt(p, at(QDateTime(QDate(2026, 3, 28), QTime(12, 0)))));
    EXPECT_TRUE(PromotionStorage::holdsAt(p, at(firstMoment)));
    EXPECT_FALSE(PromotionStorage::holdsAt(p, at(firstMoment) + oneMicro));
}

TEST_F(PromotionRepositoryTest, ItemsForAllGroupsProductIdsByPromotion) {
    // Promotion 7 is asked for but has no rows, and 8 has a row but is not asked for; neither may
    // show up in the result.
    execSql(db(), QStringLiteral("INSERT INTO promotion_items (prom_id, product_id) VALUES "
                                 "(5, '100'), (5, '101'), (6, '200'), (8, '300')"));
    PromotionRepository repo(db());
    const auto items = await(repo.itemsForAll({5, 7}));
    ASSERT_EQ(items.size(), 1u);
    auto five = items.at(5);
    // Sorted first, so the test does not depend on the order of ids within a group.
    std::sort(five.begin(), five.end());
    EXPECT_EQ(five, (std::vector<QString>{QStringLiteral("100"), QStringLiteral("101")}));
    EXPECT_TRUE(await(repo.itemsForAll({})).empty());
}

} // namespace

}  // namespace kelu

/*
 * Reads promotions and their items through the connection handed in. SQL picks the active rows and
 * their order; the dates are judged in C++, because the end of a last day depends on the local
 * calendar. `now` is passed in, so all rows of one call are judged against the same instant.
 */
#include "data/repositories/promotion_storage.h"

#include "data/db/db_connection.h"
#include "data/db/tables/promotion_items.h"

namespace kelu {

PromotionStorage::Instant PromotionStorage::instantOf(const QDateTime &time) {
    return Instant(std::chrono::milliseconds(time.toMSecsSinceEpoch()));
}

PromotionStorage::Instant PromotionStorage::now() {
    return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

namespace {

// The last instant of validity of a promotion whose last day is given by `toDate`.
PromotionStorage::Instant endOf(const QDateTime &toDate) {
    const QDateTime local = toDate.toLocalTime();
    const QDate lastDay = local.date();
    // The first moment of a day, also where the clock skips midnight itself.
    const QDateTime dayStart = lastDay.startOfDay(Qt::LocalTime);
    const QDateTime nextDayStart = lastDay.addDays(1).startOfDay(Qt::LocalTime);
    constexpr qint64 day = 86'400;
    // A 23-hour day has 82,800 seconds, so adding 86,400 would run an hour into the next day, and
    // on a 25-hour day it would stop an hour early. Both end at the next day's start instead. A
    // time later in the day gets the plain 86,400 seconds.
    const bool dateAlone = local == dayStart;
    const QDateTime end = dateAlone && dayStart.secsTo(nextDayStart) != day ? nextDayStart
                                                                           : toDate.addSecs(day);
    return PromotionStorage::instantOf(end);
}

} // namespace

bool PromotionStorage::holdsAt(const Promotion &promotion, Instant now) {
    if (promotion.fromDate && now < instantOf(*promotion.fromDate)) return false;
    if (promotion.toDate && now > endOf(*promotion.toDate)) return false;
    return true;
}

std::vector<Promotion> PromotionStorage::activePromotions(DbConnection &c, Instant now) {
    const auto &t = PromotionsTable::instance();
    std::vector<Promotion> kept;
    // Dropping rows leaves the others in the order of "prio" that the query gave.
    for (Promotion &row : t.select(c, t.isActive.eq(true), {t.prio.asc()})) {
        if (holdsAt(row, now)) kept.push_back(std::move(row));
    }
    return kept;
}

std::map<std::int64_t, std::vector<QString>> PromotionStorage::itemsForAll(DbConnection &c,
                                                                           const std::vector<std::int64_t> &promIds) {
    std::map<std::int64_t, std::vector<QString>> out;
    if (promIds.empty()) return out;
    const auto &t = PromotionItemsTable::instance();
    // The first item of a promotion creates its entry, so callers must expect ids without one.
    for (PromotionItem &row : t.select(c, t.promId.isIn(promIds))) out[row.promId].push_back(std::move(row.productId));
    return out;
}

std::int64_t PromotionStorage::count(DbConnection &c) {
    const auto &t = PromotionsTable::instance();
    return t.count(c, t.isActive.eq(true));
}

}  // namespace kelu

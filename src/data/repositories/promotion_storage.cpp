#include "data/repositories/promotion_storage.h"

#include "data/db/db_connection.h"
#include "data/db/tables/promotion_items.h"


bool PromotionStorage::holdsAt(const Promotion &promotion, const QDateTime &now) {
    if (promotion.fromDate && now < *promotion.fromDate) return false;
    if (promotion.toDate) {
        const QDate lastDay = promotion.toDate->toLocalTime().date();
        // The first moment of the next day, also where the clock skips midnight itself.
        const QDateTime end = lastDay.addDays(1).startOfDay(Qt::LocalTime);
        if (now > end) return false;
    }
    return true;
}

std::vector<Promotion> PromotionStorage::activePromotions(DbConnection &c, const QDateTime &now) {
    const auto &t = $PromotionsTable::instance();
    std::vector<Promotion> kept;
    for (Promotion &row : t.select(c, t.isActive.eq(true), {t.prio.asc()})) {
        if (holdsAt(row, now)) kept.push_back(std::move(row));
    }
    return kept;
}

std::map<std::int64_t, std::vector<QString>> PromotionStorage::itemsForAll(DbConnection &c,
                                                                           const std::vector<std::int64_t> &promIds) {
    std::map<std::int64_t, std::vector<QString>> out;
    if (promIds.empty()) return out;
    const auto &t = $PromotionItemsTable::instance();
    for (PromotionItem &row : t.select(c, t.promId.isIn(promIds))) out[row.promId].push_back(std::move(row.productId));
    return out;
}

std::int64_t PromotionStorage::count(DbConnection &c) {
    const auto &t = $PromotionsTable::instance();
    return t.count(c, t.isActive.eq(true));
}

/*
 * Turns each read into one database job that calls PromotionStorage and returns its result through
 * the task.
 */
#include "data/repositories/promotion_repository.h"

#include "data/db/app_database.h"
#include "data/repositories/promotion_storage.h"
#include "data/repositories/ready_task.h"

namespace kelu {

QCoro::Task<std::vector<Promotion>> PromotionRepository::activePromotions() {
    // Taken before the job is posted, so time spent waiting does not change which promotions hold.
    const PromotionStorage::Instant now = PromotionStorage::now();
    return _db.run([now](DbConnection &c) { return PromotionStorage::activePromotions(c, now); });
}

QCoro::Task<std::map<std::int64_t, std::vector<QString>>> PromotionRepository::itemsForAll(
    std::vector<std::int64_t> promIds) {
    if (promIds.empty()) return readyTask(std::map<std::int64_t, std::vector<QString>>{});
    // The job runs after this method returns, so it must own the ids.
    return _db.run([promIds = std::move(promIds)](DbConnection &c) { return PromotionStorage::itemsForAll(c, promIds); });
}

QCoro::Task<std::int64_t> PromotionRepository::count() {
    return _db.run([](DbConnection &c) { return PromotionStorage::count(c); });
}

}  // namespace kelu

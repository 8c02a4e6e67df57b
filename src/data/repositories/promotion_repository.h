// PromotionRepository: the promotions that hold now and the products they cover, for the sale
// controller's promotion engine, and the number of stored active promotions for the settings
// screen. It holds only the database; each call posts one job and completes on the caller's
// thread.
#pragma once

#include "data/db/tables/promotions.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace kelu {

class AppDatabase;

class PromotionRepository {
public:
    explicit PromotionRepository(AppDatabase &db) : _db(db) {}

    // The active promotions that hold at the moment of the call, in order of application.
    QCoro::Task<std::vector<Promotion>> activePromotions();
    // Promotion id to the product ids of its item rows; no ids gives an empty map at once.
    QCoro::Task<std::map<std::int64_t, std::vector<QString>>> itemsForAll(std::vector<std::int64_t> promIds);
    QCoro::Task<std::int64_t> count();

private:
    AppDatabase &_db;
};

}  // namespace kelu

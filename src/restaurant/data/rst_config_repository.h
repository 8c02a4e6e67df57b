// RstConfigRepository: the device's store of the restaurant configuration (floor, stations and
// routing, settings, menu options, staff, unavailable products). No cache: every read is a query
// on the database worker, so it reflects the last committed configuration. The writers store
// what the cloud configuration sync downloaded.
#pragma once

#include "data/db/app_database.h"
#include "restaurant/data/rst_config_storage.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace kelu {

class RstConfigRepository {
public:
    using Json = nlohmann::ordered_json;

    explicit RstConfigRepository(AppDatabase &db) : _db(db) {}
    AppDatabase &database() const { return _db; }

    QCoro::Task<std::optional<RstStation>> station(std::int64_t id);
    QCoro::Task<std::optional<RstDiningTable>> table(std::int64_t id);
    QCoro::Task<std::vector<RstStation>> stations();
    QCoro::Task<std::vector<RstArea>> areas();
    QCoro::Task<std::vector<RstTableSeat>> seatsOf(std::int64_t tableId);
    QCoro::Task<std::optional<Json>> setting(QString key);
    QCoro::Task<Json> allSettings();
    QCoro::Task<std::optional<std::int64_t>> stationIdFor(std::optional<std::int64_t> groupId, QString productId);
    QCoro::Task<std::vector<OptionGroupWithValues>> optionGroupsOf(QString productId);
    QCoro::Task<std::set<QString>> productIdsWithOptions();
    QCoro::Task<std::set<QString>> unavailableProductIds();

    // The active areas (by sort order, then id) and the active tables (by number as text), now
    // and again after every committed change of their table.
    std::unique_ptr<QueryWatch<std::vector<RstArea>>> watchAreas(QObject *parent = nullptr);
    std::unique_ptr<QueryWatch<std::vector<RstDiningTable>>> watchTables(QObject *parent = nullptr);

    QCoro::Task<void> applyAreas(Json list);
    QCoro::Task<void> applyTables(Json list);
    QCoro::Task<void> applyStations(Json list);
    QCoro::Task<void> applyProductStations(Json groupRouting, Json productRouting);
    QCoro::Task<void> applySettings(Json list);
    QCoro::Task<void> replaceSettings(Json list);
    // Each product's deletion commits by itself.
    QCoro::Task<void> clearOptionsExcept(std::set<QString> keep);
    QCoro::Task<void> applyOptionGroups(Json products);
    QCoro::Task<void> replaceUnavailable(std::set<QString> productIds);
    QCoro::Task<void> applyStaff(Json list);
    QCoro::Task<void> replaceStaff(Json list);

private:
    AppDatabase &_db;
};

}  // namespace kelu

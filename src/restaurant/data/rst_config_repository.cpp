/*
 * Wraps each storage function in a job for the database worker and returns its result as a task.
 * The SQL and the rules for the JSON live in RstConfigStorage; this layer only carries the
 * arguments over and picks the function. The two watches hand a query to the database together
 * with the name of the table it depends on.
 */
#include "restaurant/data/rst_config_repository.h"

#include "data/db/db_connection.h"

#include <QDateTime>

namespace kelu {

namespace S = RstConfigStorage;

// The id is captured by value, as in the other jobs here: the job runs on the worker, where a
// reference to a parameter of this call could already be dead.
QCoro::Task<std::optional<RstStation>> RstConfigRepository::station(std::int64_t id) {
    return _db.run([id](DbConnection &c) { return S::station(c, id); });
}
QCoro::Task<std::optional<RstDiningTable>> RstConfigRepository::table(std::int64_t id) {
    return _db.run([id](DbConnection &c) { return S::table(c, id); });
}
QCoro::Task<std::vector<RstStation>> RstConfigRepository::stations() {
    return _db.run([](DbConnection &c) { return S::stations(c); });
}
QCoro::Task<std::vector<RstArea>> RstConfigRepository::areas() {
    return _db.run([](DbConnection &c) { return S::areas(c); });
}
QCoro::Task<std::vector<RstTableSeat>> RstConfigRepository::seatsOf(std::int64_t tableId) {
    return _db.run([tableId](DbConnection &c) { return S::seatsOf(c, tableId); });
}
// The key is moved into the job, which then owns it for as long as it runs; the storage function
// reads it by reference from there.
QCoro::Task<std::optional<RstConfigRepository::Json>> RstConfigRepository::setting(QString key) {
    return _db.run([key = std::move(key)](DbConnection &c) { return S::setting(c, key); });
}
QCoro::Task<RstConfigRepository::Json> RstConfigRepository::allSettings() {
    return _db.run([](DbConnection &c) { return S::allSettings(c); });
}
// The up to three lookups behind this answer run in one job, on the same connection.
QCoro::Task<std::optional<std::int64_t>> RstConfigRepository::stationIdFor(std::optional<std::int64_t> groupId,
                                                                        QString productId) {
    return _db.run([groupId, productId = std::move(productId)](DbConnection &c) {
        return S::stationIdFor(c, groupId, productId);
    });
}
QCoro::Task<std::vector<OptionGroupWithValues>> RstConfigRepository::optionGroupsOf(QString productId) {
    return _db.run([productId = std::move(productId)](DbConnection &c) { return S::optionGroupsOf(c, productId); });
}
QCoro::Task<std::set<QString>> RstConfigRepository::productIdsWithOptions() {
    return _db.run([](DbConnection &c) { return S::productIdsWithOptions(c); });
}
QCoro::Task<std::set<QString>> RstConfigRepository::unavailableProductIds() {
    return _db.run([](DbConnection &c) { return S::unavailableProductIds(c); });
}

// The table name must match what the query reads, since it decides which commits run the query
// again. A query that is extended to a second table needs that name in the list as well.
std::unique_ptr<QueryWatch<std::vector<RstArea>>> RstConfigRepository::watchAreas(QObject *parent) {
    return _db.watch<std::vector<RstArea>>({QStringLiteral("rst_areas")}, [](DbConnection &c) { return S::areas(c); },
                                           parent);
}
// Only the dining tables are read and named here; seats are a table of their own, read through
// seatsOf.
std::unique_ptr<QueryWatch<std::vector<RstDiningTable>>> RstConfigRepository::watchTables(QObject *parent) {
    return _db.watch<std::vector<RstDiningTable>>({QStringLiteral("rst_tables")},
                                                  [](DbConnection &c) { return S::tables(c); }, parent);
}

QCoro::Task<void> RstConfigRepository::applyAreas(Json list) {
    return _db.run([list = std::move(list)](DbConnection &c) { S::applyAreas(c, list); });
}
QCoro::Task<void> RstConfigRepository::applyTables(Json list) {
    return _db.run([list = std::move(list)](DbConnection &c) { S::applyTables(c, list); });
}
QCoro::Task<void> RstConfigRepository::applyStations(Json list) {
    return _db.run([list = std::move(list)](DbConnection &c) { S::applyStations(c, list); });
}
// Both lists travel in one job and are stored in one transaction, so a reader does not meet new
// product routes beside old group routes.
QCoro::Task<void> RstConfigRepository::applyProductStations(Json groupRouting, Json productRouting) {
    return _db.run([g = std::move(groupRouting), p = std::move(productRouting)](DbConnection &c) {
        S::applyProductStations(c, g, p);
    });
}
QCoro::Task<void> RstConfigRepository::applySettings(Json list) {
    return _db.run([list = std::move(list)](DbConnection &c) { S::applySettings(c, list); });
}
// Unlike applySettings, this also removes the stored settings whose keys the list does not have.
QCoro::Task<void> RstConfigRepository::replaceSettings(Json list) {
    return _db.run([list = std::move(list)](DbConnection &c) { S::replaceSettings(c, list); });
}
// The set names the products whose options stay, not the ones to remove.
QCoro::Task<void> RstConfigRepository::clearOptionsExcept(std::set<QString> keep) {
    return _db.run([keep = std::move(keep)](DbConnection &c) { S::clearOptionsExcept(c, keep); });
}
QCoro::Task<void> RstConfigRepository::applyOptionGroups(Json products) {
    return _db.run([products = std::move(products)](DbConnection &c) { S::applyOptionGroups(c, products); });
}
// The time is taken when the job is made, not when the worker gets to it, and in UTC. All products
// newly marked by this call share it.
QCoro::Task<void> RstConfigRepository::replaceUnavailable(std::set<QString> productIds) {
    return _db.run([ids = std::move(productIds), now = QDateTime::currentDateTimeUtc()](DbConnection &c) {
        S::replaceUnavailable(c, ids, now);
    });
}
QCoro::Task<void> RstConfigRepository::applyStaff(Json list) {
    return _db.run([list = std::move(list)](DbConnection &c) { S::applyStaff(c, list); });
}
// Staff who are not in the list are removed, so it must be the complete list; applyStaff is the
// one for partial changes.
QCoro::Task<void> RstConfigRepository::replaceStaff(Json list) {
    return _db.run([list = std::move(list)](DbConnection &c) { S::replaceStaff(c, list); });
}

}  // namespace kelu

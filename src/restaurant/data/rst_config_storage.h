// The restaurant configuration store's statements, synchronous over the connection: the reads
// that engine commands make inside their transaction, and the writers that store the cloud's
// configuration. RstConfigRepository posts them as database jobs.
#pragma once

#include "data/db/tables/restaurant/floor_tables.h"
#include "data/db/tables/restaurant/menu_option_tables.h"
#include "data/db/tables/restaurant/restaurant_settings_tables.h"
#include "data/db/tables/restaurant/station_tables.h"

#include <nlohmann/json.hpp>

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace kelu {

class DbConnection;

// One option group of a product with its active values (never empty in a read result).
struct OptionGroupWithValues {
    ProductOptionGroup group;
    std::vector<ProductOptionValue> values;
};

namespace RstConfigStorage {

using Json = nlohmann::ordered_json;

std::optional<RstStation> station(DbConnection &c, std::int64_t id);
std::optional<RstDiningTable> table(DbConnection &c, std::int64_t id);
std::vector<RstStation> stations(DbConnection &c);
std::vector<RstArea> areas(DbConnection &c);
std::vector<RstDiningTable> tables(DbConnection &c);
std::vector<RstTableSeat> seatsOf(DbConnection &c, std::int64_t tableId);
// The decoded value; none for a missing key and for text that is no JSON.
std::optional<Json> setting(DbConnection &c, const QString &key);
// Every key with its decoded value (JSON null for text that does not decode).
Json allSettings(DbConnection &c);
// Product routing, then group routing, then the "default_station_id" setting.
std::optional<std::int64_t> stationIdFor(DbConnection &c, std::optional<std::int64_t> groupId,
                                         const QString &productId);
std::vector<OptionGroupWithValues> optionGroupsOf(DbConnection &c, const QString &productId);
std::set<QString> productIdsWithOptions(DbConnection &c);
// The products marked unavailable now.
std::set<QString> unavailableProductIds(DbConnection &c);

// The writers (lists of maps with snake_case keys, read leniently).
void applyAreas(DbConnection &c, const Json &list);
void applyTables(DbConnection &c, const Json &list);
void applyStations(DbConnection &c, const Json &list);
void applyProductStations(DbConnection &c, const Json &groupRouting, const Json &productRouting);
void applySettings(DbConnection &c, const Json &list);
void replaceSettings(DbConnection &c, const Json &list);
void deleteOptionsOf(DbConnection &c, const QString &productId);
void clearOptionsExcept(DbConnection &c, const std::set<QString> &keep);
void applyOptionGroups(DbConnection &c, const Json &products);
void replaceUnavailable(DbConnection &c, const std::set<QString> &productIds, const QDateTime &nowUtc);
void applyStaff(DbConnection &c, const Json &list);
void replaceStaff(DbConnection &c, const Json &list);

// A JSON column's text: none gives "{}", a text that is JSON stays, other text gives "{}", any
// other value its JSON encoding.
QString encodeJsonColumn(const Json &value);

} // namespace RstConfigStorage

}  // namespace kelu

/*
 * Reads and writes the restaurant configuration on a connection that the caller supplies. The
 * readers return typed rows or decoded JSON, several of them through selects that are built once
 * and kept. The apply functions take a list of changes: an entry without a usable id or key is
 * skipped, one marked deleted removes its row, and another is upserted, with defaults for fields
 * that are absent. The replace functions first delete what the new list does not name. JSON
 * columns hold text, which is checked on the way in or decoded on the way out.
 */
#include "restaurant/data/rst_config_storage.h"

#include "base/json/json_utils.h"
#include "data/db/db_connection.h"
#include "data/db/tables/restaurant/staff_device_tables.h"
#include "restaurant/data/rst_kept_select.h"
#include "restaurant/data/rst_json.h"

#include <algorithm>

namespace kelu {

namespace RstConfigStorage {
namespace {

// The fallback stands in only when the value yields no string, which suits columns that need some
// text.
QString text(const Json &value, const QString &fallback = {}) {
    auto t = J::stringOrNull(value);
    return t ? QString::fromStdString(*t) : fallback;
}
// Keeps "no text" apart from a text, for columns that may be null and for keys without which an
// entry is skipped.
std::optional<QString> optionalText(const Json &value) {
    auto t = J::stringOrNull(value);
    if (!t) return std::nullopt;
    return QString::fromStdString(*t);
}
bool isDeleted(const Json &entry) { return J::boolean(jsonField(entry, "deleted")); }

const RstAreasTable &areasT() { return RstAreasTable::instance(); }
const RstTablesTable &tablesT() { return RstTablesTable::instance(); }
const RstTableSeatsTable &seatsT() { return RstTableSeatsTable::instance(); }
const RstStationsTable &stationsT() { return RstStationsTable::instance(); }
const RstProductStationsTable &productStationsT() { return RstProductStationsTable::instance(); }
const RstGroupStationsTable &groupStationsT() { return RstGroupStationsTable::instance(); }
const RstSettingsTable &settingsT() { return RstSettingsTable::instance(); }
const ProductOptionGroupsTable &groupsT() { return ProductOptionGroupsTable::instance(); }
const ProductOptionValuesTable &valuesT() { return ProductOptionValuesTable::instance(); }
const RstUnavailableProductsTable &unavailableT() { return RstUnavailableProductsTable::instance(); }
const RstStaffTable &staffT() { return RstStaffTable::instance(); }

// Parsing runs with exceptions off, so broken text gives nullopt instead of throwing. The text
// `null` is valid JSON and gives a null value, which callers must tell apart from nullopt.
std::optional<Json> decode(const QString &stored) {
    Json value = Json::parse(stored.toStdString(), nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

// Takes "user_id" when it is not null and "id" otherwise. With user_id 7 and id 3 the answer is 7;
// with id 3 alone it is 3.
std::optional<std::int64_t> staffIdOf(const Json &entry) {
    const Json &userId = jsonField(entry, "user_id");
    return J::intOrNull(userId.is_null() ? jsonField(entry, "id") : userId);
}

} // namespace

// Makes text for a JSON column that can always be parsed again. Null becomes {}. A string that
// itself holds JSON, such as "[1,2]", is stored as [1,2] without a second layer of quotes, while a
// string like "abc" is not JSON and becomes {}. Other values are written out as they are.
QString encodeJsonColumn(const Json &value) {
    if (value.is_null()) return QStringLiteral("{}");
    if (value.is_string()) {
        const QString stored = QString::fromStdString(value.get<std::string>());
        return decode(stored) ? stored : QStringLiteral("{}");
    }
    return QString::fromStdString(value.dump());
}

std::optional<RstStation> station(DbConnection &c, std::int64_t id) {
    // The value in the condition only gives the select its shape; the real id is passed at each
    // call. The same holds for the other kept selects below.
    static const RstKeptSelect byId(stationsT(), stationsT().id.eq(0), {}, 2);
    return byId.one(c, {id});
}
std::optional<RstDiningTable> table(DbConnection &c, std::int64_t id) {
    static const RstKeptSelect byId(tablesT(), tablesT().id.eq(0), {}, 2);
    return byId.one(c, {id});
}
std::vector<RstStation> stations(DbConnection &c) {
    static const RstKeptSelect active(stationsT(), stationsT().active.eq(true), {stationsT().id.asc()});
    return active.rows(c);
}
std::vector<RstArea> areas(DbConnection &c) {
    return areasT().select(c, areasT().active.eq(true), {areasT().sortOrder.asc(), areasT().id.asc()});
}
std::vector<RstDiningTable> tables(DbConnection &c) {
    // The number is a text column, so the order is that of text: "10" comes before "2".
    return tablesT().select(c, tablesT().active.eq(true), {tablesT().number.asc()});
}
std::vector<RstTableSeat> seatsOf(DbConnection &c, std::int64_t tableId) {
    return seatsT().select(c, seatsT().tableId.eq(tableId) && seatsT().active.eq(true), {seatsT().seatNo.asc()});
}

// Gives nullopt in three cases: no row, text that does not parse, and a stored JSON null. A
// setting that was set to null therefore reads as not set.
std::optional<Json> setting(DbConnection &c, const QString &key) {
    static const RstKeptSelect byKey(settingsT(), settingsT().key.eq(QString()), {}, 2);
    auto row = byKey.one(c, {key});
    if (!row) return std::nullopt;
    auto value = decode(row->valueJson);
    if (!value || value->is_null()) return std::nullopt;
    return value;
}

Json allSettings(DbConnection &c) {
    Json out = Json::object();
    static const RstKeptSelect all(settingsT(), db::Expr{});
    // Unlike setting(), a key whose value is null or does not parse stays in the result, with null
    // as its value.
    for (const RstSetting &row : all.rows(c))
        out[row.key.toStdString()] = decode(row.valueJson).value_or(Json());
    return out;
}

// The most specific route wins: the product's own, then its group's, then the default from the
// settings. A product routed to station 4 in a group routed to station 2 goes to 4; without its
// own route it goes to 2. The result is empty when the default is missing too or is not an
// integer.
std::optional<std::int64_t> stationIdFor(DbConnection &c, std::optional<std::int64_t> groupId,
                                         const QString &productId) {
    static const RstKeptSelect ofProduct(productStationsT(), productStationsT().productId.eq(QString()), {}, 1);
    auto byProduct = ofProduct.rows(c, {productId});
    if (!byProduct.empty()) return byProduct.front().stationId;
    if (groupId) {
        static const RstKeptSelect ofGroup(groupStationsT(), groupStationsT().groupId.eq(0), {}, 1);
        auto byGroup = ofGroup.rows(c, {*groupId});
        if (!byGroup.empty()) return byGroup.front().stationId;
    }
    auto fallback = setting(c, QStringLiteral("default_station_id"));
    return fallback ? J::intOrNull(*fallback) : std::nullopt;
}

// Reads the groups first and then their values in one further query, and matches the two in
// memory. Both queries are sorted, and the matching keeps those orders.
std::vector<OptionGroupWithValues> optionGroupsOf(DbConnection &c, const QString &productId) {
    static const RstKeptSelect activeOfProduct(groupsT(), groupsT().productId.eq(QString()) && groupsT().active.eq(true),
                                               {groupsT().sortOrder.asc(), groupsT().id.asc()});
    auto groups = activeOfProduct.rows(c, {productId});
    std::vector<OptionGroupWithValues> out;
    // Leaves before the second query, which needs at least one group id.
    if (groups.empty()) return out;
    std::vector<std::int64_t> ids;
    for (const auto &g : groups) ids.push_back(g.id);
    // A product with one group (the most have one) reads its values through a select made once.
    static const RstKeptSelect activeOfGroup(valuesT(), valuesT().optionGroupId.eq(0) && valuesT().active.eq(true),
                                             {valuesT().sortOrder.asc(), valuesT().id.asc()});
    auto values = ids.size() == 1 ? activeOfGroup.rows(c, {ids.front()})
                                  : valuesT().select(c, valuesT().optionGroupId.isIn(ids) && valuesT().active.eq(true),
                                                     {valuesT().sortOrder.asc(), valuesT().id.asc()});
    for (auto &g : groups) {
        OptionGroupWithValues entry{g, {}};
        for (const auto &v : values)
            if (v.optionGroupId == g.id) entry.values.push_back(v);
        // A group without active values offers nothing to choose and is left out. With groups 1
        // and 2 and values only for 2, the result holds group 2 alone.
        if (!entry.values.empty()) out.push_back(std::move(entry));
    }
    return out;
}

// Looks at the groups only and not at their values, so a product listed here can still get an
// empty result from optionGroupsOf.
std::set<QString> productIdsWithOptions(DbConnection &c) {
    std::set<QString> out;
    c.query(QStringLiteral("SELECT DISTINCT product_id FROM product_option_groups WHERE active = 1"), {},
            [&](DbStatement &row) { out.insert(row.text(0)); });
    return out;
}

std::set<QString> unavailableProductIds(DbConnection &c) {
    std::set<QString> out;
    for (const auto &row : unavailableT().select(c)) out.insert(row.productId);
    return out;
}

// Stores changes, not a full list: areas that the list does not mention stay as they are. The
// transaction puts all entries in place together.
void applyAreas(DbConnection &c, const Json &list) {
    c.transaction([&] {
        for (const Json &e : J::mapList(list)) {
            auto id = J::intOrNull(jsonField(e, "id"));
            if (!id) continue;
            if (isDeleted(e)) {
                areasT().deleteWhere(c, areasT().id.eq(*id));
                continue;
            }
            RstAreasCompanion row;
            row.id = *id;
            row.name = text(jsonField(e, "name"));
            // emplace marks the column as present even when its value is null. A name that is
            // missing from the entry thus overwrites the stored one with null instead of leaving
            // the old name in place.
            row.nameEn.emplace(optionalText(jsonField(e, "name_en")));
            row.nameHe.emplace(optionalText(jsonField(e, "name_he")));
            row.kind = text(jsonField(e, "kind"), QStringLiteral("INDOOR"));
            row.floor = J::integer(jsonField(e, "floor"));
            row.sortOrder = J::integer(jsonField(e, "sort_order"));
            row.layoutJson = encodeJsonColumn(jsonField(e, "layout_json"));
            row.layoutVersion = J::integer(jsonField(e, "layout_version"));
            row.active = J::boolean(jsonField(e, "active"), true);
            areasT().upsert(c, row);
        }
    });
}

void applyTables(DbConnection &c, const Json &list) {
    c.transaction([&] {
        for (const Json &e : J::mapList(list)) {
            auto id = J::intOrNull(jsonField(e, "id"));
            if (!id) continue;
            // The seats go first, whether the table is deleted or rewritten. The entry's "seats"
            // is therefore the full set: a seat it no longer lists disappears, and an entry
            // without seats leaves the table with none.
            seatsT().deleteWhere(c, seatsT().tableId.eq(*id));
            if (isDeleted(e)) {
                tablesT().deleteWhere(c, tablesT().id.eq(*id));
                continue;
            }
            RstTablesCompanion row;
            row.id = *id;
            row.areaId = J::integer(jsonField(e, "area_id"));
            // A table without a number shows its id instead: id 12 gives "12".
            row.number = text(jsonField(e, "number"), QString::number(*id));
            row.capacity = J::integer(jsonField(e, "capacity"), 2);
            row.shape = text(jsonField(e, "shape"), QStringLiteral("RECT"));
            row.x = J::number(jsonField(e, "x"));
            row.y = J::number(jsonField(e, "y"));
            row.w = J::number(jsonField(e, "w"), 90);
            row.h = J::number(jsonField(e, "h"), 60);
            row.rotation = J::number(jsonField(e, "rotation"));
            row.outOfService = J::boolean(jsonField(e, "out_of_service"));
            row.active = J::boolean(jsonField(e, "active"), true);
            tablesT().upsert(c, row);
            for (const Json &s : J::mapList(jsonField(e, "seats"))) {
                auto seatId = J::intOrNull(jsonField(s, "id"));
                if (!seatId) continue;
                RstTableSeatsCompanion seat;
                seat.id = *seatId;
                // The owner is the table entry that encloses the seat; a table id inside the seat
                // itself is not read.
                seat.tableId = *id;
                seat.seatNo = J::integer(jsonField(s, "seat_no"), 1);
                seat.x = J::number(jsonField(s, "x"));
                seat.y = J::number(jsonField(s, "y"));
                seat.active = J::boolean(jsonField(s, "active"), true);
                seatsT().upsert(c, seat);
            }
        }
    });
}

void applyStations(DbConnection &c, const Json &list) {
    c.transaction([&] {
        for (const Json &e : J::mapList(list)) {
            auto id = J::intOrNull(jsonField(e, "id"));
            if (!id) continue;
            if (isDeleted(e)) {
                stationsT().deleteWhere(c, stationsT().id.eq(*id));
                continue;
            }
            RstStationsCompanion row;
            row.id = *id;
            row.name = text(jsonField(e, "name"));
            row.nameEn.emplace(optionalText(jsonField(e, "name_en")));
            row.nameHe.emplace(optionalText(jsonField(e, "name_he")));
            row.code = text(jsonField(e, "code"));
            row.output = text(jsonField(e, "output"), QStringLiteral("PRINTER"));
            row.trackReady = text(jsonField(e, "track_ready"), QStringLiteral("NONE"));
            const Json &printer = jsonField(e, "printer_json");
            // A missing printer stays null in the column, so that it differs from a printer with
            // an empty configuration; encodeJsonColumn alone would turn null into {}.
            row.printerJson.emplace(printer.is_null() ? std::optional<QString>() : encodeJsonColumn(printer));
            row.fallbackStationId.emplace(J::intOrNull(jsonField(e, "fallback_station_id")));
            row.active = J::boolean(jsonField(e, "active"), true);
            stationsT().upsert(c, row);
        }
    });
}

// A route is a pair of a product or group and a station, and a pair has nothing else to update: it
// is either there or not. Entries missing either half are skipped.
void applyProductStations(DbConnection &c, const Json &groupRouting, const Json &productRouting) {
    c.transaction([&] {
        for (const Json &e : J::mapList(productRouting)) {
            auto product = optionalText(jsonField(e, "product_id"));
            auto stationId = J::intOrNull(jsonField(e, "station_id"));
            if (!product || !stationId) continue;
            // Only the exact pair is removed. Moving a product from station 4 to station 5 takes
            // two entries, one that deletes the pair with 4 and one that adds the pair with 5.
            const auto where = productStationsT().productId.eq(*product) && productStationsT().stationId.eq(*stationId);
            if (isDeleted(e)) productStationsT().deleteWhere(c, where);
            else productStationsT().insert(c, RstProductStationsCompanion::insert(*product, *stationId),
                                           db::InsertMode::InsertOrIgnore);
        }
        for (const Json &e : J::mapList(groupRouting)) {
            auto group = J::intOrNull(jsonField(e, "group_id"));
            auto stationId = J::intOrNull(jsonField(e, "station_id"));
            if (!group || !stationId) continue;
            const auto where = groupStationsT().groupId.eq(*group) && groupStationsT().stationId.eq(*stationId);
            if (isDeleted(e)) groupStationsT().deleteWhere(c, where);
            else groupStationsT().insert(c, RstGroupStationsCompanion::insert(*group, *stationId),
                                         db::InsertMode::InsertOrIgnore);
        }
    });
}

void applySettings(DbConnection &c, const Json &list) {
    c.transaction([&] {
        for (const Json &e : J::mapList(list)) {
            auto key = optionalText(jsonField(e, "key"));
            if (!key) continue;
            if (isDeleted(e)) {
                settingsT().deleteWhere(c, settingsT().key.eq(*key));
                continue;
            }
            // "value_json" takes precedence over "value" when the entry has both.
            const Json &value = jsonHas(e, "value_json") ? jsonField(e, "value_json") : jsonField(e, "value");
            QString stored;
            // A string that holds JSON is stored as that JSON, so "5" reads back as the number 5.
            // Any other value is dumped, which puts a plain string such as abc in quotes, so that
            // decode can read it again. Unlike encodeJsonColumn, this keeps plain text.
            if (value.is_string() && decode(QString::fromStdString(value.get<std::string>())))
                stored = QString::fromStdString(value.get<std::string>());
            else
                stored = QString::fromStdString(value.dump());
            settingsT().upsert(c, RstSettingsCompanion::insert(*key, {.valueJson = stored}));
        }
    });
}

// Deletes the settings whose keys are not in the list and then applies the list, all within the
// outer transaction. Keys that stay are updated in place. An entry marked deleted survives the
// first step and is removed by applySettings.
void replaceSettings(DbConnection &c, const Json &list) {
    c.transaction([&] {
        std::vector<QString> keys;
        for (const Json &e : J::mapList(list)) keys.push_back(text(jsonField(e, "key")));
        settingsT().deleteWhere(c, !settingsT().key.isIn(keys));
        applySettings(c, list);
    });
}

// The values know only their group, so the group ids must be read before the groups are deleted.
// Inactive groups are included, as the select does not filter on active.
void deleteOptionsOf(DbConnection &c, const QString &productId) {
    std::vector<std::int64_t> ids;
    for (const auto &g : groupsT().select(c, groupsT().productId.eq(productId))) ids.push_back(g.id);
    if (ids.empty()) return;
    valuesT().deleteWhere(c, valuesT().optionGroupId.isIn(ids));
    groupsT().deleteWhere(c, groupsT().productId.eq(productId));
}

void clearOptionsExcept(DbConnection &c, const std::set<QString> &keep) {
    // The ids are collected first and the deletions start after the query has ended, so that no
    // rows are removed from the table while it is being read. With an empty `keep`, the options of
    // all products go.
    std::vector<QString> doomed;
    c.query(QStringLiteral("SELECT DISTINCT product_id FROM product_option_groups"), {}, [&](DbStatement &row) {
        const QString id = row.text(0);
        if (!keep.count(id)) doomed.push_back(id);
    });
    for (const QString &id : doomed) deleteOptionsOf(c, id);
}

void applyOptionGroups(DbConnection &c, const Json &products) {
    c.transaction([&] {
        for (const Json &p : J::mapList(products)) {
            auto product = optionalText(jsonField(p, "product_id"));
            if (!product) continue;
            // The options of a named product are replaced as a whole: old groups and values go
            // before the new ones are written. A product that comes without groups ends up with
            // none, and products that are not named keep theirs.
            deleteOptionsOf(c, *product);
            for (const Json &g : J::mapList(jsonField(p, "groups"))) {
                auto id = J::intOrNull(jsonField(g, "id"));
                if (!id) continue;
                ProductOptionGroupsCompanion group;
                group.id = *id;
                group.productId = *product;
                group.name = text(jsonField(g, "name"));
                group.nameEn.emplace(optionalText(jsonField(g, "name_en")));
                group.nameHe.emplace(optionalText(jsonField(g, "name_he")));
                group.selectionType = text(jsonField(g, "selection_type"), QStringLiteral("single"));
                group.required = J::boolean(jsonField(g, "required"));
                // A missing limit is stored as null and not as 0, so "no limit given" stays
                // distinct from a limit of zero.
                group.minSelect.emplace(J::intOrNull(jsonField(g, "min_select")));
                group.maxSelect.emplace(J::intOrNull(jsonField(g, "max_select")));
                group.sortOrder = J::integer(jsonField(g, "sort_order"));
                group.active = J::boolean(jsonField(g, "active"), true);
                groupsT().upsert(c, group);
                for (const Json &v : J::mapList(jsonField(g, "values"))) {
                    auto valueId = J::intOrNull(jsonField(v, "id"));
                    if (!valueId) continue;
                    ProductOptionValuesCompanion value;
                    value.id = *valueId;
                    value.optionGroupId = *id;
                    value.label = text(jsonField(v, "label"));
                    value.labelEn.emplace(optionalText(jsonField(v, "label_en")));
                    value.labelHe.emplace(optionalText(jsonField(v, "label_he")));
                    // An option can add to the price but not lower it: a delta of -2.5 is stored
                    // as 0, and 1.5 stays 1.5.
                    value.priceDelta = std::max(0.0, J::number(jsonField(v, "price_delta")));
                    value.sortOrder = J::integer(jsonField(v, "sort_order"));
                    value.active = J::boolean(jsonField(v, "active"), true);
                    valuesT().upsert(c, value);
                }
            }
        }
    });
}

// Products that stay unavailable keep their row and with it the time of their first marking. With
// A and B stored and B and C given, A is deleted, B is left untouched and C is inserted with
// `nowUtc`.
void replaceUnavailable(DbConnection &c, const std::set<QString> &productIds, const QDateTime &nowUtc) {
    c.transaction([&] {
        const std::vector<QString> keep(productIds.begin(), productIds.end());
        unavailableT().deleteWhere(c, !unavailableT().productId.isIn(keep));
        std::set<QString> present;
        // Read after the deletion, so it holds just the products that are in both the old and the
        // new set.
        for (const auto &row : unavailableT().select(c)) present.insert(row.productId);
        for (const QString &id : productIds)
            if (!present.count(id)) unavailableT().upsert(c, RstUnavailableProductsCompanion::insert(id, nowUtc));
    });
}

void applyStaff(DbConnection &c, const Json &list) {
    c.transaction([&] {
        for (const Json &e : J::mapList(list)) {
            auto id = staffIdOf(e);
            if (!id) continue;
            if (isDeleted(e)) {
                staffT().deleteWhere(c, staffT().userId.eq(*id));
                continue;
            }
            RstStaffCompanion row;
            row.userId = *id;
            row.name = text(jsonField(e, "name"));
            row.posRole = text(jsonField(e, "pos_role"), QStringLiteral("CASHIER"));
            // An entry without a PIN hash clears the stored one, so a PIN that was taken away does
            // not live on in this row.
            row.pinHash.emplace(optionalText(jsonField(e, "pin_hash")));
            row.permissionsJson = encodeJsonColumn(jsonField(e, "permissions_json"));
            row.active = J::boolean(jsonField(e, "active"), true);
            staffT().upsert(c, row);
        }
    });
}

void replaceStaff(DbConnection &c, const Json &list) {
    c.transaction([&] {
        std::vector<std::int64_t> ids;
        // The id comes from the same helper that applyStaff uses. If the two read it differently,
        // a person just written could be missing from the list of those to keep, and the next
        // replacement would delete the row.
        for (const Json &e : J::mapList(list))
            if (auto id = staffIdOf(e)) ids.push_back(*id);
        staffT().deleteWhere(c, !staffT().userId.isIn(ids));
        applyStaff(c, list);
    });
}

} // namespace RstConfigStorage

}  // namespace kelu

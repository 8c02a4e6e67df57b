/*
 * Answers the restaurant settings calls by reading and editing the tenant's bootstrap JSON in
 * place, while devices, QR tokens, counters and the call log live in the settings cloud beside it.
 * A request passes through one wrapper, which logs it, lets a scripted verdict answer first,
 * replays a remembered creation and then runs the handler. Handlers look rows up with liveById,
 * which skips rows marked deleted, and validate before they write, so a refused request leaves the
 * configuration as it was. Removal replaces a row with a short deleted marker, and setupOf filters
 * those markers out again for the settings screen.
 */
#include "support/tenant_routes_rst_settings.h"

#include "support/idempotency_key_of.h"
#include "support/tenant_api_root.h"

#include <QUrl>

#include <algorithm>

namespace kelu {

namespace {

using Cloud = RstSettingsCloud;
using Handler = std::function<StandInReply(RestaurantTenant &, Cloud &, const StandInRequest &)>;

// The object test comes first because value() throws on JSON that is not an object. A row without
// the "deleted" key counts as live.
bool gone(const Json &row) { return row.is_object() && row.value("deleted", false); }

// Null, missing or non-text values become an empty string, so the required-field checks need to
// test for emptiness alone.
std::string textOf(const Json &value) { return value.is_string() ? value.get<std::string>() : std::string(); }

// Ids compare equal whichever form they arrive in: 12, 12.0 and "12" all give 12. Null, other
// types and text that is not a number give 0.
std::int64_t idOf(const Json &value) {
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number()) return std::int64_t(value.get<double>());
    if (value.is_string()) return QString::fromStdString(value.get<std::string>()).toLongLong();
    return 0;
}

// The path placeholder as a number; text that does not parse becomes 0.
std::int64_t idParam(const StandInRequest &request, const char *name = "id") {
    return request.param(QString::fromLatin1(name)).toLongLong();
}

// Guarantees an array under the key, replacing a value of another type with an empty one. The
// reference points into `data`, so pushing to it or erasing from it changes the stored
// configuration.
Json &listOf(Json &data, const char *key) {
    if (!data.is_object()) data = Json::object();
    if (!data[key].is_array()) data[key] = Json::array();
    return data[key];
}

// The pointer leads into the array itself and holds only until the array grows or shrinks. Removed
// rows are passed over, so deleting the same id twice answers 404 the second time.
Json *liveById(Json &list, std::int64_t id) {
    for (Json &row : list)
        if (!gone(row) && idOf(row.value("id", Json())) == id) return &row;
    return nullptr;
}

StandInReply notFound() { return StandInReply::error(404, QStringLiteral("ERR_NOT_FOUND"), QStringLiteral("غير موجود")); }

// The message goes out twice: as the reply's general text and, in a one-element array, under the
// name of the refused field.
StandInReply fieldRefused(const char *field, const char *message) {
    return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QString::fromUtf8(message), Json::object(),
                               Json{{field, Json::array({message})}});
}

// The configuration without its removed rows, as the settings screen reads it.
Json setupOf(const Json &bootstrap) {
    Json out = Json::object();
    out["settings"] = bootstrap.value("settings", Json::object());
    Json areas = Json::array();
    for (const Json &area : bootstrap.value("areas", Json::array())) {
        // Removed areas drop out whole, together with their tables.
        if (gone(area)) continue;
        // The bootstrap is read-only here, so the area is copied and its table list replaced in
        // the copy. Removed tables need this second filter because they sit inside areas that are
        // still live.
        Json copy = area;
        Json tables = Json::array();
        for (const Json &table : area.value("tables", Json::array()))
            if (!gone(table)) tables.push_back(table);
        copy["tables"] = std::move(tables);
        areas.push_back(std::move(copy));
    }
    out["areas"] = std::move(areas);
    for (const char *key : {"stations", "item_stations", "group_stations"}) {
        Json rows = Json::array();
        for (const Json &row : bootstrap.value(key, Json::array()))
            if (!gone(row)) rows.push_back(row);
        out[key] = std::move(rows);
    }
    return out;
}

// Sets one route row (group or item to station) live or removed; a pair appears once.
void setRoute(Json &rows, const char *idKey, std::int64_t id, std::int64_t station, bool live) {
    // Live and removed rows of the pair are both erased before one row is appended. A route that
    // is taken away and later restored therefore does not keep its old deleted marker beside the
    // live row.
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&](const Json &row) {
                                  return idOf(row.value(idKey, Json())) == id && idOf(row.value("station_id", Json())) == station;
                              }),
               rows.end());
    Json row{{idKey, id}, {"station_id", station}};
    if (!live) row["deleted"] = true;
    rows.push_back(std::move(row));
}

// The station's routes of one kind become exactly `ids`; an id routed elsewhere moves here.
void routeExactly(Json &rows, const char *idKey, std::int64_t station, const std::set<std::int64_t> &ids) {
    // The pairs to remove are gathered first because setRoute erases from and appends to the array
    // being walked. Example: station 5 has groups 1 and 2, station 6 has group 3, and station 5 is
    // to get {2, 3}. The pairs (1, 5) and (3, 6) are dropped, then 2 and 3 are set live at 5.
    std::vector<std::pair<std::int64_t, std::int64_t>> drop;
    for (const Json &row : rows) {
        if (gone(row)) continue;
        const std::int64_t id = idOf(row.value(idKey, Json()));
        const std::int64_t at = idOf(row.value("station_id", Json()));
        // Two cases lose their route: an id at this station that is no longer wanted, and a wanted
        // id that is still at another station.
        if ((at == station && !ids.contains(id)) || (at != station && ids.contains(id))) drop.emplace_back(id, at);
    }
    for (const auto &[id, at] : drop) setRoute(rows, idKey, id, at, false);
    // With an empty set nothing is added here, so the call just removes the station's live routes.
    // Routes that were already right are written again and move to the end of the array.
    for (std::int64_t id : ids) setRoute(rows, idKey, id, station, true);
}

// Builds new seats numbered from 1, each with a fresh id, and makes at least one even for capacity
// 0. Capacity 4 with the counter at 10000 gives seats 10000 to 10003 and leaves it at 10004.
Json seatsFor(Cloud &cloud, std::int64_t capacity) {
    Json seats = Json::array();
    for (std::int64_t s = 1; s <= std::max<std::int64_t>(1, capacity); ++s)
        seats.push_back({{"id", cloud.nextSeatId++}, {"seat_no", s}, {"is_active", true}});
    return seats;
}

// A table's token is made when first asked for and then kept in the map, so later reads give the
// same link. Table 12 before any rotation gets "t12k0".
QString tokenOf(Cloud &cloud, std::int64_t tableId) {
    auto found = cloud.tokens.find(tableId);
    if (found == cloud.tokens.end())
        found = cloud.tokens.emplace(tableId, QStringLiteral("t%1k%2").arg(tableId).arg(cloud.rotations)).first;
    return found->second;
}

void seedDevices(RestaurantTenant &t, Cloud &cloud) {
    // The flag decides, not an empty list: once the devices have been seeded, deleting them all
    // does not bring them back at the next read.
    if (cloud.devicesSeeded) return;
    cloud.devicesSeeded = true;
    cloud.devices.push_back({{"device_uuid", "7d1c5a30-0000-4000-8000-00000000d000"},
                             {"name", "الكاشير الرئيسي"},
                             {"platform", "linux"},
                             {"device_role", "pos"},
                             {"paired_via", "CLOUD"},
                             {"last_seen_at", "2026-12-16T18:40:00Z"},
                             {"revoked_at", nullptr}});
    // Enrolled devices are copied once, at seeding. A device enrolled afterwards does not join
    // this list by itself.
    for (const RestaurantTenant::Enrolled &device : t.enrolled)
        cloud.devices.push_back({{"device_uuid", device.deviceUuid.toStdString()},
                                 {"name", nullptr},
                                 {"platform", "android"},
                                 {"device_role", device.role.toStdString()},
                                 {"paired_via", "CLOUD"},
                                 {"last_seen_at", "2026-12-16T17:05:00Z"},
                                 {"revoked_at", nullptr}});
    // This device starts out revoked, so deleteDevice accepts it without a revoke call before it.
    cloud.devices.push_back({{"device_uuid", "7d1c5a30-0000-4000-8000-00000000d0a1"},
                             {"name", "جهاز سامي"},
                             {"platform", "android"},
                             {"device_role", "waiter"},
                             {"paired_via", "CODE"},
                             {"last_seen_at", "2026-12-15T21:12:00Z"},
                             {"revoked_at", "2026-12-16T09:00:00Z"}});
}

// The uuid is percent-decoded before it is compared. Revoked devices are found too, since deleting
// one needs its row. The pointer holds until the device array changes size.
Json *deviceOf(Cloud &cloud, const StandInRequest &request) {
    const QString uuid = QUrl::fromPercentEncoding(request.param(QStringLiteral("uuid")).toUtf8());
    for (Json &device : cloud.devices)
        if (QString::fromStdString(textOf(device.value("device_uuid", Json()))) == uuid) return &device;
    return nullptr;
}

// A partial update: settings that the request does not name keep their value. The reply carries
// the whole settings object, not just what changed.
StandInReply putSettings(RestaurantTenant &t, Cloud &, const StandInRequest &request) {
    const Json body = request.json();
    const Json values = body.is_object() ? body.value("values", Json()) : Json();
    if (!values.is_object()) return fieldRefused("values", "القيم مطلوبة");
    Json &settings = t.bootstrap["settings"];
    if (!settings.is_object()) settings = Json::object();
    for (auto it = values.begin(); it != values.end(); ++it) {
        // "rst.qr" is merged one level deep while other keys are replaced whole. A stored
        // {"a":1,"b":2} that receives {"b":3} becomes {"a":1,"b":3}.
        if (it.key() == "rst.qr" && it.value().is_object()) {
            Json &qr = settings["rst.qr"];
            if (!qr.is_object()) qr = Json::object();
            for (auto q = it.value().begin(); q != it.value().end(); ++q) qr[q.key()] = q.value();
        } else {
            settings[it.key()] = it.value();
        }
    }
    return StandInReply::ok(settings);
}

// Shared by create and update. Both required fields are checked before the first write, so a
// refusal leaves the station unchanged.
StandInReply stationFields(Json &station, const Json &body) {
    const std::string name = textOf(body.value("name", Json()));
    const std::string code = textOf(body.value("code", Json()));
    if (name.empty()) return fieldRefused("name", "اسم المحطة مطلوب");
    if (code.empty()) return fieldRefused("code", "رمز المحطة مطلوب");
    station["name"] = name;
    station["code"] = code;
    // The optional fields are replaced as a set: one left out of the body falls back to its
    // default here instead of keeping the stored value.
    station["output"] = body.value("output", Json("PRINTER"));
    station["track_ready"] = body.value("track_ready", Json("NONE"));
    station["fallback_station_id"] = body.value("fallback_station_id", Json());
    station["printer_json"] = body.value("printer_json", Json());
    return StandInReply::ok(station);
}

// Compares codes exactly, case included. Removed stations are skipped, so their codes can be used
// again; `except` lets a station keep its own code, and -1 stands for no station.
bool codeTaken(const Json &stations, const std::string &code, std::int64_t except) {
    for (const Json &station : stations)
        if (!gone(station) && idOf(station.value("id", Json())) != except && textOf(station.value("code", Json())) == code) return true;
    return false;
}

StandInReply createStation(RestaurantTenant &t, Cloud &cloud, const StandInRequest &request) {
    const Json body = request.json();
    Json &stations = listOf(t.bootstrap, "stations");
    if (codeTaken(stations, textOf(body.value("code", Json())), -1)) return fieldRefused("code", "الرمز مستخدم لمحطة أخرى");
    // The next id is used here but not yet taken. The counter moves on only after the fields are
    // accepted, so a refused creation followed by a good one still gives the first free id.
    Json station{{"id", cloud.nextStationId}, {"name_en", nullptr}, {"name_he", nullptr}, {"is_active", true}};
    StandInReply reply = stationFields(station, body);
    if (reply.status != 200) return reply;
    ++cloud.nextStationId;
    stations.push_back(station);
    ++cloud.created[request.path.mid(kApi.size())];
    // Even when the reply leaves the id out, the station has been stored under it and counted; the
    // answer is then an empty object with status 201.
    return StandInReply::ok(cloud.omitStationId ? Json::object() : station, 201);
}

StandInReply updateStation(RestaurantTenant &t, Cloud &, const StandInRequest &request) {
    Json &stations = listOf(t.bootstrap, "stations");
    Json *station = liveById(stations, idParam(request));
    if (!station) return notFound();
    const Json body = request.json();
    // The station's own id is excluded, so saving it with an unchanged code is not refused as a
    // duplicate.
    if (codeTaken(stations, textOf(body.value("code", Json())), idParam(request))) return fieldRefused("code", "الرمز مستخدم لمحطة أخرى");
    return stationFields(*station, body);
}

// Replaces both kinds of route for the station. A list missing from the body counts as empty and
// so clears that kind.
StandInReply routeStation(RestaurantTenant &t, Cloud &, const StandInRequest &request) {
    const std::int64_t id = idParam(request);
    if (!liveById(listOf(t.bootstrap, "stations"), id)) return notFound();
    const Json body = request.json();
    // The sets drop repeated ids and sort them, which also shows in the reply: [3, 1, 3] comes
    // back as [1, 3].
    std::set<std::int64_t> groups;
    std::set<std::int64_t> items;
    for (const Json &g : body.value("group_ids", Json::array())) groups.insert(idOf(g));
    for (const Json &i : body.value("item_ids", Json::array())) items.insert(idOf(i));
    routeExactly(listOf(t.bootstrap, "group_stations"), "group_id", id, groups);
    routeExactly(listOf(t.bootstrap, "item_stations"), "item_id", id, items);
    return StandInReply::ok(Json{{"group_ids", groups}, {"item_ids", items}});
}

StandInReply deleteStation(RestaurantTenant &t, Cloud &, const StandInRequest &request) {
    const std::int64_t id = idParam(request);
    Json &stations = listOf(t.bootstrap, "stations");
    Json *station = liveById(stations, id);
    if (!station) return notFound();
    *station = Json{{"id", id}, {"deleted", true}};
    // Routes are marked removed along with their station, so no live route is left pointing at it.
    routeExactly(listOf(t.bootstrap, "group_stations"), "group_id", id, {});
    routeExactly(listOf(t.bootstrap, "item_stations"), "item_id", id, {});
    return StandInReply::ok(Json::object());
}

// Shared by create and update. The name is checked before any write; an update that leaves out
// "sort" or "is_active" sets them to 0 and true.
StandInReply areaFields(Json &area, const Json &body) {
    const std::string name = textOf(body.value("name", Json()));
    if (name.empty()) return fieldRefused("name", "اسم المنطقة مطلوب");
    area["name"] = name;
    area["sort"] = idOf(body.value("sort", Json(0)));
    area["is_active"] = body.value("is_active", true);
    return StandInReply::ok(area);
}

// A new area starts without tables and at layout version 1, which is the version its first layout
// save must send. As with stations, the id is used up only when the fields are accepted.
StandInReply createArea(RestaurantTenant &t, Cloud &cloud, const StandInRequest &request) {
    Json area{{"id", cloud.nextAreaId},  {"name_en", nullptr},  {"name_he", nullptr},      {"kind", "INDOOR"},
              {"layout_json", nullptr}, {"layout_version", 1}, {"tables", Json::array()}};
    StandInReply reply = areaFields(area, request.json());
    if (reply.status != 200) return reply;
    ++cloud.nextAreaId;
    listOf(t.bootstrap, "areas").push_back(area);
    ++cloud.created[request.path.mid(kApi.size())];
    return StandInReply::ok(area, 201);
}

StandInReply updateArea(RestaurantTenant &t, Cloud &, const StandInRequest &request) {
    Json *area = liveById(listOf(t.bootstrap, "areas"), idParam(request));
    if (!area) return notFound();
    return areaFields(*area, request.json());
}

StandInReply deleteArea(RestaurantTenant &t, Cloud &, const StandInRequest &request) {
    const std::int64_t id = idParam(request);
    Json *area = liveById(listOf(t.bootstrap, "areas"), id);
    if (!area) return notFound();
    // Tables exist only inside their area's row, so the area's marker carries a marker for each of
    // them; otherwise the ids of the removed tables would be lost with the row.
    Json tables = Json::array();
    for (const Json &table : area->value("tables", Json::array())) tables.push_back({{"id", table.value("id", Json())}, {"deleted", true}});
    *area = Json{{"id", id}, {"deleted", true}, {"tables", std::move(tables)}};
    return StandInReply::ok(Json::object());
}

// Saves a layout in a fixed order: version check, duplicate numbers, removals, then changes and
// additions. Both checks come before the first write, so a refused save changes nothing.
StandInReply putLayout(RestaurantTenant &t, Cloud &cloud, const StandInRequest &request) {
    Json *area = liveById(listOf(t.bootstrap, "areas"), idParam(request));
    if (!area) return notFound();
    const Json body = request.json();
    // The sender must name the version it last read. If two screens both loaded version 3, the
    // first save makes it 4 and the second, still sending 3, gets the 409.
    const std::int64_t version = idOf(area->value("layout_version", Json(1)));
    if (!body.is_object() || idOf(body.value("layout_version", Json())) != version)
        return StandInReply::error(409, QStringLiteral("ERR_CONFLICT"), QStringLiteral("layout changed"));
    const Json sent = body.value("tables", Json::array());
    std::set<std::string> numbers;
    // insert() reports false for a number already seen in this request. A missing number reads as
    // empty text, so two tables without one count as duplicates.
    for (const Json &table : sent)
        if (!numbers.insert(textOf(table.value("number", Json()))).second) return fieldRefused("tables", "رقم طاولة مكرر");
    Json &tables = (*area)["tables"];
    if (!tables.is_array()) tables = Json::array();
    for (const Json &deleted : body.value("deleted_table_ids", Json::array())) {
        // An id that is unknown or already removed is ignored. Removals run before the sent tables
        // are applied, so a table listed in both places is added again under a new id.
        if (Json *table = liveById(tables, idOf(deleted))) *table = Json{{"id", idOf(deleted)}, {"deleted", true}};
    }
    for (const Json &table : sent) {
        // A table without an id, or with one that no live row has, is treated as new. The id is
        // read with [] only after it proved non-null, because [] on a const object requires the
        // key to exist.
        Json *row = table.value("id", Json()).is_null() ? nullptr : liveById(tables, idOf(table["id"]));
        if (!row) {
            // Starting from capacity 0 makes a different requested capacity look like a change
            // below, which is what gives the new table its seats.
            tables.push_back(Json{{"id", cloud.nextTableId++}, {"is_active", true}, {"out_of_service", false}, {"capacity", 0}});
            row = &tables.back();
        }
        const std::int64_t capacity = idOf(table.value("capacity", Json(4)));
        // Must run before the next loop overwrites the stored capacity. Seats are rebuilt only
        // when the capacity differs, so moving or resizing a table keeps its seat ids.
        if (idOf(row->value("capacity", Json(0))) != capacity) (*row)["seats"] = seatsFor(cloud, capacity);
        for (const char *key : {"number", "capacity", "shape", "x", "y", "w", "h", "rotation"}) (*row)[key] = table.value(key, Json());
    }
    (*area)["layout_json"] = body.value("layout_json", Json::object());
    (*area)["layout_version"] = version + 1;
    return StandInReply::ok(*area);
}

// Lists tables that are active and lie in active areas. Reading has a side effect: a table without
// a token gets one here.
StandInReply qrTokens(RestaurantTenant &t, Cloud &cloud, const StandInRequest &) {
    Json tables = Json::array();
    for (const Json &area : t.bootstrap.value("areas", Json::array())) {
        if (gone(area) || !area.value("is_active", true)) continue;
        for (const Json &table : area.value("tables", Json::array())) {
            if (gone(table) || !table.value("is_active", true)) continue;
            const std::int64_t id = idOf(table.value("id", Json()));
            tables.push_back({{"table_id", id},
                              {"number", table.value("number", Json(""))},
                              {"area_id", area.value("id", Json())},
                              {"url", "https://order.example/q/" + tokenOf(cloud, id).toStdString()},
                              {"is_paused", cloud.paused.contains(id)}});
        }
    }
    return StandInReply::ok(Json{{"hub_online", cloud.hubOnline}, {"tables", std::move(tables)}});
}

// Applies the same conditions as qrTokens, so a table can be paused or rotated exactly when the
// link list shows it.
bool knownTable(const RestaurantTenant &t, std::int64_t id) {
    for (const Json &area : t.bootstrap.value("areas", Json::array())) {
        if (gone(area) || !area.value("is_active", true)) continue;
        for (const Json &table : area.value("tables", Json::array()))
            if (!gone(table) && table.value("is_active", true) && idOf(table.value("id", Json())) == id) return true;
    }
    return false;
}

StandInReply pauseToken(RestaurantTenant &t, Cloud &cloud, const StandInRequest &request) {
    const std::int64_t id = idParam(request);
    if (!knownTable(t, id)) return notFound();
    const Json body = request.json();
    // A body without "paused" resumes the table. Repeating a call changes nothing more, and the
    // token stays the same either way.
    if (body.is_object() && body.value("paused", false)) cloud.paused.insert(id);
    else cloud.paused.erase(id);
    return StandInReply::ok(Json{{"table_id", id}, {"is_paused", cloud.paused.contains(id)}});
}

StandInReply rotateToken(RestaurantTenant &t, Cloud &cloud, const StandInRequest &request) {
    const std::int64_t id = idParam(request);
    if (!knownTable(t, id)) return notFound();
    // One counter serves all tables, so a table does not get an earlier token again. Rotating
    // table 12 and then table 7 gives "t12k1" and "t7k2".
    ++cloud.rotations;
    cloud.tokens[id] = QStringLiteral("t%1k%2").arg(id).arg(cloud.rotations);
    return StandInReply::ok(Json{{"table_id", id}, {"url", "https://order.example/q/" + cloud.tokens[id].toStdString()}});
}

StandInReply listDevices(RestaurantTenant &t, Cloud &cloud, const StandInRequest &) {
    seedDevices(t, cloud);
    return StandInReply::ok(cloud.devices);
}

StandInReply revokeDevice(RestaurantTenant &t, Cloud &cloud, const StandInRequest &request) {
    seedDevices(t, cloud);
    Json *device = deviceOf(cloud, request);
    if (!device) return notFound();
    (*device)["revoked_at"] = "2026-12-16T19:00:00Z";
    // The uuid is copied out of the row to match the enrolled devices, which lose their entry
    // here, while the device's own row stays listed with its revocation time.
    const QString uuid = QString::fromStdString(textOf(device->value("device_uuid", Json())));
    std::erase_if(t.enrolled, [&](const RestaurantTenant::Enrolled &e) { return e.deviceUuid == uuid; });
    return StandInReply::ok(*device);
}

StandInReply deleteDevice(RestaurantTenant &t, Cloud &cloud, const StandInRequest &request) {
    seedDevices(t, cloud);
    Json *device = deviceOf(cloud, request);
    if (!device) return notFound();
    // Deletion takes two steps: a device that has not been revoked is refused with 422.
    if (device->value("revoked_at", Json()).is_null())
        return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QStringLiteral("افصل الجهاز أولاً"));
    // The value is copied because std::remove shifts elements while it compares; a reference into
    // the same array could change its value midway.
    const Json copy = *device;
    cloud.devices.erase(std::remove(cloud.devices.begin(), cloud.devices.end(), copy), cloud.devices.end());
    return StandInReply::ok(Json::object());
}

}  // namespace

void installRestaurantSettingsRoutes(TenantStandIn &api, std::shared_ptr<RestaurantTenant> tenant) {
    // A settings cloud that was prepared beforehand is kept, along with its verdict and flags.
    if (!tenant->settingsCloud) tenant->settingsCloud = std::make_shared<RstSettingsCloud>();
    // Wraps a handler in the steps shared by these routes. `api` is captured by reference because
    // it is used only while installing; the stored closure holds the tenant by shared pointer and
    // so keeps it alive.
    const auto route = [&api, tenant](const char *method, const char *path, Handler handle, bool creates = false) {
        api.route(method, kApi + QString::fromLatin1(path), [tenant, handle, creates](const StandInRequest &request) {
            return replyUnderFault(tenant->fault, request, [&]() -> StandInReply {
                Cloud &cloud = *tenant->settingsCloud;
                // Holds the real path, not the pattern, for example "PUT /rst/stations/100".
                const QString call = QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path.mid(kApi.size());
                // Logged before anything can answer, so calls that a verdict refuses or a key
                // replays are recorded too.
                cloud.calls.push_back(call);
                cloud.bodies[call].push_back(request.json());
                // The verdict comes before the key lookup and its reply is not remembered. After a
                // scripted time-out, a retry with the same key therefore still reaches the
                // handler.
                if (cloud.verdict) {
                    if (std::optional<StandInReply> reply = cloud.verdict(request)) return *reply;
                }
                const QString key = creates ? keyOf(request) : QString();
                if (!key.isEmpty()) {
                    const auto known = cloud.repliesByKey.find(key);
                    if (known != cloud.repliesByKey.end()) return known->second;
                }
                StandInReply reply = handle(*tenant, cloud, request);
                // Refusals such as 422 are remembered as well, so repeating a key repeats the
                // refusal. Replies of 500 and above are not kept, which lets the same key try
                // again.
                if (!key.isEmpty() && reply.status < 500) cloud.repliesByKey[key] = reply;
                return reply;
            });
        });
    };
    route("GET", "/rst/setup", [](RestaurantTenant &t, Cloud &, const StandInRequest &) { return StandInReply::ok(setupOf(t.bootstrap)); });
    route("PUT", "/rst/settings", putSettings);
    route("POST", "/rst/stations", createStation, true);
    route("PUT", "/rst/stations/{id}", updateStation);
    route("PUT", "/rst/stations/{id}/routing", routeStation);
    route("DELETE", "/rst/stations/{id}", deleteStation);
    route("POST", "/rst/areas", createArea, true);
    route("PUT", "/rst/areas/{id}", updateArea);
    route("DELETE", "/rst/areas/{id}", deleteArea);
    route("PUT", "/rst/areas/{id}/layout", putLayout);
    route("GET", "/rst/qr/tokens", qrTokens);
    route("POST", "/rst/qr/tokens/{id}/pause", pauseToken);
    route("POST", "/rst/qr/tokens/{id}/rotate", rotateToken);
    route("GET", "/rst/devices", listDevices);
    route("POST", "/rst/devices/{uuid}/revoke", revokeDevice);
    route("DELETE", "/rst/devices/{uuid}", deleteDevice);
}

void routeRestaurantItemGroups(TenantStandIn &api, std::function<bool(const StandInRequest &)> isRestaurant, Json groups) {
    const QString path = kApi + QStringLiteral("/item-groups");
    // The handler already on the path is fetched before the new one is installed, so the back
    // office's routes must be in place by then. If there is none, everyone gets these groups.
    const StandInHandler others = api.handler("GET", path);
    api.route("GET", path, [others, isRestaurant, groups](const StandInRequest &request) {
        if (isRestaurant(request) || !others) return StandInReply::ok(groups);
        return others(request);
    });
}

}  // namespace kelu

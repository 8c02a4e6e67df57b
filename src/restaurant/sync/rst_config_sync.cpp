/*
 * Pulls the restaurant configuration from the server in one request and writes it to the local
 * store section by section. syncAll() runs pull() through runSyncPass; pull() judges the HTTP
 * status, and store() reshapes each section with the row builders and hands it to the repository.
 * A second request fetches reservations when onReservations is set. These coroutines may outlive
 * the object, so after an await they check a shared alive flag before they touch members again.
 * _lastStatus and _lastMessage hold what a pull reported.
 */
#include "restaurant/sync/rst_config_sync.h"

#include "core/logging/app_logger.h"
#include "core/services/storage_service.h"
#include "data/network/api_client.h"
#include "data/network/api_exception.h"
#include "restaurant/data/rst_config_repository.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/sync/rst_sync_pass.h"

#include <stdexcept>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

ApiCallOptions deviceAndCashier() {
    ApiCallOptions options;
    options.withDevice = true;
    options.withCashier = true;
    return options;
}

const Json &member(const Json &object, const char *key) { return jsonField(object, key); }

// Gives code that assigns keys something it can write to: nlohmann's operator[] with a key throws
// on a list, a text or a number.
Json objectOrEmpty(const Json &value) { return value.is_object() ? value : Json::object(); }

// An id as the store keys products: its text form, none for a missing id (such an entry is
// skipped, never stored under the text "null").
std::optional<QString> productKey(const Json &id) {
    const std::optional<std::string> text = J::stringOrNull(id);
    if (!text) return std::nullopt;
    return QString::fromStdString(*text);
}

}  // namespace

// A null logger falls back to the shared instance, so _logger can be used without a check.
RstConfigSync::RstConfigSync(ApiClient &api, StorageService &storage, RstConfigRepository &config, AppLogger *logger)
    : _api(api), _storage(storage), _config(config), _logger(logger ? logger : &AppLogger::instance()) {}

// Running coroutines hold their own shared_ptr to this flag, so they can still read it once the
// object is gone.
RstConfigSync::~RstConfigSync() { *_alive = false; }

SyncJob RstConfigSync::syncJob() {
    // The job captures this, so its holder has to drop it before the object is destroyed.
    return SyncJob{QString::fromLatin1(kSyncJobName), [this] { return syncAll(); }};
}

// Adds the store's names beside the server's: an area with sort 3 also gets sort_order 3, and its
// other fields stay. The floor is a fixed 0.0, whatever the answer holds.
Json RstConfigSync::areaRows(const Json &data) {
    Json rows = Json::array();
    for (Json area : J::mapList(member(data, "areas"))) {
        area["sort_order"] = member(area, "sort");
        area["active"] = member(area, "is_active");
        area["floor"] = 0.0;
        rows.push_back(std::move(area));
    }
    return rows;
}

// Flattens the tables nested in areas into one list and writes the area's id into each, as the
// nesting that told it is lost: area 2 with tables 10 and 11 gives two rows with area_id 2. Seats
// stay nested in their table, in a rebuilt list.
Json RstConfigSync::tableRows(const Json &data) {
    Json rows = Json::array();
    for (const Json &area : J::mapList(member(data, "areas"))) {
        for (Json table : J::mapList(member(area, "tables"))) {
            table["area_id"] = member(area, "id");
            table["active"] = member(table, "is_active");
            Json seats = Json::array();
            for (Json seat : J::mapList(member(table, "seats"))) {
                seat["active"] = member(seat, "is_active");
                seats.push_back(std::move(seat));
            }
            table["seats"] = std::move(seats);
            rows.push_back(std::move(table));
        }
    }
    return rows;
}

Json RstConfigSync::stationRows(const Json &data) {
    Json rows = Json::array();
    for (Json station : J::mapList(member(data, "stations"))) {
        station["active"] = member(station, "is_active");
        rows.push_back(std::move(station));
    }
    return rows;
}

// One row per pair, so a product routed to two stations gives two rows. The station id is passed
// on as received.
Json RstConfigSync::productRouting(const Json &data) {
    Json rows = Json::array();
    for (const Json &entry : J::mapList(member(data, "item_stations"))) {
        const std::optional<QString> product = productKey(member(entry, "item_id"));
        if (!product) continue;
        rows.push_back(Json{{"product_id", product->toStdString()}, {"station_id", member(entry, "station_id")}});
    }
    return rows;
}

// Gives the same 15 keys whatever the answer holds, since the rows go to replaceSettings as the
// whole set; a setting that did not come still has its row.
Json RstConfigSync::settingRows(const Json &data) {
    const Json settings = objectOrEmpty(member(data, "settings"));
    const auto cloud = [&settings](const char *key) { return member(settings, key); };

    Json serviceCharge = objectOrEmpty(cloud("rst.service_charge"));
    // A charge must be above 0 to keep its mode. Written as a negated comparison with 0.0 as
    // fallback, the test also turns a missing value, a negative one or NaN into mode "NONE".
    if (!(J::number(member(serviceCharge, "value"), 0.0) > 0)) serviceCharge["mode"] = "NONE";
    serviceCharge["taxable"] = true;

    const Json qr = objectOrEmpty(cloud("rst.qr"));
    // QR ordering is on only for a JSON true: null, 1 or the text "true" give false, and the type
    // test has to come first because get<bool>() throws on other types. A null accept mode becomes
    // "AUTO_OPEN_TABLES".
    const Json &enabled = member(qr, "enabled");
    const Json &acceptMode = member(qr, "accept_mode");

    const std::vector<std::pair<const char *, Json>> pairs{
        {"business_type", cloud("company.business_type")},
        {"order_types", cloud("rst.order_types")},
        {"order_type_price_lists", cloud("rst.order_type_price_lists")},
        {"service_charge", serviceCharge},
        {"service_charge_item_id", cloud("rst.service_charge_item_id")},
        {"delivery_fee_item_id", cloud("rst.delivery_fee_item_id")},
        {"counter_payment_timing", cloud("rst.counter_payment_timing")},
        {"table_after_close", cloud("rst.table_after_close")},
        {"day_start_time", cloud("rst.day_start_time")},
        {"auto_lock_seconds", cloud("rst.auto_lock_seconds")},
        {"default_station_id", cloud("rst.default_station_id")},
        {"fees", objectOrEmpty(member(data, "fees"))},
        {"qr_enabled", enabled.is_boolean() && enabled.get<bool>()},
        {"qr_accept_mode", acceptMode.is_null() ? Json("AUTO_OPEN_TABLES") : acceptMode},
        {"qr_max_order_total", member(qr, "max_order_total")},
    };
    Json rows = Json::array();
    for (const auto &[key, value] : pairs) rows.push_back(Json{{"key", key}, {"value", value}});
    return rows;
}

// Gathers the flat list of groups by product. Groups for items 7, 9, 7 give product 7 with two
// groups, then product 9 with one. `order` remembers which product came first, as the map sorts by
// key.
Json RstConfigSync::optionProducts(const Json &data) {
    std::vector<QString> order;
    std::map<QString, Json> groupsOf;
    for (Json group : J::mapList(member(data, "option_groups"))) {
        const std::optional<QString> product = productKey(member(group, "item_id"));
        if (!product) continue;
        group["required"] = member(group, "is_required");
        group["sort_order"] = member(group, "sort");
        group["active"] = member(group, "is_active");
        Json values = Json::array();
        for (Json value : J::mapList(member(group, "values"))) {
            value["sort_order"] = member(value, "sort");
            value["active"] = member(value, "is_active");
            values.push_back(std::move(value));
        }
        group["values"] = std::move(values);
        // Creates the empty list on a product's first group and finds the existing one afterwards;
        // `added` tells the two apart, so a product enters `order` once.
        auto [slot, added] = groupsOf.try_emplace(*product, Json::array());
        if (added) order.push_back(*product);
        slot->second.push_back(std::move(group));
    }
    Json products = Json::array();
    for (const QString &product : order)
        products.push_back(Json{{"product_id", product.toStdString()}, {"groups", std::move(groupsOf[product])}});
    return products;
}

std::set<QString> RstConfigSync::unavailableIds(const Json &data) {
    const Json &ids = member(data, "unavailable_item_ids");
    // Null means nothing is unavailable, but any other value that is no list throws, so a
    // malformed answer does not pass for an empty list. In store() the throw comes after the
    // options are written and before the staff.
    if (!ids.is_null() && !ids.is_array()) throw std::runtime_error("unavailable_item_ids is not a list");
    std::set<QString> out;
    if (!ids.is_array()) return out;
    for (const Json &id : ids) {
        if (const std::optional<QString> key = productKey(id)) out.insert(*key);
    }
    return out;
}

Json RstConfigSync::staffRows(const Json &data) {
    Json rows = Json::array();
    for (Json person : J::mapList(member(data, "staff"))) {
        // The user's id becomes the row's id and overwrites one the entry may have brought.
        person["id"] = member(person, "user_id");
        rows.push_back(std::move(person));
    }
    return rows;
}

QCoro::Task<SyncJobOutcome> RstConfigSync::syncAll() {
    // The flag lives in this frame as long as the pass, which may end after the object.
    if (!*_alive) co_return SyncJobOutcome::ok;
    const std::shared_ptr<bool> busy = _busy;
    QCoro::Task<SyncJobOutcome> pass = runSyncPass(*busy, _storage, [this](QString base) { return pull(std::move(base)); });
    co_return co_await std::move(pass);
}

// A stored answer gives ok, 401 and 403 give blocked, and any other status or an ApiException
// gives retry. If the object is destroyed meanwhile, the pass ends with ok and touches nothing
// more.
QCoro::Task<SyncJobOutcome> RstConfigSync::pull(QString base) {
    const std::shared_ptr<bool> alive = _alive;
    std::optional<ApiException> rest;
    try {
        const QString path = QStringLiteral("/hub/bootstrap");
        QCoro::Task<ApiResponse> asking = _api.get(base, path, deviceAndCashier());
        const ApiResponse reply = co_await asking;
        if (!*alive) co_return SyncJobOutcome::ok;
        const int status = reply.statusCode;
        if (status != 200) {
            _lastStatus = status;
            const std::optional<std::string> message = J::stringOrNull(jsonField(reply.body, "message"));
            _lastMessage = message ? QString::fromStdString(*message) : QStringLiteral("HTTP %1").arg(status);
        } else {
            _lastStatus.reset();
        }
        if (status == 401 || status == 403) co_return SyncJobOutcome::blocked;
        if (status != 200) throw ApiException(QStringLiteral("HTTP %1").arg(status), status);
        const Json data = objectOrEmpty(jsonField(reply.body, "data"));
        co_await store(data);
        if (!*alive) co_return SyncJobOutcome::ok;
        if (onReservations) co_await pullReservations(base);
        if (!*alive) co_return SyncJobOutcome::ok;
        // The old message goes only after the configuration is stored; the status was already
        // reset when the 200 arrived.
        _lastMessage.reset();
        _logger->debug(LogCategory::sync, "restaurant config pulled: hub/bootstrap");
        co_return SyncJobOutcome::ok;
    } catch (const ApiException &e) {
        rest = e;
    }
    if (!*alive) co_return SyncJobOutcome::ok;
    // The try block returns or throws, so `rest` is set here. A message already present is kept: a
    // 500 whose body says "Down" leaves "Down", not "HTTP 500".
    if (!_lastMessage) _lastMessage = rest->message();
    LogDetails details;
    details.error = rest->toString().toStdString();
    _logger->warn(LogCategory::sync, "restaurant config sync failed", details);
    co_return SyncJobOutcome::retry;
}

// Each section is a write of its own, in this order; an exception in one leaves the earlier
// sections applied and the later ones as they were until another pull. The data is taken by value
// so that it lives in this frame across the awaits.
QCoro::Task<void> RstConfigSync::store(Json data) {
    const std::shared_ptr<bool> alive = _alive;
    QCoro::Task<void> areas = _config.applyAreas(areaRows(data));
    co_await areas;
    if (!*alive) co_return;
    QCoro::Task<void> tables = _config.applyTables(tableRows(data));
    co_await tables;
    if (!*alive) co_return;
    QCoro::Task<void> stations = _config.applyStations(stationRows(data));
    co_await stations;
    if (!*alive) co_return;
    QCoro::Task<void> routing =
        _config.applyProductStations(J::mapList(jsonField(data, "group_stations")), productRouting(data));
    co_await routing;
    if (!*alive) co_return;
    QCoro::Task<void> settings = _config.replaceSettings(settingRows(data));
    co_await settings;
    if (!*alive) co_return;
    const Json products = optionProducts(data);
    std::set<QString> keep;
    // Collects the products that still have groups, so the options of the others can be cleared
    // before the new ones are applied. Groups for product 7 alone give {7}; an answer without
    // groups gives an empty set.
    for (const Json &product : products) keep.insert(QString::fromStdString(J::string(product["product_id"])));
    QCoro::Task<void> clearing = _config.clearOptionsExcept(std::move(keep));
    co_await clearing;
    if (!*alive) co_return;
    QCoro::Task<void> options = _config.applyOptionGroups(products);
    co_await options;
    if (!*alive) co_return;
    QCoro::Task<void> unavailable = _config.replaceUnavailable(unavailableIds(data));
    co_await unavailable;
    if (!*alive) co_return;
    QCoro::Task<void> staff = _config.replaceStaff(staffRows(data));
    co_await staff;
    if (!*alive) co_return;
    const Json devices = J::mapList(jsonField(data, "devices"));
    // An empty device list is not passed on, so the hook hears nothing when the answer names no
    // devices.
    if (onDevices && !devices.empty()) {
        QCoro::Task<void> storing = onDevices(devices);
        co_await storing;
    }
}

// A status other than 200 or an ApiException ends this quietly: _lastStatus and _lastMessage stay
// untouched and pull() still reports ok.
QCoro::Task<void> RstConfigSync::pullReservations(QString base) {
    const std::shared_ptr<bool> alive = _alive;
    Json list = Json::array();
    try {
        const QString path = QStringLiteral("/rst/reservations");
        QCoro::Task<ApiResponse> asking = _api.get(base, path, deviceAndCashier());
        const ApiResponse reply = co_await asking;
        if (!*alive || reply.statusCode != 200) co_return;
        for (Json reservation : J::mapList(jsonField(reply.body, "data"))) {
            // The server's "BOOKED" is handed on as "PENDING"; other statuses pass unchanged.
            if (J::string(jsonField(reservation, "status")) == "BOOKED") reservation["status"] = "PENDING";
            list.push_back(std::move(reservation));
        }
    } catch (const ApiException &) {
        co_return;  // the configuration stands; the reservations come with the next pull
    }
    if (!*alive) co_return;
    // An empty list is handed on too, unlike the devices, so the receiver learns that there are no
    // reservations.
    QCoro::Task<void> storing = onReservations(std::move(list));
    co_await storing;
}

}  // namespace kelu

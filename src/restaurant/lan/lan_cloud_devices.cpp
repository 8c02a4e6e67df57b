/*
 * Imports the cloud's device records in two passes. The first checks each record, puts its key
 * into the secure store and collects a row with the resulting fingerprint; the second writes the
 * collected rows in one transaction. Keys go first, so if storing one throws, no row of this call
 * has been written.
 */
#include "restaurant/lan/lan_cloud_devices.h"

#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/db/tables/restaurant/lan_pairing_key.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/lan/lan_crypto.h"

#include <QRegularExpression>

#include <stdexcept>
#include <vector>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// Returns a reference, so a missing key or a non-object has to yield a static null rather than a
// temporary that would dangle in the caller.
const Json &field(const Json &object, const char *key) {
    static const Json none;
    if (!object.is_object()) return none;
    const auto it = object.find(key);
    return it == object.end() ? none : *it;
}

db::SqlValue textOrNull(const std::optional<std::string> &text) {
    return text ? db::SqlValue(QString::fromStdString(*text)) : db::SqlValue(std::monostate{});
}

// What the upsert needs from one record. The key itself is not kept here, just its fingerprint.
struct CloudDevice {
    QString uuid;
    QString name;
    std::optional<std::string> platform;
    QString role;
    std::optional<std::int64_t> station;
    QString fingerprint;
};

}  // namespace

QCoro::Task<int> storeCloudDevices(AppDatabase &db, SecureStore &secrets, Json devices) {
    // 64 hex digits decode to exactly the 32 bytes of a key.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{64}$"));
    std::vector<CloudDevice> rows;
    for (const Json &device : devices) {
        const QString uuid = QString::fromStdString(J::string(field(device, "device_uuid")));
        const QString keyHex = QString::fromStdString(J::string(field(device, "lan_secret_hash")));
        if (!hex.match(keyHex).hasMatch()) continue;
        // Called just for its check of the uuid: a name it refuses skips this one record instead
        // of ending the whole import.
        try {
            (void)db::lanPairingKeyStoreKey(uuid);
        } catch (const std::invalid_argument &) {
            continue;
        }
        const QByteArray key = LanCrypto::unhex(keyHex);
        CloudDevice row;
        row.uuid = uuid;
        row.name = QString::fromStdString(J::string(field(device, "name")));
        row.platform = J::stringOrNull(field(device, "platform"));
        row.role = QString::fromStdString(J::stringOrNull(field(device, "device_role")).value_or("waiter"));
        row.station = J::intOrNull(field(device, "station_id"));
        row.fingerprint = co_await db::storeLanPairingKey(secrets, uuid, key);
        rows.push_back(std::move(row));
    }
    if (rows.empty()) co_return 0;
    // Takes a copy of the rows, which leaves the originals for the count returned below.
    auto write = [rows](DbConnection &c) {
        c.transaction([&] {
            for (const CloudDevice &row : rows) {
                // 'CLOUD' applies to new rows alone, because the update list leaves paired_via
                // out. If a uuid comes twice, the second insert turns into an update and the later
                // values stand.
                c.execute(QStringLiteral(
                              "INSERT INTO rst_devices (device_uuid, name, platform, device_role, station_id, "
                              "lan_secret_hash, paired_via) VALUES (?, ?, ?, ?, ?, ?, 'CLOUD') "
                              "ON CONFLICT(device_uuid) DO UPDATE SET name = excluded.name, "
                              "platform = excluded.platform, device_role = excluded.device_role, "
                              "station_id = excluded.station_id, lan_secret_hash = excluded.lan_secret_hash"),
                          {row.uuid, row.name, textOrNull(row.platform), row.role,
                           row.station ? db::SqlValue(*row.station) : db::SqlValue(std::monostate{}), row.fingerprint});
            }
            return 0;
        });
    };
    co_await db.run(write);
    co_return int(rows.size());
}

}  // namespace kelu

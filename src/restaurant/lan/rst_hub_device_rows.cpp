/*
 * Reads and updates the hub's rows of paired devices, one SQL statement per function, and reads
 * the newest event number. Pairing writes a token hash here, find gives it back for the check at
 * sign-in, and revoke clears it again. The functions keep no state of their own; the caller brings
 * the connection and decides on the transaction.
 */
#include "restaurant/lan/rst_hub_device_rows.h"

#include "data/db/db_connection.h"

namespace kelu {

namespace LanDeviceRows {

namespace {

// Binds a missing optional as SQL NULL, so that find later reads it back as absent and not as an
// empty text or 0.
db::SqlValue orNull(const std::optional<QString> &value) {
    return value ? db::SqlValue(*value) : db::SqlValue(std::monostate{});
}
db::SqlValue orNull(const std::optional<std::int64_t> &value) {
    return value ? db::SqlValue(*value) : db::SqlValue(std::monostate{});
}

} // namespace

// None when no row has this id. device_uuid is unique (the upsert below relies on it), so the
// callback runs at most once.
std::optional<LanDeviceRow> find(DbConnection &c, const QString &deviceUuid) {
    std::optional<LanDeviceRow> row;
    c.query(QStringLiteral("SELECT device_uuid, device_role, station_id, lan_secret_hash, local_token_hash, "
                           "revoked_at FROM rst_devices WHERE device_uuid = ?"),
            {deviceUuid}, [&](DbStatement &s) {
                LanDeviceRow r;
                r.deviceUuid = s.text(0);
                r.deviceRole = s.isNull(1) ? QStringLiteral("waiter") : s.text(1);
                if (!s.isNull(2)) r.stationId = s.int64(2);
                // An empty hash counts as absent, as NULL does, so callers need to test only the
                // optional before they compare.
                if (!s.isNull(3) && !s.text(3).isEmpty()) r.lanSecretHash = s.text(3);
                if (!s.isNull(4) && !s.text(4).isEmpty()) r.localTokenHash = s.text(4);
                r.revoked = !s.isNull(5);
                row = r;
            });
    return row;
}

void upsertPairedByCode(DbConnection &c, const LanPairRequest &request, const QString &tokenHash) {
    // The values after "excluded." are those of the refused insert. Columns not named in the
    // update, such as last_seen_at, keep what they had.
    c.execute(QStringLiteral(
                  "INSERT INTO rst_devices (device_uuid, name, platform, device_role, station_id, local_token_hash, "
                  "paired_via, revoked_at) VALUES (?, ?, ?, ?, ?, ?, 'CODE', NULL) "
                  "ON CONFLICT(device_uuid) DO UPDATE SET name = excluded.name, platform = excluded.platform, "
                  "device_role = excluded.device_role, station_id = excluded.station_id, "
                  "local_token_hash = excluded.local_token_hash, paired_via = 'CODE', revoked_at = NULL"),
              {request.deviceUuid, request.name, orNull(request.platform), request.deviceRole,
               orNull(request.stationId), tokenHash});
    c.markChanged("rst_devices");
}

// Updates only: for an unknown device nothing is written. revoked_at stays as it is, unlike when
// pairing by code.
void setCloudToken(DbConnection &c, const QString &deviceUuid, const QString &tokenHash) {
    c.execute(QStringLiteral("UPDATE rst_devices SET local_token_hash = ?, paired_via = 'CLOUD' WHERE device_uuid = ?"),
              {tokenHash, deviceUuid});
}

void markSeen(DbConnection &c, const QString &deviceUuid, std::int64_t atSeconds) {
    c.execute(QStringLiteral("UPDATE rst_devices SET last_seen_at = ? WHERE device_uuid = ?"), {atSeconds, deviceUuid});
}

// Stores seq as given, even when it is lower than the one already there.
void setAcked(DbConnection &c, const QString &deviceUuid, std::int64_t seq) {
    c.execute(QStringLiteral("UPDATE rst_devices SET last_seq_acked = ? WHERE device_uuid = ?"), {seq, deviceUuid});
}

// With the hash gone the old token can't match any more, even if revoked_at is cleared later by a
// new pairing.
void revoke(DbConnection &c, const QString &deviceUuid, std::int64_t atSeconds) {
    c.execute(QStringLiteral("UPDATE rst_devices SET revoked_at = ?, local_token_hash = NULL WHERE device_uuid = ?"),
              {atSeconds, deviceUuid});
}

std::int64_t currentSeq(DbConnection &c) {
    const db::SqlValue value = c.queryValue(QStringLiteral("SELECT MAX(seq) FROM rst_events"));
    // MAX over an empty table is NULL, which holds no integer and falls through to 0.
    if (const auto *n = std::get_if<std::int64_t>(&value)) return *n;
    return 0;
}

} // namespace LanDeviceRows

}  // namespace kelu

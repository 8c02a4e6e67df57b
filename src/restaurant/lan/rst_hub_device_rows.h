// The hub's storage steps on its paired devices ("rst_devices") and its event log's newest seq,
// synchronous over the connection (run as jobs by RstHubServer).
#pragma once

#include "restaurant/lan/lan_pairing.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kelu {

class DbConnection;

struct LanDeviceRow {
    QString deviceUuid;
    QString deviceRole;
    std::optional<std::int64_t> stationId;
    std::optional<QString> lanSecretHash;
    std::optional<QString> localTokenHash;
    bool revoked = false;
};

namespace LanDeviceRows {

std::optional<LanDeviceRow> find(DbConnection &c, const QString &deviceUuid);
// Inserts the device or updates it: name, platform, role, station and token hash from the
// request, paired by "CODE", revocation cleared; its cloud key, last seen and last ack stay.
void upsertPairedByCode(DbConnection &c, const LanPairRequest &request, const QString &tokenHash);
void setCloudToken(DbConnection &c, const QString &deviceUuid, const QString &tokenHash);
void markSeen(DbConnection &c, const QString &deviceUuid, std::int64_t atSeconds);
void setAcked(DbConnection &c, const QString &deviceUuid, std::int64_t seq);
// Revoked at that moment, its token hash cleared.
void revoke(DbConnection &c, const QString &deviceUuid, std::int64_t atSeconds);
// The largest seq of "rst_events", 0 when empty.
std::int64_t currentSeq(DbConnection &c);

} // namespace LanDeviceRows

}  // namespace kelu

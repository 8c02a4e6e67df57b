// Who and what may act on the restaurant hub: the staff with their role, PIN record and
// permissions ("rst_staff"), and the LAN devices paired with this hub ("rst_devices"). Neither
// table travels in the configuration copy to linked devices.
//
// No column holds a PIN, a token, a secret or anything that can stand in for one:
//   pin_hash          the salted PBKDF2 record of the PIN ("pbkdf2-sha256$iterations$salt$hash")
//   local_token_hash  lower-case hex SHA-256 of the device token the hub issued at pairing; the
//                     token itself must be shown to authenticate
//   lan_secret_hash   only a fingerprint of the device's cloud pairing key (see
//                     lan_pairing_key.h): the key is the HMAC key of pairing by proof, so it is
//                     kept in the secure store, never in this file
#pragma once

#include "data/db/table_declaration.h"

#define KELU_RST_STAFF_COLUMNS(C)                                                    \
    C(userId,          "user_id",          Integer, NotNull, nullptr,     Plain)     \
    C(name,            "name",             Text,    NotNull, "''",        Plain)     \
    C(posRole,         "pos_role",         Text,    NotNull, "'CASHIER'", Plain)     \
    C(pinHash,         "pin_hash",         Text,    Null,    nullptr,     Plain)     \
    C(permissionsJson, "permissions_json", Text,    NotNull, "'{}'",      Plain)     \
    C(active,          "active",           Bool,    NotNull, "1",         Plain)

namespace kelu {

KELU_DB_TABLE(RstStaff, RstStaffMember, "rst_staff", KELU_RST_STAFF_COLUMNS, "user_id")

#define KELU_RST_DEVICES_COLUMNS(C)                                                   \
    C(deviceUuid,     "device_uuid",      Text,     Required, nullptr,   Plain)       \
    C(name,           "name",             Text,     NotNull,  "''",      Plain)       \
    C(platform,       "platform",         Text,     Null,     nullptr,   Plain)       \
    C(deviceRole,     "device_role",      Text,     NotNull,  "'pos'",   Plain)       \
    C(stationId,      "station_id",       Integer,  Null,     nullptr,   Plain)       \
    C(lanSecretHash,  "lan_secret_hash",  Text,     Null,     nullptr,   Plain)       \
    C(localTokenHash, "local_token_hash", Text,     Null,     nullptr,   Plain)       \
    C(pairedVia,      "paired_via",       Text,     NotNull,  "'CLOUD'", Plain)       \
    C(revokedAt,      "revoked_at",       DateTime, Null,     nullptr,   Plain)       \
    C(lastSeenAt,     "last_seen_at",     DateTime, Null,     nullptr,   Plain)       \
    C(lastSeqAcked,   "last_seq_acked",   Integer,  NotNull,  "0",       Plain)

KELU_DB_TABLE(RstDevices, RstDevice, "rst_devices", KELU_RST_DEVICES_COLUMNS, "device_uuid")

}  // namespace kelu

// The cloud's records of the LAN devices it enrolled, as the hub's configuration pull brings
// them ("devices" of "/hub/bootstrap"): each with its uuid, name, platform, role, station and
// "lan_secret_hash", the hex SHA-256 of the LAN secret the cloud issued to it, which is the key of
// its pairing by proof. The key goes into the secure store and the device's row gets only its
// fingerprint (lan_pairing_key.h); a row that exists keeps its token, pairing way, revocation,
// last sighting and acknowledged seq. A record without a uuid the secure store may name, or
// without a key of 32 bytes, is left out.
#pragma once

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

namespace kelu {

class AppDatabase;
class SecureStore;

// The number of devices written.
QCoro::Task<int> storeCloudDevices(AppDatabase &db, SecureStore &secrets, nlohmann::ordered_json devices);

}  // namespace kelu

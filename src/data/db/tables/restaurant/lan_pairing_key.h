// Where the pairing key of a LAN device lives. A device registered in the cloud pairs with the
// hub by proof: an HMAC over the hub's challenge, keyed with the 32-byte SHA-256 of the LAN
// secret the cloud issued to it. Whoever holds that key can pair as the device, so the key is
// kept in the secure store, under lanPairingKeyStoreKey(device uuid), and never in the
// database file. The row's "lan_secret_hash" holds only lanPairingKeyFingerprint(key): it
// tells that a key is on file and that the stored key belongs to the row, and it cannot stand
// in for the key (it is a one-way hash of it, under a label of its own).
#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace kelu {

class SecureStore;

namespace db {

// "rst.lan_pairing_key." followed by the device uuid. A uuid that is empty, longer than 64
// characters or holds anything but letters, digits, "-" and "_" throws std::invalid_argument:
// it comes from the network and must not shape the secure store's names.
QString lanPairingKeyStoreKey(const QString &deviceUuid);

// Lower-case hex SHA-256 of a fixed label followed by the key's bytes: the value of
// "rst_devices.lan_secret_hash".
QString lanPairingKeyFingerprint(const QByteArray &key);

// Whether `key` is the key of that fingerprint; compares in time independent of the contents.
bool lanPairingKeyMatches(const QByteArray &key, const QString &fingerprint);

// Keeps the device's key in the secure store (as hex) and returns the fingerprint to write into
// its row. A key that is not 32 bytes throws std::invalid_argument; the store's failures
// (SecureStoreError) pass through and nothing is to be written then.
QCoro::Task<QString> storeLanPairingKey(SecureStore &store, QString deviceUuid, QByteArray key);

// The device's key from the secure store, when one is there and matches the row's fingerprint;
// none otherwise (no key, a damaged entry, or a key of an earlier pairing).
QCoro::Task<std::optional<QByteArray>> loadLanPairingKey(SecureStore &store, QString deviceUuid, QString fingerprint);

// Forgets the device's key (on revocation). Removing a missing key is no error.
QCoro::Task<void> forgetLanPairingKey(SecureStore &store, QString deviceUuid);

} // namespace db

}  // namespace kelu

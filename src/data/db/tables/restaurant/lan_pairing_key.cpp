/*
 * Turns a device uuid into a checked secure-store name and moves the device's key in and out of
 * that entry as hex. Storing yields the fingerprint for the device's row, and loading hands the
 * key back only if it still matches that fingerprint, so entry and row must be updated together.
 * Storing, loading and forgetting build the name with the same function and so reach the same
 * entry.
 */
#include "data/db/tables/restaurant/lan_pairing_key.h"

#include "core/services/secure_store.h"

#include <QCryptographicHash>

#include <stdexcept>

namespace kelu {

namespace db {

namespace {

constexpr qsizetype kKeyBytes = 32;
constexpr qsizetype kMaxUuidLength = 64;

// Compares ASCII ranges because QChar::isLetter would also accept letters of other scripts.
bool isNameCharacter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('_');
}

void requireKey(const QByteArray &key) {
    if (key.size() != kKeyBytes) throw std::invalid_argument("a LAN pairing key has 32 bytes");
}

} // namespace

QString lanPairingKeyStoreKey(const QString &deviceUuid) {
    if (deviceUuid.isEmpty() || deviceUuid.size() > kMaxUuidLength)
        throw std::invalid_argument("a device uuid must have 1 to 64 characters");
    for (QChar c : deviceUuid)
        if (!isNameCharacter(c))
            throw std::invalid_argument("a device uuid may hold only letters, digits, '-' and '_'");
    return QStringLiteral("rst.lan_pairing_key.") + deviceUuid;
}

QString lanPairingKeyFingerprint(const QByteArray &key) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Part of the hashed data: changing this text would make every fingerprint already saved stop
    // matching its key.
    hash.addData(QByteArrayView("kelu lan pairing key fingerprint\n"));
    hash.addData(key);
    return QString::fromLatin1(hash.result().toHex());
}

bool lanPairingKeyMatches(const QByteArray &key, const QString &fingerprint) {
    const QByteArray expected = lanPairingKeyFingerprint(key).toLatin1();
    // Upper-case hex or surrounding spaces in the saved fingerprint do not prevent a match.
    const QByteArray given = fingerprint.trimmed().toLower().toLatin1();
    if (given.size() != expected.size()) return false;
    // Collects the differences of all characters instead of stopping at the first: 'a' against 'b'
    // sets 0x03, and later equal characters cannot clear it.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < expected.size(); ++i) difference |= static_cast<unsigned char>(expected[i] ^ given[i]);
    return difference == 0;
}

// The uuid and key are taken by value because the coroutine may be suspended after the caller's
// originals are gone; the store is a reference and must outlive the task.
QCoro::Task<QString> storeLanPairingKey(SecureStore &store, QString deviceUuid, QByteArray key) {
    requireKey(key);
    const QString name = lanPairingKeyStoreKey(deviceUuid);
    const QString hex = QString::fromLatin1(key.toHex());
    co_await store.write(name, hex);
    const QString fingerprint = lanPairingKeyFingerprint(key);
    co_return fingerprint;
}

QCoro::Task<std::optional<QByteArray>> loadLanPairingKey(SecureStore &store, QString deviceUuid, QString fingerprint) {
    const QString name = lanPairingKeyStoreKey(deviceUuid);
    const std::optional<QString> stored = co_await store.read(name);
    std::optional<QByteArray> key;
    if (stored) {
        const QByteArray hex = stored->trimmed().toLatin1();
        const QByteArray bytes = QByteArray::fromHex(hex);
        // fromHex skips what is not a digit: a damaged entry shows in the round trip.
        if (bytes.size() == kKeyBytes && bytes.toHex() == hex.toLower() && lanPairingKeyMatches(bytes, fingerprint))
            key = bytes;
    }
    co_return key;
}

QCoro::Task<void> forgetLanPairingKey(SecureStore &store, QString deviceUuid) {
    const QString name = lanPairingKeyStoreKey(deviceUuid);
    co_await store.remove(name);
}

} // namespace db

}  // namespace kelu

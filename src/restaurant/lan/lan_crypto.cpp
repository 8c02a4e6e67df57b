/*
 * Derives pairing keys and computes the two pairing proofs, each a hex HMAC-SHA256 over fields
 * joined with '|'; hub and device must join the same fields in the same order, or their proofs
 * differ.
 */
#include "restaurant/lan/lan_crypto.h"

namespace kelu {

namespace LanCrypto {
namespace {

const char kHubProofLabel[] = "hub";

} // namespace

QString newLocalToken() { return hex(randomBytes(32)); }

// The hub's id and nonce form the salt, so one code yields different keys at another hub or under
// a new nonce.
QByteArray codeKey(const QString &pairingCode, const QString &hubPosId, const QString &hubNonce) {
    return pbkdf2(pairingCode.toUtf8(), (hubPosId + QLatin1Char('|') + hubNonce).toUtf8(), 10000);
}

QByteArray cloudKeyFromSecret(const QString &lanSecret) { return sha256(lanSecret.toUtf8()); }

QString deviceProof(const QByteArray &pairingKey, const QString &deviceUuid, const QString &deviceNonce,
                    const QString &hubNonce, const QString &hubPosId, const QString &certFingerprint) {
    const QString message = hubNonce + QLatin1Char('|') + deviceNonce + QLatin1Char('|') + deviceUuid +
                            QLatin1Char('|') + hubPosId + QLatin1Char('|') + certFingerprint;
    return hex(hmacSha256(pairingKey, message.toUtf8()));
}

// The nonces stand in the reverse order of deviceProof and a fixed label is added, so neither
// proof can serve as the other.
QString hubProof(const QByteArray &pairingKey, const QString &deviceNonce, const QString &hubNonce,
                 const QString &certFingerprint) {
    const QString message = deviceNonce + QLatin1Char('|') + hubNonce + QLatin1Char('|') +
                            QLatin1String(kHubProofLabel) + QLatin1Char('|') + certFingerprint;
    return hex(hmacSha256(pairingKey, message.toUtf8()));
}

} // namespace LanCrypto

}  // namespace kelu

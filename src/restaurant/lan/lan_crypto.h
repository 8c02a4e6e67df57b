// The hashing and random functions that the hub, the LAN link and the manager approval compute
// alike: SHA-256, HMAC-SHA256, PBKDF2, hex, nonces and tokens, the staff PIN proof and the
// pairing keys and proofs.
//
// Staff PIN record ("rst_staff.pin_hash"): "pbkdf2-sha256$<iterations>$<salt b64>$<check b64>",
// the check being SHA-256 of the 32-byte PBKDF2-HMAC-SHA256 key K of the PIN. The hub never
// sees the PIN or K at rest. A device proves the PIN for one challenge the hub handed out:
//   proof = base64( K xor HMAC-SHA256(check, "pin|" + challenge) )
// The hub recovers K from it and compares SHA-256(K) with the check value. The stored record
// alone cannot make a proof (it lacks K), and a proof seen once is worthless for any other
// challenge.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kelu {

namespace LanCrypto {

QString sha256Hex(const QString &text);
QByteArray sha256(const QByteArray &bytes);
QByteArray hmacSha256(const QByteArray &key, const QByteArray &message);
QString hex(const QByteArray &bytes);
// Pairs of hex digits from the start; a last single digit is ignored. A pair that is not hex
// throws std::invalid_argument.
QByteArray unhex(const QString &text);
QByteArray randomBytes(int count);
// 16 random bytes in URL-safe base64 with its padding (24 characters).
QString nonce();
// 32 random bytes as 64 lower-case hex digits.
QString newLocalToken();
QByteArray pbkdf2(const QByteArray &password, const QByteArray &salt, int iterations);

struct PinRecord {
    QByteArray check;
    int iterations = 0;
    QByteArray salt;
};
std::optional<PinRecord> parsePinHash(const std::optional<QString> &stored);

// The device's side: the PIN's key for this record's salt and iterations, bound to the challenge.
QString pinProof(const QString &pin, const QByteArray &salt, int iterations, const QString &challenge);
// The hub's side: whether the proof was made from the record's PIN for this challenge.
bool verifyPinProof(const QString &proof, const std::optional<QString> &stored, const QString &challenge);

QByteArray codeKey(const QString &pairingCode, const QString &hubPosId, const QString &hubNonce);
QByteArray cloudKeyFromSecret(const QString &lanSecret);
// The key of a pairing by code is not codeKey itself but the key LanPake exchanges with it.
// Both pairing proofs cover the fingerprint of the hub's TLS certificate as each side sees it
// (the hub its own, the device the one it was shown): a relay that terminates TLS with a
// certificate of its own cannot pass a proof on.
QString deviceProof(const QByteArray &pairingKey, const QString &deviceUuid, const QString &deviceNonce,
                    const QString &hubNonce, const QString &hubPosId, const QString &certFingerprint);
QString hubProof(const QByteArray &pairingKey, const QString &deviceNonce, const QString &hubNonce,
                 const QString &certFingerprint);

// Compares two byte strings in time that depends only on their lengths.
bool constantTimeEquals(const QByteArray &a, const QByteArray &b);

} // namespace LanCrypto

}  // namespace kelu

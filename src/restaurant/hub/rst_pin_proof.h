// The staff PIN record and its proof, made by a device and checked by the hub.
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

namespace RstPinProof {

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

} // namespace RstPinProof

}  // namespace kelu

/*
 * Builds and checks PIN proofs. Both sides derive the same mask from the check value and the
 * challenge; the device XORs it onto the PIN's key, and the hub XORs it off again and hashes the
 * result.
 */
#include "restaurant/hub/rst_pin_proof.h"

#include "restaurant/hub/rst_crypto.h"

#include <QStringList>

namespace kelu {

namespace RstPinProof {
namespace {

using RstCrypto::constantTimeEquals;
using RstCrypto::hmacSha256;
using RstCrypto::pbkdf2;
using RstCrypto::sha256;

QByteArray pinMask(const QByteArray &check, const QString &challenge) {
    return hmacSha256(check, QByteArrayLiteral("pin|") + challenge.toUtf8());
}

// The result is as long as a; b repeats if shorter and must not be empty.
QByteArray xorBytes(const QByteArray &a, const QByteArray &b) {
    QByteArray out(a.size(), '\0');
    for (int i = 0; i < a.size(); ++i) out[i] = char(a[i] ^ b[i % b.size()]);
    return out;
}

// Empty text is refused separately, because it decodes without an error.
std::optional<QByteArray> strictBase64(const QString &text) {
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || text.isEmpty()) return std::nullopt;
    return *decoded;
}

} // namespace

// A missing record becomes an empty string, which splits into one part and fails the count.
std::optional<PinRecord> parsePinHash(const std::optional<QString> &stored) {
    const QStringList parts = stored.value_or(QString()).split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256")) return std::nullopt;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations <= 0) return std::nullopt;
    auto salt = strictBase64(parts[2]);
    auto check = strictBase64(parts[3]);
    if (!salt || !check) return std::nullopt;
    return PinRecord{*check, iterations, *salt};
}

QString pinProof(const QString &pin, const QByteArray &salt, int iterations, const QString &challenge) {
    const QByteArray key = pbkdf2(pin.toUtf8(), salt, iterations);
    return QString::fromLatin1(xorBytes(key, pinMask(sha256(key), challenge)).toBase64());
}

bool verifyPinProof(const QString &proof, const std::optional<QString> &stored, const QString &challenge) {
    const auto record = parsePinHash(stored);
    if (!record) return false;
    const auto bytes = strictBase64(proof);
    // Both lengths must match the 32-byte HMAC mask, so that no mask byte is repeated or left out.
    if (!bytes || bytes->size() != 32 || record->check.size() != 32) return false;
    // The same mask applied twice cancels out, leaving the key.
    const QByteArray key = xorBytes(*bytes, pinMask(record->check, challenge));
    return constantTimeEquals(sha256(key), record->check);
}

} // namespace RstPinProof

}  // namespace kelu

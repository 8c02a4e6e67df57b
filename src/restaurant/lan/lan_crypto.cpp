#include "restaurant/lan/lan_crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <QStringList>

#include <stdexcept>

namespace kelu {

namespace LanCrypto {
namespace {

const char kHubProofLabel[] = "hub";

QByteArray pinMask(const QByteArray &check, const QString &challenge) {
    return hmacSha256(check, QByteArrayLiteral("pin|") + challenge.toUtf8());
}

QByteArray xorBytes(const QByteArray &a, const QByteArray &b) {
    QByteArray out(a.size(), '\0');
    for (int i = 0; i < a.size(); ++i) out[i] = char(a[i] ^ b[i % b.size()]);
    return out;
}

std::optional<QByteArray> strictBase64(const QString &text) {
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || text.isEmpty()) return std::nullopt;
    return *decoded;
}

} // namespace

QByteArray sha256(const QByteArray &bytes) {
    QByteArray out(SHA256_DIGEST_LENGTH, '\0');
    SHA256(reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size()),
           reinterpret_cast<unsigned char *>(out.data()));
    return out;
}

QString sha256Hex(const QString &text) { return hex(sha256(text.toUtf8())); }

QByteArray hmacSha256(const QByteArray &key, const QByteArray &message) {
    QByteArray out(32, '\0');
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.constData(), key.size(), reinterpret_cast<const unsigned char *>(message.constData()),
         size_t(message.size()), reinterpret_cast<unsigned char *>(out.data()), &length);
    out.resize(int(length));
    return out;
}

QString hex(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex()); }

QByteArray unhex(const QString &text) {
    QByteArray out;
    for (int i = 0; i + 1 < text.size(); i += 2) {
        bool ok = false;
        const int value = text.mid(i, 2).toInt(&ok, 16);
        if (!ok || !text[i].isLetterOrNumber() || !text[i + 1].isLetterOrNumber())
            throw std::invalid_argument("not a hexadecimal pair");
        out.append(char(value));
    }
    return out;
}

QByteArray randomBytes(int count) {
    QByteArray out(count, '\0');
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char *>(out.data()), count) != 1)
        throw std::runtime_error("no secure random bytes available");
    return out;
}

QString nonce() {
    return QString::fromLatin1(randomBytes(16).toBase64(QByteArray::Base64UrlEncoding));
}

QString newLocalToken() { return hex(randomBytes(32)); }

QByteArray pbkdf2(const QByteArray &password, const QByteArray &salt, int iterations) {
    QByteArray out(32, '\0');
    if (PKCS5_PBKDF2_HMAC(password.constData(), password.size(),
                          reinterpret_cast<const unsigned char *>(salt.constData()), salt.size(), iterations,
                          EVP_sha256(), 32, reinterpret_cast<unsigned char *>(out.data())) != 1)
        throw std::runtime_error("key derivation failed");
    return out;
}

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
    if (!bytes || bytes->size() != 32 || record->check.size() != 32) return false;
    const QByteArray key = xorBytes(*bytes, pinMask(record->check, challenge));
    return constantTimeEquals(sha256(key), record->check);
}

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

QString hubProof(const QByteArray &pairingKey, const QString &deviceNonce, const QString &hubNonce,
                 const QString &certFingerprint) {
    const QString message = deviceNonce + QLatin1Char('|') + hubNonce + QLatin1Char('|') +
                            QLatin1String(kHubProofLabel) + QLatin1Char('|') + certFingerprint;
    return hex(hmacSha256(pairingKey, message.toUtf8()));
}

bool constantTimeEquals(const QByteArray &a, const QByteArray &b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace LanCrypto

}  // namespace kelu

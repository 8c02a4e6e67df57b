/*
 * Wraps OpenSSL's digest, keyed hash, key derivation and random generator so that callers deal in
 * QByteArray and QString. The functions keep no state between calls except randomUuid, which holds
 * a block of random bytes for each thread. nonce draws on randomBytes, and sha256Hex chains sha256
 * and hex. A failure of the random generator or of the key derivation is thrown as
 * std::runtime_error, so no caller takes the zero-filled buffer for a result.
 */
#include "restaurant/hub/rst_crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <QUuid>

#include <array>
#include <cstring>
#include <stdexcept>

namespace kelu {

namespace RstCrypto {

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
    // The bound keeps text[i + 1] in range: "4f2" gives the one byte 0x4f, and an empty text gives
    // no bytes.
    for (int i = 0; i + 1 < text.size(); i += 2) {
        bool ok = false;
        const int value = text.mid(i, 2).toInt(&ok, 16);
        // toInt alone would also take a sign, so "+f" would pass as 15; the letter-or-number test
        // turns such pairs away.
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

QString randomUuid() {
    constexpr std::size_t kBlock = 1024;
    thread_local std::array<unsigned char, kBlock> block{};
    // Starting at the end of the block makes a thread's first call fill it. One fill serves 1024 /
    // 16 = 64 UUIDs; the next call finds 1024 + 16 > 1024 and draws again.
    thread_local std::size_t used = kBlock;
    if (used + 16 > kBlock) {
        if (RAND_bytes(block.data(), int(kBlock)) != 1) throw std::runtime_error("no secure random bytes available");
        // Set after the draw has succeeded: when it throws, used stays where it was and the next
        // call tries again.
        used = 0;
    }
    std::array<unsigned char, 16> bytes;
    std::memcpy(bytes.data(), block.data() + used, bytes.size());
    std::memset(block.data() + used, 0, bytes.size()); // a UUID given out is not kept
    used += bytes.size();
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80); // the RFC 4122 variant
    return QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())))
        .toString(QUuid::WithoutBraces);
}

QByteArray pbkdf2(const QByteArray &password, const QByteArray &salt, int iterations) {
    QByteArray out(32, '\0');
    if (PKCS5_PBKDF2_HMAC(password.constData(), password.size(),
                          reinterpret_cast<const unsigned char *>(salt.constData()), salt.size(), iterations,
                          EVP_sha256(), 32, reinterpret_cast<unsigned char *>(out.data())) != 1)
        throw std::runtime_error("key derivation failed");
    return out;
}

bool constantTimeEquals(const QByteArray &a, const QByteArray &b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // Differences are gathered with OR and the loop runs to the end, so the time taken does not
    // tell where the first mismatch lies.
    for (int i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace RstCrypto

}  // namespace kelu

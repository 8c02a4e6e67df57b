// The hashing and random functions that the hub, the LAN link and the manager approval compute
// alike: SHA-256, HMAC-SHA256, PBKDF2, hex, random bytes and nonces, and a comparison in constant
// time. The LAN's own keys and proofs are in restaurant/lan/lan_crypto.h.
#pragma once

#include <QByteArray>
#include <QString>

namespace kelu {

namespace RstCrypto {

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
// A random (version 4) UUID in its text form without braces. Its bytes come from the secure
// generator a block of many at a time, each thread drawing on a block of its own: one draw of
// the generator costs as much as the bytes of dozens of UUIDs.
QString randomUuid();
QByteArray pbkdf2(const QByteArray &password, const QByteArray &salt, int iterations);
// Compares two byte strings in time that depends only on their lengths.
bool constantTimeEquals(const QByteArray &a, const QByteArray &b);

} // namespace RstCrypto

}  // namespace kelu

// LanPake: the key exchange of a pairing by code, a balanced password-authenticated exchange on
// the curve P-256 in the SPAKE2 form. The device sends x·G + w·M, the hub y·G + w·N (w the
// pairing key of the code, M and N fixed points of unknown discrete logarithm, derived here by
// hashing); both reach the same point only when they used the same code. Whatever a peer in the
// middle sees or relays lets it test one guessed code per run, online, never a search offline:
// the proofs of both sides are keyed with the exchanged key, not with the code.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kelu {

namespace LanPake {

enum class Side { device, hub };

struct Start {
    QByteArray secret; // the side's random scalar, 32 bytes; never leaves it
    QByteArray share;  // the point to send, compressed (33 bytes)
};

// The side's first step for the pairing key `password` (any bytes; reduced to a scalar).
Start start(Side side, const QByteArray &password);

// The key both sides share: SHA-256 over `context`, both shares, the common point and the
// password. None when the peer's share is not a point of the curve or gives no common point.
std::optional<QByteArray> finish(Side side, const Start &own, const QByteArray &peerShare, const QByteArray &password,
                                 const QByteArray &context);

// What both sides bind the key to: the hub's id, the device, and both nonces of this run.
QByteArray context(const QString &hubPosId, const QString &deviceUuid, const QString &hubNonce,
                   const QString &deviceNonce);

// A share as sent (66 hex digits), read back; none for anything else.
std::optional<QByteArray> shareFromHex(const QString &text);

} // namespace LanPake

}  // namespace kelu

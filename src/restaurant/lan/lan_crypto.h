// The LAN's keys and proofs: the local token of a paired device, the key of a pairing by code or
// by the cloud's secret, and the two pairing proofs. The hashing and random functions under them
// and the staff PIN proof are the hub's (restaurant/hub/rst_crypto.h, rst_pin_proof.h); they are
// named here too, so the LAN code reads every one of them as LanCrypto.
#pragma once

#include "restaurant/hub/rst_crypto.h"
#include "restaurant/hub/rst_pin_proof.h"

#include <QByteArray>
#include <QString>

namespace kelu {

namespace LanCrypto {

using RstCrypto::constantTimeEquals;
using RstCrypto::hex;
using RstCrypto::hmacSha256;
using RstCrypto::nonce;
using RstCrypto::pbkdf2;
using RstCrypto::randomBytes;
using RstCrypto::sha256;
using RstCrypto::sha256Hex;
using RstCrypto::unhex;
using RstPinProof::parsePinHash;
using RstPinProof::PinRecord;
using RstPinProof::pinProof;
using RstPinProof::verifyPinProof;

// 32 random bytes as 64 lower-case hex digits.
QString newLocalToken();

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

} // namespace LanCrypto

}  // namespace kelu

/*
 * Computes the two steps of the pairing key exchange with OpenSSL's big numbers and curve points.
 * start() draws a random scalar and blinds its public point with the password; finish() takes the
 * other side's blinding off, multiplies by the own scalar and hashes the result with what both
 * sides know. Both sides must pass the same password and context bytes, and finish() needs the
 * Start that its own side got from start(). The curve and its blinding points are made once and
 * shared. An unusable share gives no key, while a failing library call throws.
 */
#include "restaurant/lan/lan_pake.h"

#include "restaurant/lan/lan_crypto.h"

#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/obj_mac.h>

#include <memory>
#include <stdexcept>

namespace kelu {

namespace LanPake {
namespace {

// Wipes the memory before freeing it: the numbers held this way include the random scalar and the
// password's scalar.
struct BnFree {
    void operator()(BIGNUM *b) const { BN_clear_free(b); }
};
struct PointFree {
    void operator()(EC_POINT *p) const { EC_POINT_clear_free(p); }
};
struct CtxFree {
    void operator()(BN_CTX *c) const { BN_CTX_free(c); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;
using Point = std::unique_ptr<EC_POINT, PointFree>;
using Ctx = std::unique_ptr<BN_CTX, CtxFree>;

// Empties the thread's OpenSSL error queue before throwing, so that later OpenSSL code on this
// thread does not meet a stale error.
void check(int ok) {
    if (ok != 1) {
        ERR_clear_error();
        throw std::runtime_error("key exchange failed");
    }
}

// The curve with its two blinding points, made once.
struct Curve {
    EC_GROUP *group = nullptr;
    Point m;
    Point n;

    Curve() {
        group = EC_GROUP_new_by_curve_name(NID_X9_62_prime256v1);
        if (!group) throw std::runtime_error("curve P-256 unavailable");
        // hashToPoint needs the group, so it is set first. Both sides derive the points from these
        // labels: a changed label breaks pairing with devices that use the old one.
        m = hashToPoint("kelu pairing M");
        n = hashToPoint("kelu pairing N");
    }

    // The first x = SHA-256(label, counter) that lies on the curve, with its even y: nobody
    // knows its logarithm to the generator.
    Point hashToPoint(const char *label) const {
        Ctx ctx(BN_CTX_new());
        Bn p(BN_new());
        check(EC_GROUP_get_curve(group, p.get(), nullptr, nullptr, ctx.get()));
        Point point(EC_POINT_new(group));
        for (int counter = 0; counter < 1000; ++counter) {
            const QByteArray digest = LanCrypto::sha256(QByteArray(label) + char(counter));
            Bn x(BN_bin2bn(reinterpret_cast<const unsigned char *>(digest.constData()), int(digest.size()), nullptr));
            // A digest at or above the field prime is no coordinate. It is skipped, not reduced,
            // and both sides must do the same to arrive at the same point.
            if (BN_cmp(x.get(), p.get()) >= 0) continue;
            if (EC_POINT_set_compressed_coordinates(group, point.get(), x.get(), 0, ctx.get()) == 1) return point;
            // About every second x has no point on the curve; that is expected here, so its error
            // is removed and the next counter tried.
            ERR_clear_error();
        }
        throw std::runtime_error("no curve point found");
    }
};

// The static is built at the first call, by one thread even when several arrive together. If
// building throws, the next call tries again.
const Curve &curve() {
    static const Curve made;
    return made;
}

// Reads big-endian bytes of any length and reduces them to 0 … order − 1. A secret stored by
// start() comes back unchanged, as it was drawn below the order.
Bn scalarOf(const QByteArray &bytes, BN_CTX *ctx) {
    Bn value(BN_bin2bn(reinterpret_cast<const unsigned char *>(bytes.constData()), int(bytes.size()), nullptr));
    Bn reduced(BN_new());
    check(BN_nnmod(reduced.get(), value.get(), EC_GROUP_get0_order(curve().group), ctx));
    return reduced;
}

// Pads with leading zeros: the scalar 1 becomes 31 zero bytes and 0x01. A value that needs more
// than 32 bytes fails the check.
QByteArray bytesOf(const BIGNUM *value) {
    QByteArray out(32, '\0');
    check(BN_bn2binpad(value, reinterpret_cast<unsigned char *>(out.data()), 32) == 32 ? 1 : 0);
    return out;
}

QByteArray encode(const EC_POINT *point, BN_CTX *ctx) {
    QByteArray out(33, '\0');
    const size_t size = EC_POINT_point2oct(curve().group, point, POINT_CONVERSION_COMPRESSED,
                                           reinterpret_cast<unsigned char *>(out.data()), out.size(), ctx);
    // The point at infinity encodes to a single byte, so it fails here too.
    check(size == 33 ? 1 : 0);
    return out;
}

// Four big-endian length bytes keep the borders between hashed parts: "ab", "c" and "a", "bc" join
// to the same text, but with the lengths 2, 1 and 1, 2 in between they differ.
QByteArray lengthPrefixed(const QByteArray &part) {
    const quint32 size = quint32(part.size());
    QByteArray out;
    for (int shift = 24; shift >= 0; shift -= 8) out.append(char((size >> shift) & 0xFF));
    return out + part;
}

} // namespace

Start start(Side side, const QByteArray &password) {
    const Curve &c = curve();
    Ctx ctx(BN_CTX_new());
    const Bn w = scalarOf(password, ctx.get());
    Bn r(BN_new());
    // Zero is drawn again, since the share would then be the blinding alone, with nothing random
    // in it.
    do {
        check(BN_priv_rand_range(r.get(), EC_GROUP_get0_order(c.group)));
    } while (BN_is_zero(r.get()));
    Point share(EC_POINT_new(c.group));
    const EC_POINT *blind = side == Side::device ? c.m.get() : c.n.get();
    check(EC_POINT_mul(c.group, share.get(), r.get(), blind, w.get(), ctx.get()));
    return Start{bytesOf(r.get()), encode(share.get(), ctx.get())};
}

std::optional<QByteArray> finish(Side side, const Start &own, const QByteArray &peerShare, const QByteArray &password,
                                 const QByteArray &context) {
    const Curve &c = curve();
    Ctx ctx(BN_CTX_new());
    Point peer(EC_POINT_new(c.group));
    // The length admits only the compressed form, so an uncompressed point (65 bytes) or infinity
    // (1 byte) is refused before parsing. This is the peer's input, hence none instead of an
    // exception.
    if (peerShare.size() != 33 ||
        EC_POINT_oct2point(c.group, peer.get(), reinterpret_cast<const unsigned char *>(peerShare.constData()),
                           size_t(peerShare.size()), ctx.get()) != 1 ||
        EC_POINT_is_on_curve(c.group, peer.get(), ctx.get()) != 1 || EC_POINT_is_at_infinity(c.group, peer.get())) {
        ERR_clear_error();
        return std::nullopt;
    }
    const Bn w = scalarOf(password, ctx.get());
    const Bn r = scalarOf(own.secret, ctx.get());
    // The peer's blinding comes off its share, then our secret multiplies what is left.
    const EC_POINT *peerBlind = side == Side::device ? c.n.get() : c.m.get();
    Point unblind(EC_POINT_new(c.group));
    // unblind becomes w·peerBlind, then its negative, then the peer's share minus it. With equal
    // passwords y·G is left on the device and x·G on the hub, and the own scalar makes x·y·G of
    // either.
    check(EC_POINT_mul(c.group, unblind.get(), nullptr, peerBlind, w.get(), ctx.get()));
    check(EC_POINT_invert(c.group, unblind.get(), ctx.get()));
    check(EC_POINT_add(c.group, unblind.get(), peer.get(), unblind.get(), ctx.get()));
    Point common(EC_POINT_new(c.group));
    check(EC_POINT_mul(c.group, common.get(), nullptr, unblind.get(), r.get(), ctx.get()));
    // Happens when the peer's share was nothing but its blinding; the key would then not depend on
    // our secret.
    if (EC_POINT_is_at_infinity(c.group, common.get())) return std::nullopt;
    // Ordered by role, not by own and peer, so that both sides hash the same bytes.
    const QByteArray &deviceShare = side == Side::device ? own.share : peerShare;
    const QByteArray &hubShare = side == Side::device ? peerShare : own.share;
    return LanCrypto::sha256(lengthPrefixed(context) + lengthPrefixed(deviceShare) + lengthPrefixed(hubShare) +
                             lengthPrefixed(encode(common.get(), ctx.get())) + lengthPrefixed(bytesOf(w.get())));
}

QByteArray context(const QString &hubPosId, const QString &deviceUuid, const QString &hubNonce,
                   const QString &deviceNonce) {
    return lengthPrefixed(QByteArrayLiteral("kelu pairing by code")) + lengthPrefixed(hubPosId.toUtf8()) +
           lengthPrefixed(deviceUuid.toUtf8()) + lengthPrefixed(hubNonce.toUtf8()) + lengthPrefixed(deviceNonce.toUtf8());
}

std::optional<QByteArray> shareFromHex(const QString &text) {
    if (text.size() != 66) return std::nullopt;
    const QByteArray bytes = QByteArray::fromHex(text.toLatin1());
    // fromHex skips characters that are no hex digits, so 65 digits and a space also give 33
    // bytes. Writing the bytes out again and comparing catches that; upper case passes.
    if (bytes.size() != 33 || QString::fromLatin1(bytes.toHex()) != text.toLower()) return std::nullopt;
    return bytes;
}

} // namespace LanPake

}  // namespace kelu

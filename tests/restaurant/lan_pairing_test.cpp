// Pairing by code against guessing: the key exchange gives both sides one key only when both used
// the same code, and what a peer in the middle sees cannot be tested against codes offline; the
// pairing window ends at the fifth wrong proof.
#include "restaurant/lan/lan_crypto.h"
#include "restaurant/lan/lan_pairing.h"
#include "restaurant/lan/lan_pake.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {

const QString kPos = QStringLiteral("4f0e1c2a-0000-4000-8000-00000000a001");
const QString kDevice = QStringLiteral("9a1b2c3d-0000-4000-8000-00000000b002");

QByteArray password(const QString &code) { return LanCrypto::codeKey(code, kPos, QStringLiteral("nonce-h")); }
QByteArray context() { return LanPake::context(kPos, kDevice, QStringLiteral("nonce-h"), QStringLiteral("nonce-d")); }

} // namespace

TEST(LanPakeTest, BothSidesShareAKeyOnlyWithTheSameCode) {
    const LanPake::Start device = LanPake::start(LanPake::Side::device, password(QStringLiteral("123456")));
    const LanPake::Start hub = LanPake::start(LanPake::Side::hub, password(QStringLiteral("123456")));
    ASSERT_EQ(device.share.size(), 33);
    const auto atDevice = LanPake::finish(LanPake::Side::device, device, hub.share, password(QStringLiteral("123456")), context());
    const auto atHub = LanPake::finish(LanPake::Side::hub, hub, device.share, password(QStringLiteral("123456")), context());
    ASSERT_TRUE(atDevice && atHub);
    EXPECT_EQ(*atDevice, *atHub);
    EXPECT_EQ(atDevice->size(), 32);
    // Another run of the same code gives another key.
    const LanPake::Start again = LanPake::start(LanPake::Side::device, password(QStringLiteral("123456")));
    EXPECT_NE(again.share, device.share);

    // One side with another code: no common key.
    const LanPake::Start wrongHub = LanPake::start(LanPake::Side::hub, password(QStringLiteral("654321")));
    const auto deviceWithWrongHub =
        LanPake::finish(LanPake::Side::device, device, wrongHub.share, password(QStringLiteral("123456")), context());
    const auto wrongHubKey =
        LanPake::finish(LanPake::Side::hub, wrongHub, device.share, password(QStringLiteral("654321")), context());
    ASSERT_TRUE(deviceWithWrongHub && wrongHubKey);
    EXPECT_NE(*deviceWithWrongHub, *wrongHubKey);
    // The key is bound to the run's context.
    const auto otherContext = LanPake::finish(LanPake::Side::hub, hub, device.share, password(QStringLiteral("123456")),
                                              LanPake::context(kPos, kDevice, QStringLiteral("nonce-h"), QStringLiteral("other")));
    EXPECT_NE(*otherContext, *atDevice);

    // Shares that are no point of the curve are refused.
    for (const QByteArray &bad : {QByteArray(), QByteArray(33, '\0'), QByteArray(33, '\xff'), device.share.left(32)})
        EXPECT_FALSE(LanPake::finish(LanPake::Side::hub, hub, bad, password(QStringLiteral("123456")), context()));
    EXPECT_FALSE(LanPake::shareFromHex(QStringLiteral("zz").repeated(33)));
    EXPECT_EQ(LanPake::shareFromHex(LanCrypto::hex(device.share)), device.share);
}

// A relay that posed as the hub had to blind its share with some code. After the run it holds the
// device's share and proof, but no code it tries, the right one included, gives the key of that
// proof: there is nothing to search offline.
TEST(LanPakeTest, WhatARelaySawCannotBeTestedAgainstCodes) {
    const QString code = QStringLiteral("402917");
    const LanPake::Start relay = LanPake::start(LanPake::Side::hub, password(QStringLiteral("000000")));
    const LanPake::Start device = LanPake::start(LanPake::Side::device, password(code));
    const QByteArray deviceKey =
        *LanPake::finish(LanPake::Side::device, device, relay.share, password(code), context());
    const QString seenProof = LanCrypto::deviceProof(deviceKey, kDevice, QStringLiteral("nonce-d"),
                                                     QStringLiteral("nonce-h"), kPos, QString(64, QLatin1Char('e')));
    for (const QString &guess : {QStringLiteral("000000"), code, QStringLiteral("999999")}) {
        const auto key = LanPake::finish(LanPake::Side::hub, relay, device.share, password(guess), context());
        ASSERT_TRUE(key);
        EXPECT_NE(LanCrypto::deviceProof(*key, kDevice, QStringLiteral("nonce-d"), QStringLiteral("nonce-h"), kPos,
                                         QString(64, QLatin1Char('e'))),
                  seenProof)
            << guess.toStdString();
    }
}

TEST(LanPairingWindowTest, TheFifthWrongProofEndsTheWindow) {
    LanPairingWindow window;
    std::vector<int> left;
    for (int i = 0; i < LanPairingWindow::kWrongProofs; ++i) {
        EXPECT_FALSE(window.exhausted());
        left.push_back(window.countWrong());
    }
    EXPECT_EQ(left, (std::vector<int>{4, 3, 2, 1, 0}));
    EXPECT_TRUE(window.exhausted());
    EXPECT_EQ(window.countWrong(), 0);
}

}  // namespace kelu

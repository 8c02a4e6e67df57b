// Finding the hub from a device: the offers read from datagrams and DNS-SD records, the
// broadcast targets, and a UDP search on loopback against the hub's real discovery responder
// and a peer that answers with malformed or foreign offers.
#include "restaurant/lan/hub_offer.h"
#include "restaurant/lan/lan_discovery.h"
#include "restaurant/lan/lan_discovery_responder.h"
#include "restaurant/lan/lan_mdns_advertiser.h"
#include "restaurant/lan/lan_mdns_discovery.h"
#include "restaurant/lan/lan_protocol.h"

#include "support/wait_outcome.h"

#include <QDateTime>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

const QString kTag = QStringLiteral("0123456789abcdef");

std::vector<QString> positions(const std::vector<HubOffer> &offers) {
    std::vector<QString> out;
    for (const auto &offer : offers) out.push_back(offer.pos);
    return out;
}

// A hub's responder on one loopback address with the given facts.
std::unique_ptr<LanDiscoveryResponder> responder(const QString &pos, const QString &address, quint16 port,
                                                 bool pairing = false) {
    LanDiscoveryResponder::Readings readings;
    readings.port = [] { return std::optional<int>(47601); };
    readings.fingerprint = [] { return QString(64, QLatin1Char('c')); };
    readings.pairingOpen = [pairing] { return pairing; };
    auto made = std::make_unique<LanDiscoveryResponder>(pos, kTag, QStringLiteral("Hub ") + pos, readings);
    made->start(QHostAddress(address), port);
    return made;
}

LanDiscovery searchOn(std::initializer_list<const char *> addresses, quint16 port) {
    LanDiscoveryOptions options;
    options.port = port;
    options.listen = std::chrono::milliseconds(2000);
    QStringList targets;
    for (const char *address : addresses) targets << QString::fromLatin1(address);
    options.targets = [targets] { return targets; };
    return LanDiscovery(options);
}

} // namespace

TEST(LanDiscoveryTest, BroadcastsToEveryLocalNetworkOnceAfterTheGeneralAddress) {
    EXPECT_EQ(LanDiscovery::broadcastTargets({QStringLiteral("192.168.1.20"), QStringLiteral("10.0.0.5")}),
              (QStringList{QStringLiteral("255.255.255.255"), QStringLiteral("192.168.1.255"),
                           QStringLiteral("10.0.0.255")}));
    // Loopback, IPv6 and repeats of a network add nothing.
    EXPECT_EQ(LanDiscovery::broadcastTargets({QStringLiteral("127.0.0.1"), QStringLiteral("fe80::1"),
                                              QStringLiteral("10.0.0.5"), QStringLiteral("10.0.0.9")}),
              (QStringList{QStringLiteral("255.255.255.255"), QStringLiteral("10.0.0.255")}));
    EXPECT_EQ(LanDiscovery::systemBroadcastTargets().first(), QStringLiteral("255.255.255.255"));
}

TEST(LanDiscoveryTest, OffersReadLenientlyFromDatagramsAndServiceRecords) {
    // The pairing flag is 1 as a number or as text, nothing else; no port means 47600.
    struct Case {
        Json pair;
        bool open;
    };
    for (const Case &c : {Case{1, true}, Case{"1", true}, Case{"true", false}, Case{0, false}, Case{nullptr, false}}) {
        const HubOffer offer = HubOffer::fromDatagram(Json{{"pos", "h1"}, {"pair", c.pair}}, QStringLiteral("10.0.0.2"));
        EXPECT_EQ(offer.pairingOpen, c.open) << c.pair.dump();
        EXPECT_EQ(offer.port, 47600);
        EXPECT_EQ(offer.host, QStringLiteral("10.0.0.2"));
    }
    EXPECT_EQ(HubOffer::fromDatagram(Json{{"port", "47603"}}, QString()).port, 47603);

    // A TXT port that is no number gives way to the service's port.
    std::map<QString, QString> txt{{QStringLiteral("port"), QStringLiteral("x")}, {QStringLiteral("pos"), QStringLiteral("h2")},
                                   {QStringLiteral("pair"), QStringLiteral("1")}, {QStringLiteral("tn"), kTag}};
    HubOffer service = HubOffer::fromService(QStringLiteral("10.0.0.3"), 47605, txt);
    EXPECT_EQ(service.port, 47605);
    EXPECT_TRUE(service.pairingOpen);
    txt[QStringLiteral("port")] = QStringLiteral("47602");
    txt[QStringLiteral("pair")] = QStringLiteral("true");
    service = HubOffer::fromService(QStringLiteral("10.0.0.3"), 47605, txt);
    EXPECT_EQ(service.port, 47602);
    EXPECT_FALSE(service.pairingOpen);

    // Who may see a hub: the store's own tag; without a tag, only hubs that are pairing.
    HubOffer own = service;
    EXPECT_TRUE(own.fits(std::nullopt, kTag));
    EXPECT_TRUE(own.fits(QStringLiteral("h2"), kTag));
    EXPECT_FALSE(own.fits(QStringLiteral("h9"), kTag));
    EXPECT_FALSE(own.fits(std::nullopt, QStringLiteral("fedcba9876543210")));
    EXPECT_FALSE(own.fits(std::nullopt, QString()));
    own.pairingOpen = true;
    EXPECT_TRUE(own.fits(std::nullopt, QString()));

    // The fingerprint filter: the offer's start must begin the pinned fingerprint.
    const QString pinned = QStringLiteral("ab") + QString(62, QLatin1Char('0'));
    own.fp = pinned.left(32);
    EXPECT_TRUE(own.matchesFingerprint(pinned));
    EXPECT_TRUE(own.matchesFingerprint(pinned.toUpper()));
    EXPECT_TRUE(own.matchesFingerprint(std::nullopt));
    own.fp = QStringLiteral("ac") + QString(30, QLatin1Char('0'));
    EXPECT_FALSE(own.matchesFingerprint(pinned));
    own.fp.clear();
    EXPECT_TRUE(own.matchesFingerprint(pinned));
}

TEST(LanDiscoveryTest, FindsEveryHubOfTheStoreOnLoopbackAndOnlyTheWantedOne) {
    // Two hubs of one store on two loopback addresses, the same port.
    auto first = responder(QStringLiteral("hub-a"), QStringLiteral("127.0.0.1"), 0);
    const quint16 port = *first->boundPort();
    auto second = responder(QStringLiteral("hub-b"), QStringLiteral("127.0.0.2"), port);
    LanDiscovery search = searchOn({"127.0.0.1", "127.0.0.2"}, port);

    std::vector<HubOffer> offers = await(search.discover(std::nullopt, kTag));
    EXPECT_EQ(positions(offers), (std::vector<QString>{QStringLiteral("hub-a"), QStringLiteral("hub-b")}));
    EXPECT_EQ(offers[0].host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(offers[1].host, QStringLiteral("127.0.0.2"));
    EXPECT_EQ(offers[0].port, 47601);
    EXPECT_EQ(offers[0].fp, QString(32, QLatin1Char('c')));
    EXPECT_EQ(offers[0].name, QStringLiteral("Hub hub-a"));
    EXPECT_FALSE(offers[0].pairingOpen);

    EXPECT_EQ(positions(await(search.discover(QStringLiteral("hub-b"), kTag))),
              (std::vector<QString>{QStringLiteral("hub-b")}));
    // A device of another store, or one without a tag while no hub is pairing, finds nothing.
    EXPECT_TRUE(await(search.discover(std::nullopt, QStringLiteral("fedcba9876543210"))).empty());
    EXPECT_TRUE(await(search.discover(std::nullopt, QString())).empty());
}

TEST(LanDiscoveryTest, IgnoresOffersForOtherSearchesOverlongOnesAndNoise) {
    // A peer that answers every DISCOVER with a foreign nonce, an offer of 513 bytes, noise,
    // and last a good offer without a port.
    QUdpSocket peer;
    ASSERT_TRUE(peer.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    std::vector<Json> heard;
    QObject::connect(&peer, &QUdpSocket::readyRead, [&] {
        while (peer.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = peer.receiveDatagram();
            const Json discover = Json::parse(datagram.data().toStdString());
            heard.push_back(discover);
            const auto reply = [&](const QByteArray &bytes) {
                peer.writeDatagram(bytes, datagram.senderAddress(), quint16(datagram.senderPort()));
            };
            Json offer{{"proto", "kelupos"}, {"op", "OFFER"}, {"pos", "foreign"}, {"nonce", "other"}};
            reply(QByteArray::fromStdString(offer.dump()));
            offer["nonce"] = discover["nonce"];
            offer["pos"] = "long";
            offer["name"] = "";
            const std::size_t size = offer.dump().size();
            offer["name"] = std::string(513 - size, 'n');
            reply(QByteArray::fromStdString(offer.dump()));
            reply(QByteArrayLiteral("not json"));
            reply(QByteArray::fromStdString(Json{{"proto", "other"}, {"op", "OFFER"}, {"pos", "x"},
                                                 {"nonce", discover["nonce"]}}.dump()));
            reply(QByteArray::fromStdString(Json{{"proto", "kelupos"}, {"op", "OFFER"}, {"pos", "good"}, {"pair", "1"},
                                                 {"nonce", discover["nonce"]}}.dump()));
        }
    });
    LanDiscovery search = searchOn({"127.0.0.1"}, peer.localPort());
    std::vector<HubOffer> offers = await(search.discover(std::nullopt, kTag));
    ASSERT_EQ(positions(offers), (std::vector<QString>{QStringLiteral("good")}));
    EXPECT_EQ(offers[0].port, 47600);
    EXPECT_TRUE(offers[0].pairingOpen);
    // What the device asked: its tag and a fresh nonce each time.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0]["proto"], "kelupos");
    EXPECT_EQ(heard[0]["op"], "DISCOVER");
    EXPECT_EQ(heard[0]["v"], 1);
    EXPECT_EQ(heard[0]["tn"], kTag.toStdString());
    EXPECT_EQ(heard[0]["nonce"].get<std::string>().size(), 24u);
    await(search.discover(std::nullopt, kTag));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_NE(heard[0]["nonce"], heard[1]["nonce"]);
}

TEST(LanDiscoveryTest, DnsSdFindsTheAdvertisedHubWhenADaemonRunsAndNothingOtherwise) {
    const QString pos = QStringLiteral("dnssd-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    LanMdnsAdvertiser advertiser;
    LanMdnsAdvertiser::Record record{QString(64, QLatin1Char('d')), QStringLiteral("Test hub"), pos, false, 47607, kTag};
    const bool advertised = advertiser.start(record);
    LanMdnsDiscovery browse;
    std::vector<HubOffer> offers = await(browse.discover(pos, kTag));
    if (!advertised) {
        // No daemon here: the browse ends with nothing, and no error.
        EXPECT_TRUE(offers.empty());
        return;
    }
    ASSERT_EQ(positions(offers), (std::vector<QString>{pos}));
    EXPECT_EQ(offers[0].port, 47607);
    EXPECT_EQ(offers[0].fp, QString(32, QLatin1Char('d')));
    // Not pairing: a device without a tag does not see it.
    EXPECT_TRUE(await(browse.discover(pos, QString())).empty());
}

}  // namespace kelu

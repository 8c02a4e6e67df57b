// The hub's LAN server under bursts and floods, over real TLS on 127.0.0.1: it keeps accepting
// after a burst of broken connections, closes a peer that does not read before its output grows
// past the bound, serves a second device while another floods it with queries, and answers the
// frame limits as the protocol sets them.
#include "lan_hub_fixture.h"
#include "raw_websocket_peer.h"
#include "support/process_memory.h"

#include "data/db/db_connection.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/lan/rst_hub_device_rows.h"

#include <QTcpSocket>
#include <QTimer>

namespace kelu {

namespace {

std::string code(const nlohmann::ordered_json &message) { return message["payload"].value("code", ""); }

class LanHubFloodTest : public LanHubTest {
protected:
    void SetUp() override {
        LanHubTest::SetUp();
        seedFloor();
        seedStaff();
    }
    // A device row of `role` with a token, as a pairing leaves it; the token.
    QString paired(const QString &uuid, const QString &role) {
        const QString token = LanCrypto::newLocalToken();
        const QString hash = LanCrypto::sha256Hex(token);
        LanPairRequest request{uuid, QStringLiteral("Till"), std::nullopt, role, std::nullopt, QString(), QString()};
        await(db().run([request, hash](DbConnection &c) { LanDeviceRows::upsertPairedByCode(c, request, hash); }));
        return token;
    }
    // A connection from `address` whose TCP is up and whose TLS hello is held back: pending at the
    // hub until it speaks.
    std::unique_ptr<QSslSocket> heldBeforeHello(const QString &address) {
        auto socket = std::make_unique<QSslSocket>();
        socket->bind(QHostAddress(address));
        socket->connectToHost(QHostAddress::LocalHost, quint16(port));
        return socket;
    }
    // Speaks on such a connection: its TLS handshake and the upgrade request; the hub's answer.
    static QByteArray upgradeAnswer(QSslSocket &socket) {
        socket.setPeerVerifyMode(QSslSocket::VerifyNone);
        socket.startClientEncryption();
        if (!eventually([&] { return socket.isEncrypted() || socket.state() != QAbstractSocket::ConnectedState; }))
            return {};
        socket.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                     "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        eventually([&] { return socket.bytesAvailable() > 0 || socket.state() != QAbstractSocket::ConnectedState; });
        return socket.readAll();
    }
    static QByteArray message(const QString &type, const QString &sender, Json payload = Json::object()) {
        Json fields = Json::object();
        fields["payload"] = std::move(payload);
        return QByteArray::fromStdString(LanProtocol::envelope(type, sender, fields).dump());
    }
};

} // namespace

TEST_F(LanHubFloodTest, ABurstOfHalfOpenFailedAndAbortedConnectionsLeavesTheHubAccepting) {
    RstHubOptions options;
    options.handshakeLimit = std::chrono::milliseconds(1500);
    startServer(options);
    std::vector<std::unique_ptr<QTcpSocket>> aborted, silent, garbage;
    for (int i = 0; i < 250; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        QTcpSocket *raw = socket.get();
        QObject::connect(raw, &QTcpSocket::connected, [raw] { raw->abort(); });
        raw->connectToHost(QHostAddress::LocalHost, quint16(port));
        aborted.push_back(std::move(socket));
    }
    // Half-open: TCP is up, no TLS hello ever comes. Failed: the hello is not TLS at all.
    for (int i = 0; i < 40; ++i) {
        silent.push_back(std::make_unique<QTcpSocket>());
        silent.back()->connectToHost(QHostAddress::LocalHost, quint16(port));
    }
    for (int i = 0; i < 20; ++i) {
        garbage.push_back(std::make_unique<QTcpSocket>());
        QTcpSocket *raw = garbage.back().get();
        QObject::connect(raw, &QTcpSocket::connected, [raw] { raw->write("HELLO HUB\r\n\r\n"); });
        raw->connectToHost(QHostAddress::LocalHost, quint16(port));
    }
    // TLS done, no HTTP request after it.
    std::vector<std::unique_ptr<RawWebSocketPeer>> stalled;
    for (int i = 0; i < 5; ++i) stalled.push_back(std::make_unique<RawWebSocketPeer>(port));
    ASSERT_TRUE(eventually([&] {
        for (const auto &s : aborted)
            if (s->state() != QAbstractSocket::UnconnectedState) return false;
        return true;
    }));
    ASSERT_TRUE(eventually([&] {
        for (const auto &s : silent)
            if (s->state() != QAbstractSocket::ConnectedState && s->state() != QAbstractSocket::UnconnectedState)
                return false;
        return true;
    }));

    // A device that comes now is served at once, while the half-open ones still wait.
    LanTestDevice &d = online(QStringLiteral("waiter"));
    EXPECT_EQ(server->connectedCount(), 1);
    EXPECT_EQ(d.request(QStringLiteral("PING"))["type"], "PONG");
    // What one address holds pending stays bounded, and the time limit ends every stalled one.
    EXPECT_LE(server->pendingHandshakes(), options.pendingPerPeer);
    EXPECT_TRUE(eventually([&] { return server->pendingHandshakes() == 0; }));
    for (const auto &s : silent) EXPECT_TRUE(eventually([&] { return s->state() == QAbstractSocket::UnconnectedState; }));
    for (const auto &s : stalled) EXPECT_TRUE(eventually([&] { return s->closed; }));
    // And it still accepts after all of it.
    LanTestDevice &later = online(QStringLiteral("pos"));
    EXPECT_EQ(later.request(QStringLiteral("PING"))["type"], "PONG");
}

TEST_F(LanHubFloodTest, APeerThatDoesNotReadIsClosedWithinTheOutputBoundAndOthersAreAnswered) {
    RstHubOptions options;
    options.maxUnsentBytes = 256 * 1024;
    startServer(options);
    LanTestDevice &other = online(QStringLiteral("pos"));

    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString token = paired(uuid, QStringLiteral("pos"));
    RawWebSocketPeer flooder(port);
    ASSERT_TRUE(flooder.upgrade());
    flooder.sendText(message(QStringLiteral("AUTH"), uuid,
                             Json{{"device_uuid", uuid.toStdString()}, {"local_token", token.toStdString()}}));
    ASSERT_TRUE(eventually([&] { return flooder.received.contains("AUTH_OK"); }));
    flooder.stopReading();
    // PINGs as fast as the socket takes them, until the hub lets go of the peer.
    const QByteArray ping = RawWebSocketPeer::frame(0x1, message(QStringLiteral("PING"), uuid), true);
    qint64 sent = 0;
    const auto more = [&] {
        while (server->isConnected(uuid) && flooder.unsent() < 512 * 1024 && sent < 400'000'000) {
            flooder.socket.write(ping.repeated(256));
            sent += ping.size() * 256;
        }
    };
    QObject::connect(&flooder.socket, &QSslSocket::encryptedBytesWritten, more);
    more();
    ASSERT_TRUE(eventually([&] { return server->peakUnsentBytes() > 0; }));
    // The other device keeps asking while the flood runs, and every question is answered.
    int askedDuringFlood = 0;
    while (server->isConnected(uuid)) {
        ++askedDuringFlood;
        ASSERT_EQ(other.request(QStringLiteral("PING"))["type"], "PONG") << askedDuringFlood;
        ASSERT_EQ(other.request(QStringLiteral("QUERY"), Json{{"query", "floor"}})["type"], "RESULT") << askedDuringFlood;
    }
    EXPECT_GE(askedDuringFlood, 1);
    // The bound held: at most one reply over it was ever waiting for the peer.
    EXPECT_LE(server->peakUnsentBytes(), options.maxUnsentBytes + 16 * 1024);
    EXPECT_EQ(other.request(QStringLiteral("PING"))["type"], "PONG");

    // Before AUTH a connection may send only a few messages a second.
    RawWebSocketPeer stranger(port);
    ASSERT_TRUE(stranger.upgrade());
    for (int i = 0; i < 200; ++i) stranger.sendText(message(QStringLiteral("PING"), uuid));
    EXPECT_TRUE(stranger.closed || eventually([&] { return stranger.closed; }));
    EXPECT_LT(stranger.received.count("PONG"), 200);
}

// 64 links from 8 addresses send WebSocket ping frames and never read: 8 of them as fast as the
// socket takes them, the others slower than the limit before AUTH, waiting in the pairing grace;
// one authenticated device does the same. The fast ones are closed at the limit, the device at the
// output bound, the slow ones when the grace ends, each TCP connection with it, and the hub's
// memory stays where it was.
TEST_F(LanHubFloodTest, PingFramesThatAreNeverReadCloseEveryLinkAndHoldNoMemory) {
    RstHubOptions options;
    options.authLimit = std::chrono::milliseconds(500);
    options.pairingGrace = std::chrono::milliseconds(2500);
    options.closeLimit = std::chrono::milliseconds(500);
    options.maxUnsentBytes = 64 * 1024;
    startServer(options);
    const long rssBefore = statusKb("VmRSS:");
    const QByteArray ping = RawWebSocketPeer::frame(0x9, QByteArray(125, 'p'), true);

    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString token = paired(uuid, QStringLiteral("pos"));
    std::vector<std::unique_ptr<RawWebSocketPeer>> fast, slow;
    auto device = std::make_unique<RawWebSocketPeer>(port);
    ASSERT_TRUE(device->upgrade());
    device->sendText(message(QStringLiteral("AUTH"), uuid,
                             Json{{"device_uuid", uuid.toStdString()}, {"local_token", token.toStdString()}}));
    ASSERT_TRUE(eventually([&] { return device->received.contains("AUTH_OK"); }));
    for (int link = 0; link < 64; ++link) {
        auto peer = std::make_unique<RawWebSocketPeer>(port, QHostAddress(QStringLiteral("127.0.0.%1").arg(2 + link % 8)));
        ASSERT_TRUE(peer->upgrade()) << link;
        peer->sendText(message(QStringLiteral("HELLO"), uuid,
                               Json{{"device_uuid", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
                                    {"protocol_version", 1},
                                    {"pairing", "CODE"}}));
        (link < 8 ? fast : slow).push_back(std::move(peer));
    }
    // As fast as the socket takes them, until the hub lets go.
    const auto flood = [&ping](RawWebSocketPeer *peer) {
        const auto more = [peer, &ping] {
            while (!peer->closed && peer->unsent() < 512 * 1024) peer->socket.write(ping.repeated(256));
        };
        QObject::connect(&peer->socket, &QSslSocket::encryptedBytesWritten, more);
        more();
    };
    device->stopReading();
    flood(device.get());
    for (const auto &peer : fast) {
        peer->stopReading();
        flood(peer.get());
    }
    // 20 a second, under the limit.
    QTimer slowly;
    QObject::connect(&slowly, &QTimer::timeout, [&] {
        for (const auto &peer : slow)
            if (!peer->closed) peer->socket.write(ping);
    });
    for (const auto &peer : slow) peer->stopReading();
    slowly.start(50);

    const auto allClosed = [](const std::vector<std::unique_ptr<RawWebSocketPeer>> &peers) {
        for (const auto &peer : peers)
            if (!peer->closed) return false;
        return true;
    };
    EXPECT_TRUE(eventually([&] { return allClosed(fast) && device->closed; }));
    EXPECT_FALSE(server->isConnected(uuid));
    EXPECT_TRUE(eventually([&] { return allClosed(slow); }));
    const long rssAfter = statusKb("VmRSS:");
    if (rssBefore > 0 && !kAddressSanitized) {
        EXPECT_LT(rssAfter - rssBefore, 64 * 1024) << "grew by " << rssAfter - rssBefore << " kB";
    }
    // And a device is served after all of it.
    LanTestDevice &d = online(QStringLiteral("pos"));
    EXPECT_EQ(d.request(QStringLiteral("PING"))["type"], "PONG");
}

// Connections in their handshake over the bound of all: the addresses that hold the most give
// way, so the pending connection of an address a device authenticated from stays, and so does
// one of an address that holds a single one.
TEST_F(LanHubFloodTest, AFloodFromManyAddressesTakesFromItsOwnSharesNotFromADevicesConnection) {
    RstHubOptions options;
    options.pendingTotal = 16;
    options.handshakeLimit = std::chrono::milliseconds(120000); // no pending one ends by time here
    startServer(options);
    online(QStringLiteral("pos")); // a device authenticated from 127.0.0.1

    std::unique_ptr<QSslSocket> device = heldBeforeHello(QStringLiteral("127.0.0.1"));
    std::unique_ptr<QSslSocket> lone = heldBeforeHello(QStringLiteral("127.0.0.20"));
    ASSERT_TRUE(eventually([&] { return server->pendingHandshakes() == 2; }));
    std::vector<std::unique_ptr<QSslSocket>> flood;
    for (int i = 0; i < 64; ++i) flood.push_back(heldBeforeHello(QStringLiteral("127.0.0.%1").arg(2 + i % 8)));
    const auto open = [&] {
        int count = 0;
        for (const auto &socket : flood) count += socket->state() == QAbstractSocket::ConnectedState ? 1 : 0;
        return count;
    };
    ASSERT_TRUE(eventually([&] { return server->pendingHandshakes() == options.pendingTotal && open() == 14; }))
        << server->pendingHandshakes() << " pending, " << open() << " of the flood open";

    // Both kept their place and are served.
    for (QSslSocket *socket : {device.get(), lone.get()}) {
        ASSERT_EQ(socket->state(), QAbstractSocket::ConnectedState);
        const QByteArray answer = upgradeAnswer(*socket);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 101")) << answer.toStdString();
        EXPECT_TRUE(answer.contains("Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=")) << answer.toStdString();
    }
}

// Over the bound of all, when the addresses holding the most hold equally, the oldest pending
// connection among them gives way, whatever the addresses are: a newcomer from an address that
// no device authenticated from keeps the time of its handshake while the others keep arriving,
// wherever its address sorts among theirs.
TEST_F(LanHubFloodTest, OverTheBoundTheOldestOfTheAddressesHoldingTheMostGivesWayNotTheNewest) {
    RstHubOptions options;
    options.pendingTotal = 8;
    options.handshakeLimit = std::chrono::milliseconds(120000); // no pending one ends by time here
    startServer(options);
    // One each from 127.0.0.2–.9, in order: the bound is full and every address holds one.
    std::vector<std::unique_ptr<QSslSocket>> flood;
    for (int i = 0; i < options.pendingTotal; ++i) {
        flood.push_back(heldBeforeHello(QStringLiteral("127.0.0.%1").arg(2 + i)));
        ASSERT_TRUE(eventually([&] { return server->pendingHandshakes() == i + 1; })) << i;
    }
    const auto gone = [](const std::unique_ptr<QSslSocket> &socket) {
        return socket->state() == QAbstractSocket::UnconnectedState;
    };
    // A newcomer from an address holding none is taken; the oldest, 127.0.0.2's, gives way.
    std::unique_ptr<QSslSocket> newcomer = heldBeforeHello(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(eventually([&] { return gone(flood[0]) || gone(newcomer); }));
    ASSERT_FALSE(gone(newcomer));
    // 127.0.0.2 comes again, holding none now, and is taken too: of the addresses holding one, the
    // oldest pending connection goes (127.0.0.3's), not the newcomer's.
    flood.push_back(heldBeforeHello(QStringLiteral("127.0.0.2")));
    ASSERT_TRUE(eventually([&] { return gone(flood[1]) || gone(newcomer); }));
    EXPECT_FALSE(gone(newcomer));
    EXPECT_TRUE(gone(flood[1]));
    for (std::size_t i = 2; i < flood.size(); ++i) EXPECT_FALSE(gone(flood[i])) << i;
    // And the newcomer is served.
    const QByteArray answer = upgradeAnswer(*newcomer);
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 101")) << answer.toStdString();
}

TEST_F(LanHubFloodTest, PipelinedQueriesOfOneDeviceLeaveTheOtherAnsweredBeforeTheirBacklogDrains) {
    startServer();
    LanTestDevice &flooder = online(QStringLiteral("pos"));
    LanTestDevice &other = online(QStringLiteral("pos"));
    constexpr int kFlood = 20000;
    for (int i = 0; i < kFlood; ++i) flooder.send(QStringLiteral("QUERY"), Json{{"query", "floor"}});
    ASSERT_TRUE(eventually([&] { return server->backlog() >= 100; }));
    const auto results = [&] {
        int count = 0;
        for (const auto &m : flooder.received) count += m["type"] == "RESULT" ? 1 : 0;
        return count;
    };
    Json answer = other.request(QStringLiteral("QUERY"), Json{{"query", "floor"}});
    const int resultsByThen = results();
    EXPECT_EQ(answer["type"], "RESULT");
    // Every flooded query gets its answer in the end: the result, or HUB_BUSY beyond the backlog.
    ASSERT_TRUE(eventually([&] { return int(flooder.received.size()) >= kFlood + 1; }));
    int busy = 0;
    for (const auto &m : flooder.received)
        if (m["type"] == "ERROR") {
            EXPECT_EQ(code(m), "HUB_BUSY");
            EXPECT_EQ(m["payload"]["retryable"], true);
            ++busy;
        }
    EXPECT_GT(busy, 0);
    EXPECT_LT(resultsByThen, results());

    // PIN challenges: a device holds a few; its oldest are withdrawn as it asks for more.
    std::vector<QString> challenges;
    for (int i = 0; i < 50; ++i)
        challenges.push_back(QString::fromStdString(
            other.request(QStringLiteral("QUERY"), Json{{"query", "pin_challenge"}})["payload"]["data"]["challenge"]));
    auto verify = [&](const QString &challenge) {
        return other.request(QStringLiteral("COMMAND"),
                             Json{{"user_id", 12}, {"pin_proof", proofFor(QStringLiteral("1234"), record, challenge).toStdString()},
                                  {"challenge", challenge.toStdString()}},
                             Json{{"command_type", "VERIFY_PIN"}});
    };
    EXPECT_EQ(code(verify(challenges.front())), "VALIDATION_FAILED");
    EXPECT_EQ(verify(challenges.back())["type"], "RESULT");
}

TEST_F(LanHubFloodTest, FrameLimitsAnswerAsTheProtocolSets) {
    // The rows are sent before AUTH, by one link: the time it has to authenticate must not run
    // out while a slow machine reads its eight large frames.
    RstHubOptions options;
    options.authLimit = std::chrono::minutes(2);
    startServer(options);
    const QString bigChar = QString::fromUcs4(U"\U0001F354");
    // A PING whose text is `pad` long in characters, built of `unit`.
    const auto pingOf = [](const QString &unit, qsizetype characters) {
        const QString head = QString::fromStdString(
            LanProtocol::envelope(QStringLiteral("PING"), QStringLiteral("d"), Json{{"payload", {{"p", ""}}}}).dump());
        const qsizetype cut = head.indexOf(QStringLiteral("\"p\":\"")) + 5;
        const qsizetype fill = characters - LanProtocol::characterCount(head);
        return head.left(cut) + unit.repeated(fill) + head.mid(cut);
    };
    const auto nested = [](int levels) {
        return QString::fromStdString(
                   LanProtocol::envelope(QStringLiteral("PING"), QStringLiteral("d"), Json{{"payload", {{"n", 0}}}}).dump())
            .replace(QStringLiteral("\"n\":0"),
                     QStringLiteral("\"n\":") + QStringLiteral("[").repeated(levels) + QStringLiteral("]").repeated(levels));
    };
    struct Row {
        const char *what;
        QString text;
        bool answered;
    };
    const std::vector<Row> rows{
        {"exactly the limit", pingOf(QStringLiteral("x"), LanProtocol::kMaxFrameChars), true},
        {"one character over", pingOf(QStringLiteral("x"), LanProtocol::kMaxFrameChars + 1), false},
        {"600,000 four-byte characters", pingOf(bigChar, 600000), true},
        {"the limit in four-byte characters", pingOf(bigChar, LanProtocol::kMaxFrameChars), true},
        {"64 levels deep", nested(64), true},
        {"1,000 levels deep", nested(1000), true},
        {"not JSON", QStringLiteral("{\"type\":\"PING\""), false},
    };
    LanTestDevice &d = device();
    for (const Row &row : rows) {
        const Json parsed = Json::parse(row.text.toStdString(), nullptr, false);
        const std::string id = parsed.is_object() ? J::string(parsed.value("message_id", Json())) : std::string();
        d.socket.sendTextMessage(row.text);
        // The next PING's answer comes after any answer to this one.
        ASSERT_EQ(d.request(QStringLiteral("PING"))["type"], "PONG") << row.what;
        bool answered = false;
        for (const auto &m : d.received) answered = answered || (!id.empty() && m.value("reply_to", Json()) == id);
        EXPECT_EQ(answered, row.answered) << row.what;
    }
    // The unreadable ones leave the connection open; a binary frame is ignored too.
    d.socket.sendBinaryMessage(QByteArray(1000, 'x'));
    EXPECT_EQ(d.request(QStringLiteral("PING"))["type"], "PONG");
    EXPECT_FALSE(d.closed);

    // A message bigger than any readable one (5 MB): refused with 1009 before it is held.
    LanTestDevice &big = device();
    big.socket.sendTextMessage(pingOf(QStringLiteral("x"), 5 * 1000 * 1000));
    EXPECT_TRUE(big.waitClosed());
    EXPECT_EQ(big.socket.closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);
    EXPECT_EQ(d.request(QStringLiteral("PING"))["type"], "PONG");

    // A request that is not a WebSocket upgrade is answered 404.
    RawWebSocketPeer browser(port);
    ASSERT_TRUE(browser.encrypted);
    browser.socket.write("GET /status HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_TRUE(eventually([&] { return browser.received.contains("\r\n\r\n") || browser.closed; }));
    EXPECT_TRUE(browser.received.startsWith("HTTP/1.1 404")) << browser.received.toStdString();
    EXPECT_TRUE(eventually([&] { return browser.closed; }));
}

}  // namespace kelu

// A device's gateway to the hub against the real hub server over TLS on 127.0.0.1: pairing by
// code with the certificate it saw, authentication with the pinned fingerprint, commands under
// one idempotency key, reads, events, the kept PIN session and revocation.
#include "lan_hub_fixture.h"

#include "data/db/tables/restaurant/lan_pairing_key.h"
#include "restaurant/lan/lan_hub_client.h"

#include <QCoro/QCoroTimer>
#include <QSignalSpy>
#include <QWebSocketServer>

namespace kelu {

namespace {

// A hub that only says AUTH_OK: everything else it hears goes unanswered, except the COMMAND
// attempt numbered answerCommandOn (from 1), which gets a RESULT. It notes each COMMAND's key.
class QuietHub {
public:
    using Json = nlohmann::ordered_json;

    explicit QuietHub(const LanTlsIdentity &identity) : server(QStringLiteral("quiet"), QWebSocketServer::SecureMode) {
        server.setSslConfiguration(identity.toSecurityContext());
        listening = server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QWebSocketServer::newConnection, [this] {
            QWebSocket *peer = server.nextPendingConnection();
            peer->setParent(&server);
            QObject::connect(peer, &QWebSocket::textMessageReceived, [this, peer](const QString &text) {
                const Json message = Json::parse(text.toStdString());
                Json fields = Json::object();
                fields["reply_to"] = message["message_id"];
                if (message["type"] == "AUTH") {
                    fields["payload"] = Json{{"current_seq", 0}, {"hub_epoch", "e"}, {"config_digest", "d"}};
                    answer(peer, "AUTH_OK", fields);
                } else if (message["type"] == "COMMAND") {
                    keys.push_back(message.value("idempotency_key", ""));
                    if (int(keys.size()) != answerCommandOn) return;
                    fields["payload"] = Json{{"status", "OK"}, {"seq", 1}, {"data", {{"done", true}}}};
                    answer(peer, "RESULT", fields);
                }
            });
        });
    }
    HubEndpoint endpoint() const {
        EXPECT_TRUE(listening);
        return HubEndpoint{QStringLiteral("127.0.0.1"), int(server.serverPort()), std::nullopt};
    }

    int answerCommandOn = 0;
    std::vector<std::string> keys;

private:
    static void answer(QWebSocket *peer, const char *type, const Json &fields) {
        peer->sendTextMessage(
            QString::fromStdString(LanProtocol::envelope(QString::fromLatin1(type), QStringLiteral("hub"), fields).dump()));
    }
    QWebSocketServer server;
    bool listening = false;
};

class LanHubClientTest : public LanHubTest {
protected:
    void SetUp() override {
        LanHubTest::SetUp();
        seedFloor();
        seedStaff();
        startServer();
        client = std::make_unique<LanHubClient>(QStringLiteral("Till 2"), clientUuid);
    }
    void TearDown() override {
        client.reset();
        LanHubTest::TearDown();
    }
    HubEndpoint endpoint(std::optional<QString> fingerprint = {}) const {
        return HubEndpoint{QStringLiteral("127.0.0.1"), port, std::move(fingerprint)};
    }
    HubCredentials paired(const QString &role = QStringLiteral("pos")) {
        LanPairingWindow window = server->openPairing(role, std::nullopt);
        return await(client->pairViaCode(endpoint(), window.code));
    }
    HubCredentials online() {
        HubCredentials credentials = paired();
        await(client->connectTo(endpoint(), credentials));
        EXPECT_EQ(client->state(), HubLinkState::online);
        return credentials;
    }
    // A new client with these time limits, authenticated with the quiet hub.
    void onlineAt(QuietHub &hub, LanHubClientTiming timing) {
        client = std::make_unique<LanHubClient>(QStringLiteral("Till 2"), clientUuid, timing);
        HubCredentials credentials;
        credentials.pos = hubPos;
        credentials.localToken = QStringLiteral("t");
        credentials.fingerprint = identity().fingerprint();
        await(client->connectTo(hub.endpoint(), credentials));
        ASSERT_EQ(client->state(), HubLinkState::online);
    }
    void signIn() {
        auto parsed = LanCrypto::parsePinHash(record);
        Json user = await(client->verifyPin(12, QStringLiteral("1234"), parsed->salt, parsed->iterations));
        ASSERT_EQ(user["name"], "Dana");
    }

    QString clientUuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::unique_ptr<LanHubClient> client;
};

} // namespace

TEST_F(LanHubClientTest, PairsByCodeAuthenticatesAndServesTheScreens) {
    QSignalSpy changes(client.get(), &RstGateway::changes);
    HubCredentials credentials = paired();
    EXPECT_EQ(credentials.pos, hubPos);
    EXPECT_EQ(credentials.deviceRole, QStringLiteral("pos"));
    EXPECT_EQ(credentials.localToken.size(), 64);
    // No fingerprint was known: the one seen in the handshake is pinned.
    EXPECT_EQ(credentials.fingerprint, identity().fingerprint());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].name, QStringLiteral("Till 2"));
    EXPECT_EQ(requests[0].platform, QStringLiteral("windows"));
    // The stored form reads back.
    std::optional<HubCredentials> back = HubCredentials::fromJson(credentials.toJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->localToken, credentials.localToken);
    EXPECT_EQ(back->fingerprint, credentials.fingerprint);
    EXPECT_FALSE(HubCredentials::fromJson(Json{{"pos", "p"}, {"local_token", ""}}));

    await(client->connectTo(endpoint(), credentials)); // on the pairing's socket
    EXPECT_EQ(client->state(), HubLinkState::online);
    EXPECT_EQ(client->configDigest(), await(dump->digest()));
    EXPECT_EQ(client->schemaVersion(), 21);
    ASSERT_TRUE(eventually([&] { return changes.size() >= 1; }));
    EXPECT_EQ(changes.last().at(0).value<RstChange>().type, QStringLiteral("HUB_CONNECTED"));
    EXPECT_EQ(server->connectedCount(), 1);

    EXPECT_EQ(await(client->floor())["tables"].size(), 3u);
    EXPECT_FALSE(await(client->sessionDetail(QStringLiteral("no-such-session"))));
    EXPECT_EQ(await(client->staffWithPin()).size(), 1u);

    // Commands need the staff member's PIN on this device.
    RstException locked = failure(client->send(QStringLiteral("OPEN_SESSION"), Json{{"table_id", 1}}));
    EXPECT_EQ(locked.code(), "USER_LOCKED");
    signIn();
    EXPECT_EQ(client->currentUser()["name"], "Dana");
    Json opened = await(client->send(QStringLiteral("OPEN_SESSION"), Json{{"table_id", 1}}, std::nullopt,
                                     QStringLiteral("k-open")));
    // The same key runs once: the hub answers the repeat with the stored result.
    EXPECT_EQ(await(client->send(QStringLiteral("OPEN_SESSION"), Json{{"table_id", 1}}, std::nullopt,
                                 QStringLiteral("k-open"))),
              opened);
    EXPECT_EQ(rows("rst_sessions"), 1);
    // The hub's event reaches the device's change stream with its seq.
    ASSERT_TRUE(eventually([&] {
        for (const auto &args : changes)
            if (args.at(0).value<RstChange>().type == QStringLiteral("SESSION_OPENED")) return true;
        return false;
    }));
    EXPECT_GT(client->lastSeq(), 0);
    EXPECT_TRUE(await(client->sessionDetail(QString::fromStdString(opened["uuid"]))));

    // LOCK_USER ends the device's staff session on both ends.
    await(client->send(QStringLiteral("LOCK_USER"), Json::object()));
    EXPECT_TRUE(client->currentUser().is_null());
    EXPECT_EQ(failure(client->send(QStringLiteral("MARK_TABLE_CLEAN"), Json{{"table_id", 2}})).code(), "USER_LOCKED");
}

TEST_F(LanHubClientTest, ASignOutTheHubDoesNotConfirmStillSignsTheStaffMemberOutHere) {
    online();
    signIn();
    ASSERT_EQ(client->currentUser()["name"], "Dana");
    server.reset(); // the hub goes away before it could confirm the lock
    ASSERT_TRUE(eventually([&] { return client->state() != HubLinkState::online; }));
    EXPECT_EQ(failure(client->send(QStringLiteral("LOCK_USER"), Json::object())).code(), "HUB_UNAVAILABLE");
    EXPECT_TRUE(client->currentUser().is_null());
    // No PIN is kept to sign the member in again behind the user's back.
    startServer();
    await(client->connectTo(endpoint(), paired()));
    EXPECT_EQ(failure(client->send(QStringLiteral("OPEN_SESSION"), Json{{"table_id", 1}})).code(), "USER_LOCKED");
    EXPECT_TRUE(client->currentUser().is_null());
}

TEST_F(LanHubClientTest, PairsByTheCloudsSecretWithoutTheOperatorAndAWrongSecretFails) {
    // The hub knows the device from the cloud: its row and its key in the secure store.
    const QString fp = await(db::storeLanPairingKey(secrets, clientUuid, LanCrypto::cloudKeyFromSecret(QStringLiteral("s-1"))));
    RawDb(path()).exec("INSERT INTO rst_devices (device_uuid, device_role, station_id, lan_secret_hash) VALUES ('" +
                       clientUuid.toStdString() + "', 'kds', 7, '" + fp.toStdString() + "')");
    HubCredentials credentials = await(client->pairViaCloud(endpoint(), QStringLiteral("s-1")));
    EXPECT_TRUE(requests.empty()); // no operator asked
    EXPECT_EQ(credentials.deviceRole, QStringLiteral("kds"));
    EXPECT_EQ(credentials.stationId, 7);
    await(client->connectTo(endpoint(), credentials));
    EXPECT_EQ(client->state(), HubLinkState::online);
    EXPECT_EQ(await(client->query(QStringLiteral("config_digest")))["schema_version"], 21);

    EXPECT_EQ(failure(client->pairViaCloud(endpoint(), QStringLiteral("s-2"))).code(), "AUTH_FAILED");
}

TEST_F(LanHubClientTest, APinnedFingerprintRefusesAnyOtherCertificate) {
    HubCredentials credentials = paired();
    client->teardown();
    // Upper case matches the certificate's lower-case fingerprint.
    HubCredentials upper = credentials;
    upper.fingerprint = credentials.fingerprint->toUpper();
    await(client->connectTo(endpoint(), upper));
    EXPECT_EQ(client->state(), HubLinkState::online);
    client->teardown();
    EXPECT_EQ(client->state(), HubLinkState::disconnected);

    HubCredentials other = credentials;
    other.fingerprint = QString(64, QLatin1Char('a'));
    auto outcome = waitOutcome(client->connectTo(endpoint(), other));
    ASSERT_FALSE(outcome.ok());
    bool restaurantError = false;
    try {
        std::rethrow_exception(outcome.exception);
    } catch (const RstException &) {
        restaurantError = true;
    } catch (const std::exception &) {
    }
    EXPECT_FALSE(restaurantError); // a transport failure, so the link looks for the hub again
    EXPECT_EQ(client->state(), HubLinkState::disconnected);
    EXPECT_EQ(server->connectedCount(), 0);
    // A pairing with a fingerprint the hub does not have never reaches a proof.
    LanPairingWindow window = server->openPairing(QStringLiteral("pos"), std::nullopt);
    EXPECT_FALSE(waitOutcome(client->pairViaCode(endpoint(QString(64, QLatin1Char('b'))), window.code)).ok());
}

TEST_F(LanHubClientTest, WrongCodesAndRefusalsComeBackAsTheHubsErrors) {
    LanPairingWindow window = server->openPairing(QStringLiteral("waiter"), std::nullopt);
    RstException wrong = failure(client->pairViaCode(endpoint(), QStringLiteral("000000") == window.code
                                                                       ? QStringLiteral("111111")
                                                                       : QStringLiteral("000000")));
    EXPECT_EQ(wrong.code(), "PAIRING_CODE_INVALID");
    EXPECT_EQ(wrong.details()["remaining"], 4);
    approve = false;
    EXPECT_EQ(failure(client->pairViaCode(endpoint(), window.code)).code(), "PAIRING_REJECTED");
    // No window: closed.
    EXPECT_EQ(failure(client->pairViaCode(endpoint(), window.code)).code(), "PAIRING_CLOSED");
    // Nothing open: every request fails at once.
    client->teardown();
    EXPECT_EQ(failure(client->floor()).code(), "HUB_UNAVAILABLE");
}

TEST_F(LanHubClientTest, AReconnectionProvesTheKeptPinAgainAndRevocationEndsTheLink) {
    HubCredentials credentials = online();
    signIn();
    // The link drops and comes back: the hub's new connection has no staff session, the client
    // proves the kept PIN again for a new challenge.
    client->teardown();
    EXPECT_EQ(client->state(), HubLinkState::disconnected);
    await(client->connectTo(endpoint(), credentials));
    EXPECT_EQ(client->currentUser()["name"], "Dana");
    EXPECT_EQ(await(client->send(QStringLiteral("OPEN_SESSION"), Json{{"table_id", 2}}))["table_ids"],
              Json::array({2}));

    await(server->revoke(clientUuid));
    ASSERT_TRUE(eventually([&] { return client->state() == HubLinkState::revoked; }));
    // Closing the socket keeps the revoked state for the device link to see.
    EXPECT_TRUE(eventually([&] { return server->connectedCount() == 0; }));
    EXPECT_EQ(client->state(), HubLinkState::revoked);
    EXPECT_EQ(failure(client->floor()).code(), "HUB_UNAVAILABLE");
}

TEST_F(LanHubClientTest, ALostLinkFailsWhatWaitsAndAHubThatStopsAnsweringIsDropped) {
    // The hub goes away while a read waits: the read fails at once, not at its time limit.
    online();
    server->readers[QStringLiteral("ready_queue")] = [](Json) -> QCoro::Task<Json> {
        co_await QCoro::sleepFor(std::chrono::hours(1));
        co_return Json::array();
    };
    auto waiting = client->readyQueueNumbers();
    devices.clear();
    server.reset();
    EXPECT_EQ(failure(std::move(waiting)).code(), "HUB_UNAVAILABLE");
    EXPECT_TRUE(eventually([&] { return client->state() == HubLinkState::disconnected; }));

    // A peer that authenticates and then answers nothing, not even PINGs.
    QuietHub silent(identity());
    LanHubClientTiming timing;
    timing.ping = std::chrono::milliseconds(50);
    onlineAt(silent, timing);
    auto query = client->floor(); // waits far longer than the heartbeat takes
    EXPECT_EQ(failure(std::move(query)).code(), "HUB_UNAVAILABLE");
    EXPECT_EQ(client->state(), HubLinkState::disconnected);
}

TEST_F(LanHubClientTest, SeveralRequestsWaitingAtOnceAllGetTheirEnd) {
    online();
    // Answers that arrive together, then a link that ends under several waiting reads.
    auto floor = client->floor();
    auto staff = client->staffWithPin();
    auto digest = client->query(QStringLiteral("config_digest"));
    EXPECT_EQ(await(std::move(floor))["tables"].size(), 3u);
    EXPECT_EQ(await(std::move(staff)).size(), 1u);
    EXPECT_EQ(await(std::move(digest))["schema_version"], 21);

    server->readers[QStringLiteral("ready_queue")] = [](Json) -> QCoro::Task<Json> {
        co_await QCoro::sleepFor(std::chrono::hours(1));
        co_return Json::array();
    };
    auto first = client->readyQueueNumbers();
    auto second = client->readyQueueNumbers();
    auto third = client->readyQueueNumbers();
    client->teardown();
    EXPECT_EQ(failure(std::move(first)).code(), "HUB_UNAVAILABLE");
    EXPECT_EQ(failure(std::move(second)).code(), "HUB_UNAVAILABLE");
    EXPECT_EQ(failure(std::move(third)).code(), "HUB_UNAVAILABLE");
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(client->state(), HubLinkState::disconnected);
}

TEST_F(LanHubClientTest, ACommandWithoutAnAnswerIsSentAgainUnderItsKeyAtMostThreeTimes) {
    QuietHub hub(identity());
    LanHubClientTiming timing;
    timing.command = std::chrono::milliseconds(200);
    onlineAt(hub, timing);

    // The first attempt goes unanswered; the second is answered.
    hub.answerCommandOn = 2;
    Json data = await(client->send(QStringLiteral("MARK_TABLE_CLEAN"), Json{{"table_id", 1}}));
    EXPECT_EQ(data, (Json{{"done", true}}));
    ASSERT_EQ(hub.keys.size(), 2u);
    EXPECT_EQ(hub.keys[0], hub.keys[1]);
    EXPECT_FALSE(hub.keys[0].empty());

    // None answered: three attempts under one key, then the time-out.
    hub.keys.clear();
    hub.answerCommandOn = 0;
    RstException gaveUp = failure(client->send(QStringLiteral("MARK_TABLE_CLEAN"), Json{{"table_id", 1}},
                                               std::nullopt, QStringLiteral("k-1")));
    EXPECT_EQ(gaveUp.code(), "HUB_UNAVAILABLE");
    EXPECT_EQ(gaveUp.message(), std::optional<std::string>("timeout"));
    EXPECT_EQ(hub.keys, (std::vector<std::string>{"k-1", "k-1", "k-1"}));
}

}  // namespace kelu

// The hub's LAN server over real TLS WebSockets on 127.0.0.1: pairing by code, authentication,
// the connection timers, revocation, the staff session, commands, queries and the event fan-out.
#include "lan_hub_fixture.h"
#include "raw_websocket_peer.h"

#include <set>

namespace kelu {

namespace {

class LanHubServerTest : public LanHubTest {
protected:
    void SetUp() override {
        LanHubTest::SetUp();
        seedFloor();
        seedStaff(true);
    }
    // VERIFY_PIN for the staff member on the device, with a challenge asked over the LAN.
    Json signIn(LanTestDevice &d, std::int64_t user, const QString &pin = QStringLiteral("1234")) {
        Json challenge = d.request(QStringLiteral("QUERY"), Json{{"query", "pin_challenge"}});
        const QString c = QString::fromStdString(challenge["payload"]["data"]["challenge"]);
        return d.request(QStringLiteral("COMMAND"),
                         Json{{"user_id", user}, {"pin_proof", proofFor(pin, record, c).toStdString()},
                              {"challenge", c.toStdString()}},
                         Json{{"command_type", "VERIFY_PIN"}});
    }
};

std::string code(const nlohmann::ordered_json &message) { return message["payload"].value("code", ""); }

} // namespace

TEST_F(LanHubServerTest, PairsByCodeWithTheOperatorsApprovalAndAuthenticates) {
    startServer();
    LanPairingWindow window = server->openPairing(QStringLiteral("waiter"), std::nullopt);
    ASSERT_EQ(window.code.size(), 6);
    LanTestDevice &d = device();
    Json ok = pairByCode(d, window.code);
    ASSERT_EQ(ok["type"], "PAIR_OK") << ok.dump();
    EXPECT_EQ(ok["payload"]["device_role"], "waiter");
    EXPECT_EQ(ok["payload"]["station_id"], nullptr);
    const std::string token = ok["payload"]["local_token"];
    EXPECT_EQ(token.size(), 64u);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].name, QStringLiteral("Waiter 1"));
    EXPECT_EQ(requests[0].fingerprintPrefix, identity().fingerprint().left(32));
    EXPECT_EQ(paired.size(), 1u);
    EXPECT_FALSE(server->pairingWindow()); // the prompt's end closes the window
    // Only the token's hash is kept.
    RawDb raw(path());
    EXPECT_EQ(raw.text("SELECT local_token_hash FROM rst_devices"),
              LanCrypto::sha256Hex(QString::fromStdString(token)).toStdString());
    EXPECT_EQ(raw.text("SELECT paired_via FROM rst_devices"), "CODE");

    Json auth = authenticate(d, token);
    ASSERT_EQ(auth["type"], "AUTH_OK") << auth.dump();
    EXPECT_EQ(auth["payload"]["schema_version"], 21);
    EXPECT_EQ(auth["payload"]["config_digest"], await(dump->digest()).toStdString());
    EXPECT_EQ(auth["payload"]["current_seq"], 0);
    EXPECT_EQ(server->connectedCount(), 1);
    EXPECT_TRUE(server->isConnected(d.uuid));
    EXPECT_EQ(counts, std::vector<int>({1}));

    // The same device on a second socket closes the first; the count stays 1 without a report.
    LanTestDevice &again = device();
    again.uuid = d.uuid;
    EXPECT_EQ(authenticate(again, token)["type"], "AUTH_OK");
    EXPECT_TRUE(d.waitClosed());
    EXPECT_TRUE(eventually([&] { return server->connectedCount() == 1; }));
    EXPECT_EQ(counts, std::vector<int>({1}));
    // A wrong token fails and closes.
    LanTestDevice &thief = device();
    thief.uuid = d.uuid;
    EXPECT_EQ(code(authenticate(thief, std::string(64, 'a'))), "AUTH_FAILED");
    EXPECT_TRUE(thief.waitClosed());
}

TEST_F(LanHubServerTest, RefusedOrWrongPairingStoresNothing) {
    startServer();
    approve = false;
    LanPairingWindow window = server->openPairing(QStringLiteral("pos"), std::nullopt);
    LanTestDevice &d = device();
    EXPECT_EQ(code(pairByCode(d, window.code)), "PAIRING_REJECTED");
    EXPECT_EQ(rows("rst_devices"), 0);
    EXPECT_TRUE(paired.empty());
    EXPECT_FALSE(server->pairingWindow());

    // Five wrong codes, each after its own challenge: 4, 3, 2, 1, 0 left, then the window is gone.
    approve = true;
    window = server->openPairing(QStringLiteral("pos"), std::nullopt);
    const QString wrong = window.code == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    for (int remaining : {4, 3, 2, 1, 0}) {
        Json reply = pairByCode(d, wrong);
        EXPECT_EQ(code(reply), "PAIRING_CODE_INVALID");
        EXPECT_EQ(reply["payload"]["details"]["remaining"], remaining);
    }
    EXPECT_EQ(code(pairByCode(d, window.code)), "PAIRING_CLOSED");

    // A proof over another certificate's fingerprint (a relay in between) does not pass.
    window = server->openPairing(QStringLiteral("pos"), std::nullopt);
    EXPECT_EQ(code(pairByCode(d, window.code, QString(64, QLatin1Char('e')))), "PAIRING_CODE_INVALID");
    // A second proof for one challenge, and a proof without a challenge, are refused.
    EXPECT_EQ(code(d.request(QStringLiteral("PAIR_PROOF"), Json{{"nonce_d", "x"}, {"proof", "y"}})), "VALIDATION_FAILED");
    // An expired window.
    clock = clock.addSecs(301);
    EXPECT_EQ(code(pairByCode(d, window.code)), "PAIRING_CLOSED");
    EXPECT_EQ(rows("rst_devices"), 0);
}

TEST_F(LanHubServerTest, AWindowTakesFiveWrongGuessesInAllWhateverTheAddresses) {
    startServer();
    LanPairingWindow window = server->openPairing(QStringLiteral("pos"), std::nullopt);
    const QString wrong = window.code == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    // Eight strangers on eight addresses each take a challenge while the window is open, then all
    // send a wrong proof in the same turn.
    struct Stranger {
        std::unique_ptr<RawWebSocketPeer> peer;
        QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        std::string proofId;
        QByteArray proof;
    };
    const auto message = [](const QString &type, const QString &uuid, Json payload) {
        Json fields = Json::object();
        fields["payload"] = std::move(payload);
        return LanProtocol::envelope(type, uuid, fields);
    };
    const auto replyTo = [&](const RawWebSocketPeer &peer, const std::string &id) {
        Json found;
        EXPECT_TRUE(eventually([&] {
            for (const QByteArray &text : peer.texts()) {
                Json m = Json::parse(text.toStdString(), nullptr, false);
                if (m.is_object() && m.value("reply_to", Json()) == id) found = std::move(m);
            }
            return !found.is_null() || peer.closed;
        }));
        return found;
    };
    std::vector<Stranger> strangers(8);
    for (std::size_t i = 0; i < strangers.size(); ++i) {
        Stranger &s = strangers[i];
        s.peer = std::make_unique<RawWebSocketPeer>(port, QHostAddress(QStringLiteral("127.0.0.%1").arg(i + 2)));
        ASSERT_TRUE(s.peer->upgrade());
        const Json hello = message(QStringLiteral("HELLO"), s.uuid,
                                   Json{{"device_uuid", s.uuid.toStdString()}, {"protocol_version", 1}, {"pairing", "CODE"}});
        s.peer->sendText(QByteArray::fromStdString(hello.dump()));
        const Json challenge = replyTo(*s.peer, hello["message_id"]);
        ASSERT_EQ(challenge["type"], "CHALLENGE") << challenge.dump();
        const QString nonceH = QString::fromStdString(challenge["payload"]["nonce_h"]);
        const LanPake::Start guess = LanPake::start(LanPake::Side::device, LanCrypto::codeKey(wrong, hubPos, nonceH));
        const Json proof = message(QStringLiteral("PAIR_PROOF"), s.uuid,
                                   Json{{"nonce_d", LanCrypto::nonce().toStdString()},
                                        {"share", LanCrypto::hex(guess.share).toStdString()},
                                        {"proof", std::string(64, 'a')}});
        s.proofId = proof["message_id"];
        s.proof = QByteArray::fromStdString(proof.dump());
    }
    for (Stranger &s : strangers) s.peer->sendText(s.proof);
    std::multiset<int> remaining;
    int closed = 0;
    for (Stranger &s : strangers) {
        const Json reply = replyTo(*s.peer, s.proofId);
        if (code(reply) == "PAIRING_CODE_INVALID") remaining.insert(reply["payload"]["details"]["remaining"].get<int>());
        else {
            EXPECT_EQ(code(reply), "PAIRING_CLOSED") << reply.dump();
            ++closed;
        }
    }
    // Five guesses were tested, counting down to none; the window is gone for everyone after them,
    // the right code included, and no request reached the operator.
    EXPECT_EQ(remaining, (std::multiset<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(closed, 3);
    EXPECT_FALSE(server->pairingWindow());
    LanTestDevice &d = device();
    EXPECT_EQ(code(pairByCode(d, window.code)), "PAIRING_CLOSED");
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(rows("rst_devices"), 0);

    // The operator opens a new window: the device in front of it pairs.
    window = server->openPairing(QStringLiteral("pos"), std::nullopt);
    EXPECT_EQ(pairByCode(d, window.code)["type"], "PAIR_OK");
    EXPECT_EQ(rows("rst_devices"), 1);
}

TEST_F(LanHubServerTest, HelloRulesAndWhatNeedsAuthentication) {
    startServer();
    LanTestDevice &d = device();
    EXPECT_EQ(d.request(QStringLiteral("PING"))["type"], "PONG");
    EXPECT_EQ(code(d.request(QStringLiteral("QUERY"), Json{{"query", "floor"}})), "NOT_AUTHENTICATED");
    // Only a canonical UUID names a device.
    for (const char *bad : {"", "../../etc", "4F0E1C2A-0000-4000-8000-00000000A001", "not-a-uuid"})
        EXPECT_EQ(code(d.request(QStringLiteral("HELLO"), Json{{"device_uuid", bad}, {"protocol_version", 1}})),
                  "VALIDATION_FAILED")
            << bad;
    EXPECT_EQ(code(d.request(QStringLiteral("HELLO"), Json{{"device_uuid", d.uuid.toStdString()},
                                                          {"protocol_version", 1},
                                                          {"pairing", "CODE"}})),
              "PAIRING_CLOSED");
    // Unreadable frames get no answer and leave the connection open.
    d.socket.sendTextMessage(QStringLiteral("{not json"));
    d.socket.sendBinaryMessage(QByteArray("{}"));
    d.socket.sendTextMessage(QStringLiteral("[") .repeated(100) + QStringLiteral("]").repeated(100));
    EXPECT_EQ(d.request(QStringLiteral("PING"))["type"], "PONG");
    // A version the hub does not speak closes the connection.
    Json refused = d.request(QStringLiteral("HELLO"), Json{{"device_uuid", d.uuid.toStdString()},
                                                          {"protocol_version", 2}, {"vmin", 2}});
    EXPECT_EQ(code(refused), "PROTOCOL_VERSION_UNSUPPORTED");
    EXPECT_EQ(refused["payload"]["details"], (Json{{"vmin", 1}, {"vmax", 1}}));
    EXPECT_TRUE(d.waitClosed());
}

TEST_F(LanHubServerTest, TimersCloseSilentAndUnpairedConnections) {
    RstHubOptions options;
    options.authLimit = std::chrono::milliseconds(200);
    options.pairingGrace = std::chrono::milliseconds(600000);
    startServer(options);
    server->openPairing(QStringLiteral("pos"), std::nullopt);
    LanTestDevice &pairing = device();
    pairing.request(QStringLiteral("HELLO"), Json{{"device_uuid", pairing.uuid.toStdString()},
                                                  {"protocol_version", 1}, {"pairing", "CODE"}});
    LanTestDevice &silent = device();
    EXPECT_TRUE(silent.waitClosed());
    // The pairing connection has its grace on top and is still served.
    EXPECT_FALSE(pairing.closed);
    EXPECT_EQ(pairing.request(QStringLiteral("PING"))["type"], "PONG");
}

TEST_F(LanHubServerTest, PairingGraceEndsUnlessAuthenticated) {
    RstHubOptions options;
    // Limits short enough to wait for, long enough for a handshake on a loaded machine.
    options.authLimit = std::chrono::seconds(5);
    options.pairingGrace = std::chrono::seconds(6);
    startServer(options);
    LanTestDevice &d = device();
    // Pairing asked for while no window is open: the grace still applies, then the close.
    EXPECT_EQ(code(d.request(QStringLiteral("HELLO"), Json{{"device_uuid", d.uuid.toStdString()},
                                                          {"protocol_version", 1}, {"pairing", "CODE"}})),
              "PAIRING_CLOSED");
    EXPECT_TRUE(d.waitClosed());
    // An authenticated device outlives both timers.
    LanTestDevice &ok = online(QStringLiteral("pos"));
    LanTestDevice &silent = device();
    EXPECT_TRUE(silent.waitClosed());
    EXPECT_EQ(ok.request(QStringLiteral("PING"))["type"], "PONG");
}

TEST_F(LanHubServerTest, RevocationClosesAndRepairingByCodeRestores) {
    startServer();
    LanTestDevice &d = online(QStringLiteral("waiter"));
    const QString uuid = d.uuid;
    await(server->revoke(uuid));
    EXPECT_TRUE(d.waitClosed());
    bool unsolicited = false;
    for (const auto &m : d.received)
        if (m["type"] == "ERROR" && m["reply_to"].is_null() && code(m) == "DEVICE_REVOKED") unsolicited = true;
    EXPECT_TRUE(unsolicited);
    RawDb raw(path());
    EXPECT_EQ(raw.number("SELECT local_token_hash IS NULL AND revoked_at IS NOT NULL FROM rst_devices"), 1);

    // Pairing again by code clears the revocation.
    LanPairingWindow window = server->openPairing(QStringLiteral("waiter"), std::nullopt);
    LanTestDevice &back = device();
    back.uuid = uuid;
    Json ok = pairByCode(back, window.code);
    ASSERT_EQ(ok["type"], "PAIR_OK");
    EXPECT_EQ(authenticate(back, ok["payload"]["local_token"])["type"], "AUTH_OK");
    // A revocation found by enforcement closes too, even with the right token.
    raw.exec("UPDATE rst_devices SET revoked_at = 1");
    await(server->enforceRevocations());
    EXPECT_TRUE(back.waitClosed());
    LanTestDevice &third = device();
    third.uuid = uuid;
    EXPECT_EQ(code(authenticate(third, ok["payload"]["local_token"])), "DEVICE_REVOKED");
}

TEST_F(LanHubServerTest, CloudPairingWithoutAKeyIsUnknownAndRefreshIsLimited) {
    startServer();
    LanTestDevice &d = device();
    for (int i = 0; i < 3; ++i) {
        Json challenge = d.request(QStringLiteral("HELLO"), Json{{"device_uuid", d.uuid.toStdString()},
                                                                {"protocol_version", 1}, {"pairing", "CLOUD"}});
        ASSERT_EQ(challenge["type"], "CHALLENGE");
        EXPECT_EQ(code(d.request(QStringLiteral("PAIR_PROOF"), Json{{"nonce_d", "n"}, {"proof", "p"}})),
                  "DEVICE_UNKNOWN");
    }
    // One refresh for the three tries: the rest fall within the skip.
    EXPECT_EQ(refreshes, 1);
}

TEST_F(LanHubServerTest, StaffSessionCommandsRateLimitAndReplays) {
    startServer();
    LanTestDevice &d = online(QStringLiteral("waiter"));
    // No staff session: engine commands are refused.
    EXPECT_EQ(code(d.request(QStringLiteral("COMMAND"), Json{{"table_id", 1}}, Json{{"command_type", "OPEN_SESSION"}})),
              "USER_LOCKED");
    Json signedIn = signIn(d, 20);
    ASSERT_EQ(signedIn["type"], "RESULT") << signedIn.dump();
    EXPECT_EQ(signedIn["payload"]["data"]["name"], "Wes");
    // A wrong PIN keeps the session.
    EXPECT_EQ(code(signIn(d, 12, QStringLiteral("9999"))), "PIN_INVALID");

    Json first = d.request(QStringLiteral("COMMAND"), Json{{"table_id", 1}},
                           Json{{"command_type", "OPEN_SESSION"}, {"idempotency_key", "k1"}, {"entity_id", "e1"}});
    ASSERT_EQ(first["type"], "RESULT") << first.dump();
    EXPECT_EQ(first["payload"]["status"], "OK");
    EXPECT_EQ(first["entity_id"], "e1");
    EXPECT_GT(first["payload"]["seq"].get<int>(), 0);
    Json replay = d.request(QStringLiteral("COMMAND"), Json{{"table_id", 1}},
                            Json{{"command_type", "OPEN_SESSION"}, {"idempotency_key", "k1"}});
    EXPECT_EQ(replay["payload"]["status"], "DUPLICATE");
    EXPECT_EQ(replay["payload"]["data"], first["payload"]["data"]);

    // The clock stands still: 20 commands in this second (5 above), then RATE_LIMITED.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(d.request(QStringLiteral("COMMAND"), Json::object(), Json{{"command_type", "LOCK_USER"}})["type"],
                  "RESULT");
    Json limited = d.request(QStringLiteral("COMMAND"), Json::object(), Json{{"command_type", "LOCK_USER"}});
    EXPECT_EQ(code(limited), "RATE_LIMITED");
    EXPECT_EQ(limited["payload"]["retry_after_ms"], 1000);
    EXPECT_EQ(limited["payload"]["retryable"], true);
    clock = clock.addMSecs(1001);
    EXPECT_EQ(d.request(QStringLiteral("COMMAND"), Json::object(), Json{{"command_type", "LOCK_USER"}})["type"],
              "RESULT");
    // An unknown command is the engine's VALIDATION_FAILED or NOT_FOUND, never a crash.
    EXPECT_EQ(d.request(QStringLiteral("COMMAND"), Json::object(), Json{{"command_type", "NOPE"}})["type"], "ERROR");
}

TEST_F(LanHubServerTest, AudiencesStripRulesAndQueriesPerRole) {
    startServer();
    LanTestDevice &pos = online(QStringLiteral("pos"));
    LanTestDevice &waiter = online(QStringLiteral("waiter"));
    LanTestDevice &kds3 = online(QStringLiteral("kds"), 3);
    LanTestDevice &kdsAll = online(QStringLiteral("kds"));
    LanTestDevice &queue = online(QStringLiteral("queue_display"));
    ASSERT_EQ(server->connectedCount(), 5);

    const Json payload{{"display_number", 7}, {"grand_total", 10},
                       {"items", Json::array({{{"name", "Burger"}, {"unit_price", 5}, {"payments", Json::array()}}})},
                       {"method", "cash"}};
    auto emitEvent = [&](const char *type, const char *audience) {
        emit engine->events(RstEmittedEvent{0, QString::fromLatin1(type), QStringLiteral("x"),
                                            QString::fromLatin1(audience), payload});
    };
    emitEvent("A_ALL", "ALL");
    emitEvent("A_POS", "POS");
    emitEvent("A_PUBLIC", "PUBLIC");
    emitEvent("A_ST3", "STATION:3");
    emitEvent("A_ST4", "STATION:4");
    emitEvent("A_LAST", "PUBLIC");
    for (LanTestDevice *d : {&pos, &waiter, &kds3, &kdsAll, &queue})
        ASSERT_TRUE(eventually([&] {
            auto events = d->events();
            return !events.empty() && events.back()["event_type"] == "A_LAST";
        }));
    auto typesOf = [](const LanTestDevice &d) {
        std::vector<std::string> out;
        for (const auto &e : d.events()) out.push_back(e["event_type"]);
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(typesOf(pos), (V{"A_ALL", "A_POS", "A_PUBLIC", "A_ST3", "A_ST4", "A_LAST"}));
    EXPECT_EQ(typesOf(waiter), (V{"A_ALL", "A_PUBLIC", "A_ST3", "A_ST4", "A_LAST"}));
    EXPECT_EQ(typesOf(kds3), (V{"A_PUBLIC", "A_ST3", "A_LAST"}));
    EXPECT_EQ(typesOf(kdsAll), (V{"A_PUBLIC", "A_ST3", "A_ST4", "A_LAST"}));
    EXPECT_EQ(typesOf(queue), (V{"A_PUBLIC", "A_LAST"}));
    EXPECT_EQ(queue.events()[0]["payload"], (Json{{"display_number", 7}}));
    const std::string kitchenText = kds3.events()[0]["payload"].dump();
    EXPECT_EQ(kitchenText.find("grand_total"), std::string::npos);
    EXPECT_EQ(kitchenText.find("unit_price"), std::string::npos);
    EXPECT_NE(kitchenText.find("Burger"), std::string::npos);
    EXPECT_EQ(pos.events()[0]["payload"], payload);
    // One event written once: every device has the same envelope but for a message_id of its own.
    Json fromPos = pos.events()[0];
    Json fromWaiter = waiter.events()[0];
    EXPECT_NE(fromPos["message_id"], fromWaiter["message_id"]);
    EXPECT_TRUE(LanProtocol::isCanonicalUuid(QString::fromStdString(fromWaiter["message_id"])));
    fromPos.erase("message_id");
    fromWaiter.erase("message_id");
    EXPECT_EQ(fromPos, fromWaiter);
    EXPECT_EQ(fromPos["type"], "EVENT");
    EXPECT_EQ(fromPos["device_id"], hubPos.toStdString());

    // A waiter with "take_payment" on its staff session gets POS events too.
    ASSERT_EQ(signIn(waiter, 12)["type"], "RESULT");
    emitEvent("B_POS", "POS");
    EXPECT_TRUE(eventually([&] { return waiter.events().back()["event_type"] == "B_POS"; }));

    // Queries by role.
    EXPECT_EQ(code(queue.request(QStringLiteral("QUERY"), Json{{"query", "floor"}})), "NOT_AUTHORIZED");
    EXPECT_EQ(code(kds3.request(QStringLiteral("QUERY"), Json{{"query", "staff"}})), "NOT_AUTHORIZED");
    EXPECT_EQ(queue.request(QStringLiteral("QUERY"), Json{{"query", "config_digest"}})["type"], "RESULT");
    EXPECT_EQ(kds3.request(QStringLiteral("QUERY"), Json{{"query", "store_config"}})["payload"]["data"]["name"], "Store");
    EXPECT_EQ(code(pos.request(QStringLiteral("QUERY"), Json{{"query", "nope"}})), "VALIDATION_FAILED");
    Json page = pos.request(QStringLiteral("QUERY"), Json{{"query", "config_page"}, {"args", {{"table", "rst_staff"}}}});
    EXPECT_EQ(page["payload"]["data"], (Json{{"table", "rst_staff"}, {"rows", Json::array()}, {"done", true}}));
    Json tables = pos.request(QStringLiteral("QUERY"), Json{{"query", "config_page"}, {"args", {{"table", "rst_tables"}}}});
    EXPECT_EQ(tables["payload"]["data"]["rows"].size(), 3u);
    EXPECT_EQ(pos.request(QStringLiteral("QUERY"), Json{{"query", "floor"}})["payload"]["data"]["tables"].size(), 3u);
    // A queue display with a staff session may not run engine commands.
    EXPECT_EQ(code(queue.request(QStringLiteral("COMMAND"), Json::object(), Json{{"command_type", "OPEN_SESSION"}})),
              "USER_LOCKED");

    // A configuration change reaches every device, without seq.
    await(server->announceConfigChanged());
    EXPECT_TRUE(eventually([&] { return queue.events().back()["event_type"] == "CONFIG_UPDATED"; }));
    EXPECT_FALSE(queue.events().back().contains("seq"));
}

}  // namespace kelu

// A hub with its LAN server on a real database file and a TLS WebSocket on 127.0.0.1, and a
// device client that speaks the protocol over a real TLS connection.
#pragma once

#include "rst_hub_fixture.h"

#include "core/services/memory_secure_store.h"
#include "restaurant/lan/lan_config_dump.h"
#include "restaurant/lan/lan_pake.h"
#include "restaurant/lan/lan_protocol.h"
#include "restaurant/lan/lan_tls_identity.h"
#include "restaurant/lan/rst_hub_server.h"

#include <QSslConfiguration>
#include <QUuid>
#include <QWebSocket>

namespace kelu {

// One device's WebSocket: everything it receives, in order.
class LanTestDevice {
public:
    using Json = nlohmann::ordered_json;

    // Blocks until the socket is connected or 60 seconds have passed; a failure only leaves
    // `connected` false, which LanHubTest::device() checks. The peer's certificate is not verified
    // because the hub's is generated by the tests and no authority vouches for it.
    explicit LanTestDevice(int port) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        socket.setSslConfiguration(tls);
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString &text) {
            received.push_back(Json::parse(text.toStdString()));
        });
        QObject::connect(&socket, &QWebSocket::disconnected, [this] { closed = true; });
        socket.open(QUrl(QStringLiteral("wss://127.0.0.1:%1/").arg(port)));
        // qWaitFor keeps the event loop running, which the sockets need to get through the
        // handshake.
        connected = QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; }, 60000);
    }

    // Sends a message and gives its message_id.
    std::string send(const QString &type, Json payload = Json::object(), Json fields = Json::object()) {
        // The payload is set last and replaces a "payload" in `fields`, which is meant for entries
        // beside it in the envelope.
        fields["payload"] = std::move(payload);
        Json message = LanProtocol::envelope(type, uuid, fields);
        socket.sendTextMessage(QString::fromStdString(message.dump()));
        return message["message_id"];
    }
    // The reply to `id`, waiting for it.
    Json reply(const std::string &id) {
        Json found;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Each poll scans everything received from the start, so a reply that came before
                // this call or between events is still found. A message without reply_to compares
                // as null and never matches.
                for (const auto &m : received)
                    if (m.value("reply_to", Json()) == id) {
                        found = m;
                        return true;
                    }
                // A close also ends the wait, so a device the hub drops does not sit out the 60
                // seconds. Replies are looked for first, so one followed by a close is still
                // returned; with a close alone the result is null.
                return closed;
            },
            60000))
            << "neither a reply to " << id << " nor a close came";
        return found;
    }
    Json request(const QString &type, Json payload = Json::object(), Json fields = Json::object()) {
        return reply(send(type, std::move(payload), std::move(fields)));
    }
    // Only what has arrived so far; a test expecting an event has to wait for it.
    std::vector<Json> events() const {
        std::vector<Json> out;
        for (const auto &m : received)
            if (m["type"] == "EVENT") out.push_back(m);
        return out;
    }
    bool waitClosed() { return QTest::qWaitFor([this] { return closed; }, 60000); }

    QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QWebSocket socket;
    std::vector<Json> received;
    bool connected = false;
    bool closed = false;
};

// Adds the LAN server to the hub fixture. SetUp does not start it, so a test can prepare data and
// options before startServer(); after that, device() opens a bare connection and online() gives
// one that is paired and authenticated. The server's callbacks write into the fields below, where
// tests read them.
class LanHubTest : public RstHubTest {
protected:
    void SetUp() override {
        RstHubTest::SetUp();
        dump = std::make_unique<LanConfigDump>(db());
    }
    void TearDown() override {
        // Requests still running may use the engine and the database, so they finish before
        // anything is torn down. A test that has already reset the server skips the wait.
        if (server) { EXPECT_TRUE(eventually([&] { return server->inFlight() == 0; })); }
        // The devices disconnect first, then the server goes, and both are gone before the base
        // fixture takes down what the server was built on.
        devices.clear();
        server.reset();
        RstHubTest::TearDown();
    }

    static const LanTlsIdentity &identity() {
        // Generated once per test process, so a restarted server shows the same certificate and a
        // pinned fingerprint still matches.
        static const LanTlsIdentity made = LanTlsIdentity::generate();
        return made;
    }

    void startServer(RstHubOptions options = {}) {
        // Overrides whatever the caller passed. The real port is known only once start() returns,
        // so a restart may change it.
        options.portCount = 0; // tests take a port the system picks
        RstHubServer::Callbacks callbacks;
        callbacks.approvePairing = [this](const LanPairRequest &request) -> QCoro::Task<std::optional<bool>> {
            requests.push_back(request);
            // `approve` is read when the hub asks, so a test can switch it between two pairings.
            const bool given = approve;
            co_return given;
        };
        callbacks.refreshDevices = [this]() -> QCoro::Task<void> {
            // Counted before the hook runs, so a refresh shows up even while the hook is still
            // suspended.
            ++refreshes;
            if (refreshDevices) co_await refreshDevices();
        };
        callbacks.onPaired = [this](const LanPairRequest &request) { paired.push_back(request); };
        callbacks.onConnectionCount = [this](int count) { counts.push_back(count); };
        callbacks.storeConfigJson = [] { return Json{{"name", "Store"}}; };
        RstHubServer::Identity id{hubPos, QStringLiteral("0123456789abcdef"), QStringLiteral("Hub"),
                                  identity().fingerprint()};
        // The time comes from a lambda that reads `clock` on each call, so a test can move time
        // while the server runs.
        server = std::make_unique<RstHubServer>(*engine, *queries, *pins, db(), secrets, *dump, id,
                                                identity().toSecurityContext(), callbacks, options,
                                                [this] { return clock; });
        port = await(server->start());
    }

    LanTestDevice &device() {
        // The vector holds pointers, so a returned reference and the `this` captured by the
        // socket's handlers stay valid when more devices are added.
        devices.push_back(std::make_unique<LanTestDevice>(port));
        EXPECT_TRUE(devices.back()->connected);
        return *devices.back();
    }

    // HELLO with pairing by code and the proof made from `code`; the PAIR_PROOF's reply.
    Json pairByCode(LanTestDevice &d, const QString &code, const QString &fingerprint = {}) {
        Json challenge = d.request(QStringLiteral("HELLO"), Json{{"device_uuid", d.uuid.toStdString()},
                                                                 {"protocol_version", 1},
                                                                 {"name", "Waiter 1"},
                                                                 {"platform", "linux"},
                                                                 {"pairing", "CODE"}});
        // A refusal at HELLO goes back to the test as it is; without a challenge there is no nonce
        // to build a proof on.
        if (challenge["type"] != "CHALLENGE") return challenge;
        const QString nonceH = QString::fromStdString(challenge["payload"]["nonce_h"]);
        const QString nonceD = LanCrypto::nonce();
        // The password depends on the hub's nonce as well as the code, so it can be made only
        // after the challenge.
        const QByteArray password = LanCrypto::codeKey(code, hubPos, nonceH);
        const LanPake::Start own = LanPake::start(LanPake::Side::device, password);
        const std::optional<QByteArray> hubShare =
            LanPake::shareFromHex(QString::fromStdString(challenge["payload"].value("share", "")));
        EXPECT_TRUE(hubShare) << challenge.dump();
        // If the exchange yields no key, a filler of 32 bytes takes its place, so a proof is still
        // sent and the test gets the hub's answer instead of a crash.
        const QByteArray key = LanPake::finish(LanPake::Side::device, own, hubShare.value_or(QByteArray()), password,
                                               LanPake::context(hubPos, d.uuid, nonceH, nonceD))
                                   .value_or(QByteArray(32, 'x'));
        // Passing another fingerprint makes the proof speak of a certificate the hub does not
        // have.
        const QString fp = fingerprint.isEmpty() ? identity().fingerprint() : fingerprint;
        Json reply = d.request(QStringLiteral("PAIR_PROOF"),
                               Json{{"nonce_d", nonceD.toStdString()},
                                    {"share", LanCrypto::hex(own.share).toStdString()},
                                    {"proof", LanCrypto::deviceProof(key, d.uuid, nonceD, nonceH, hubPos, fp).toStdString()}});
        // The proof works both ways: the hub must show that it reached the same key for the same
        // nonces and fingerprint.
        if (reply["type"] == "PAIR_OK") {
            EXPECT_EQ(reply["payload"]["hub_proof"], LanCrypto::hubProof(key, nonceD, nonceH, fp).toStdString());
        }
        return reply;
    }
    // The token is the local_token from PAIR_OK, sent with the uuid of the device that was paired.
    Json authenticate(LanTestDevice &d, const std::string &token) {
        return d.request(QStringLiteral("AUTH"), Json{{"device_uuid", d.uuid.toStdString()}, {"local_token", token}});
    }
    // A device of `role` (station for a kitchen display), paired and authenticated.
    LanTestDevice &online(const QString &role, std::optional<std::int64_t> station = {}) {
        // The role and station are set by the window the hub opens; the device does not name them
        // in its HELLO.
        LanPairingWindow window = server->openPairing(role, station);
        LanTestDevice &d = device();
        Json ok = pairByCode(d, window.code);
        EXPECT_EQ(ok["type"], "PAIR_OK") << ok.dump();
        EXPECT_EQ(authenticate(d, ok["payload"]["local_token"])["type"], "AUTH_OK");
        return d;
    }

    // Dana (12, a manager) and, with the waiter, Wes (20), both with the PIN "1234".
    void seedStaff(bool withWaiter = false) {
        // Both members share this record. It stays in the fixture so that a test can read the salt
        // and iterations needed to prove the PIN.
        record = pinRecord(QStringLiteral("1234"));
        Json staff = Json::array(
            {{{"user_id", 12}, {"name", "Dana"}, {"pos_role", "MANAGER"}, {"pin_hash", record.toStdString()}}});
        if (withWaiter)
            staff.push_back({{"user_id", 20}, {"name", "Wes"}, {"pos_role", "WAITER"}, {"pin_hash", record.toStdString()}});
        await(config->replaceStaff(staff));
    }

    QString hubPos = QStringLiteral("4f0e1c2a-0000-4000-8000-00000000a001");
    QString record; // the staff's PIN record
    MemorySecureStore secrets;
    std::unique_ptr<LanConfigDump> dump;
    std::unique_ptr<RstHubServer> server;
    int port = 0;
    bool approve = true;
    int refreshes = 0;
    // What the server's refresh of the devices runs (none: nothing).
    std::function<QCoro::Task<void>()> refreshDevices;
    // Filled when the operator is asked, whatever the answer; `paired` is filled by the server's
    // onPaired callback.
    std::vector<LanPairRequest> requests;
    std::vector<LanPairRequest> paired;
    std::vector<int> counts;
    std::vector<std::unique_ptr<LanTestDevice>> devices;
};

}  // namespace kelu

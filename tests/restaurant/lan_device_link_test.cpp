// The device link against the real hub server over TLS on 127.0.0.1, with the hub's real UDP
// discovery responder on loopback: pairing by code, the configuration copy, reconnection after a
// hub restart, the pinned certificate, the cloud secret, lost credentials, revocation, a dead
// link, retries under one key, and two devices working with one hub.
#include "lan_hub_fixture.h"
#include "loopback_relay.h"

#include "core/models/store_config.h"
#include "core/services/preference_store.h"
#include "core/services/storage_service.h"
#include "data/network/api_client.h"
#include "data/db/tables/restaurant/lan_pairing_key.h"
#include "data/services/lan_enrollment.h"
#include "restaurant/lan/lan_cloud_devices.h"
#include "restaurant/lan/lan_cloud_enrollment.h"
#include "restaurant/lan/lan_device_link.h"
#include "restaurant/sync/rst_config_sync.h"
#include "support/tenant_routes_restaurant.h"
#include "restaurant/lan/lan_discovery_responder.h"
#include "restaurant/lan/lan_hub_client.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWebSocketServer>

namespace kelu {

namespace {

const QString kTag = QStringLiteral("0123456789abcdef");

// One linked device: its own database file, preferences, secure store, hub client and link.
struct Device {
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> db;
    std::shared_ptr<StorageService> storage;
    MemorySecureStore secrets;
    QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::unique_ptr<LanHubClient> client;
    std::unique_ptr<LanDeviceLink> link;
    std::vector<LanLinkPhase> phases;
    std::vector<qint64> waits;
    std::vector<RstChange> changes;
    std::vector<QStringList> restored;
    int browses = 0;
    std::vector<HubOffer> browsed; // what DNS-SD finds



    std::optional<QString> pref(const char *key) const { return storage->prefString(QString::fromLatin1(key)); }
    std::optional<QString> secret(const char *key) { return await(secrets.read(QString::fromLatin1(key))); }
    bool saw(const QString &type) const {
        for (const auto &change : changes)
            if (change.type == type) return true;
        return false;
    }
    std::size_t count(LanLinkPhase phase) const { return std::size_t(std::count(phases.begin(), phases.end(), phase)); }
};

class LanDeviceLinkTest : public LanHubTest {
protected:
    using Json = nlohmann::ordered_json;

    void SetUp() override {
        LanHubTest::SetUp();
        seedFloor();
        seedStaff();
        LanDiscoveryResponder::Readings readings;
        readings.port = [this]() -> std::optional<int> {
            if (!server) return std::nullopt;
            return server->port();
        };
        readings.fingerprint = [this] { return offeredFingerprint; };
        readings.pairingOpen = [this] { return server && server->pairingWindow().has_value(); };
        responder = std::make_unique<LanDiscoveryResponder>(hubPos, kTag, QStringLiteral("Hub"), readings);
        responder->start(QHostAddress::LocalHost, 0);
        offeredFingerprint = identity().fingerprint();
    }
    void TearDown() override {
        for (auto &d : linked) d->link.reset();
        for (auto &d : linked) d->client.reset();
        linked.clear();
        responder.reset();
        LanHubTest::TearDown();
    }

    Device &device(LanHubClientTiming timing = {}, std::chrono::milliseconds listen = std::chrono::milliseconds(1500)) {
        auto d = std::make_unique<Device>();
        EXPECT_TRUE(d->dir.isValid());
        d->db = openDb(d->dir.filePath(QStringLiteral("device.sqlite")));
        d->storage = await(StorageService::create(
            PreferenceStore::open(d->dir.filePath(QStringLiteral("prefs.json"))), std::make_unique<MemorySecureStore>()));
        await(d->storage->savePrefString(QStringLiteral("rst.lan.tenant_tag"), kTag));
        d->client = std::make_unique<LanHubClient>(QStringLiteral("Device"), d->uuid, timing);
        LanDeviceLinkOptions options;
        options.backoffUnit = std::chrono::milliseconds(10);
        options.jitter = [] { return 1.0; };
        options.udp.port = *responder->boundPort();
        options.udp.listen = listen;
        options.udp.targets = [] { return QStringList{QStringLiteral("127.0.0.1")}; };
        Device *raw = d.get();
        // DNS-SD finds what the test puts there (nothing at first: the search goes on to UDP).
        LanHubBrowse browse = [raw](std::optional<QString>, QString) -> QCoro::Task<std::vector<HubOffer>> {
            ++raw->browses;
            std::vector<HubOffer> found = raw->browsed;
            co_return found;
        };
        d->link = std::make_unique<LanDeviceLink>(*d->client, *d->db, browse, *d->storage, d->secrets, options);
        QObject::connect(d->link.get(), &LanDeviceLink::phaseChanged, [raw](LanLinkPhase p) { raw->phases.push_back(p); });
        QObject::connect(d->link.get(), &LanDeviceLink::backingOff, [raw](qint64 ms) { raw->waits.push_back(ms); });
        QObject::connect(d->link.get(), &LanDeviceLink::tablesRestored,
                         [raw](const QStringList &tables, bool ok) {
                             if (ok) raw->restored.push_back(tables);
                         });
        QObject::connect(d->client.get(), &RstGateway::changes, [raw](const RstChange &c) { raw->changes.push_back(c); });
        linked.push_back(std::move(d));
        return *raw;
    }

    bool reaches(Device &d, LanLinkPhase phase) { return eventually([&] { return d.link->phase() == phase; }); }

    // A fresh device paired by the code of a window for `role`, and online.
    Device &pairedDevice(const QString &role = QStringLiteral("pos"), LanHubClientTiming timing = {}) {
        Device &d = device(timing);
        d.link->start();
        EXPECT_TRUE(reaches(d, LanLinkPhase::needsCode));
        LanPairingWindow window = server->openPairing(role, std::nullopt);
        d.link->wakeUp();
        EXPECT_TRUE(eventually([&] { return d.link->pendingOffer().has_value(); }));
        await(d.link->pairWithCode(window.code));
        EXPECT_TRUE(reaches(d, LanLinkPhase::online));
        return d;
    }

    // A fresh device paired by code through the relay, so that the relay is its stored hub.
    Device &pairedThrough(LoopbackRelay &relay, LanHubClientTiming timing) {
        Device &d = device(timing);
        d.link->start();
        EXPECT_TRUE(reaches(d, LanLinkPhase::needsCode));
        LanPairingWindow window = server->openPairing(QStringLiteral("pos"), std::nullopt);
        await(d.link->pairManually(window.code, QStringLiteral(" 127.0.0.1 "), relay.port()));
        EXPECT_TRUE(reaches(d, LanLinkPhase::online));
        EXPECT_EQ(d.pref(LanDeviceLink::kLastPortKey), QString::number(relay.port()));
        return d;
    }

    void signIn(Device &d) {
        auto parsed = LanCrypto::parsePinHash(record);
        await(d.client->verifyPin(12, QStringLiteral("1234"), parsed->salt, parsed->iterations));
    }

    // Every replicated table of a database, in order.
    static std::vector<Json> replica(AppDatabase &database) {
        std::vector<Json> out;
        for (const QString &table : LanConfigDump::tables())
            out.push_back(await(database.run([table](DbConnection &c) { return LanConfigDump::rows(c, table); })));
        return out;
    }

    // A server with another certificate, claiming to be the same hub.
    std::unique_ptr<RstHubServer> impostor(const LanTlsIdentity &other) {
        RstHubServer::Callbacks callbacks;
        callbacks.approvePairing = [](const LanPairRequest &) -> QCoro::Task<std::optional<bool>> { co_return true; };
        RstHubServer::Identity id{hubPos, kTag, QStringLiteral("Hub"), other.fingerprint()};
        RstHubOptions options;
        options.portCount = 0;
        auto made = std::make_unique<RstHubServer>(*engine, *queries, *pins, db(), secrets, *dump, id,
                                                   other.toSecurityContext(), callbacks, options);
        await(made->start());
        return made;
    }

    void stopHub() {
        devices.clear();
        server.reset();
    }

    std::unique_ptr<LanDiscoveryResponder> responder;
    QString offeredFingerprint;
    std::vector<std::unique_ptr<Device>> linked;
};

} // namespace

TEST(LanDeviceLinkBackoff, WaitsDoubleFromOneSecondToFifteenWithinTheSpread) {
    using std::chrono::milliseconds;
    const std::vector<long> expected{1000, 2000, 4000, 8000, 15000, 15000, 15000};
    for (std::size_t failures = 0; failures < expected.size(); ++failures) {
        EXPECT_EQ(LanDeviceLink::backoffDelay(int(failures), 1.0).count(), expected[failures]);
        EXPECT_EQ(LanDeviceLink::backoffDelay(int(failures), 0.8).count(), std::lround(expected[failures] * 0.8));
        EXPECT_EQ(LanDeviceLink::backoffDelay(int(failures), 1.2).count(), std::lround(expected[failures] * 1.2));
    }
    EXPECT_EQ(LanDeviceLink::backoffDelay(1, 1.0, milliseconds(10)).count(), 20);
}

TEST_F(LanDeviceLinkTest, AFreshDevicePairsByCodeCopiesTheConfigurationAndComesBackAfterAHubRestart) {
    // 900 products: the copy takes pages at 0, 400 and 800.
    {
        RawDb raw(path());
        raw.exec("BEGIN");
        for (int i = 0; i < 897; ++i)
            raw.exec("INSERT INTO products (id, name, sale_price) VALUES ('X" + std::to_string(i) + "', 'Item', 1)");
        raw.exec("COMMIT");
    }
    startServer();
    Device &d = device();
    d.link->start();
    EXPECT_EQ(d.link->phase(), LanLinkPhase::searching);

    // Found, but no credentials, no secret and no window open: a code is needed and there is no
    // hub to send it to yet.
    ASSERT_TRUE(reaches(d, LanLinkPhase::needsCode));
    EXPECT_FALSE(d.link->pendingOffer());
    EXPECT_EQ(failure(d.link->pairWithCode(QStringLiteral("123456"))).code(), "PAIRING_CLOSED");

    LanPairingWindow window = server->openPairing(QStringLiteral("waiter"), std::nullopt);
    const std::size_t asked = d.count(LanLinkPhase::needsCode);
    d.link->wakeUp();
    ASSERT_TRUE(eventually([&] { return d.link->pendingOffer().has_value(); }));
    EXPECT_GT(d.count(LanLinkPhase::needsCode), asked); // told again, with the offer
    EXPECT_EQ(d.link->pendingOffer()->pos, hubPos);
    EXPECT_TRUE(d.link->pendingOffer()->pairingOpen);

    await(d.link->pairWithCode(window.code));
    ASSERT_TRUE(reaches(d, LanLinkPhase::online));
    ASSERT_GE(d.phases.size(), 2u);
    EXPECT_EQ(d.phases[d.phases.size() - 2], LanLinkPhase::syncingConfig);
    EXPECT_EQ(d.phases.back(), LanLinkPhase::online);

    // The 15 tables are the hub's, row for row; the digest, endpoint and pinned certificate kept.
    EXPECT_EQ(replica(*d.db), replica(db()));
    EXPECT_EQ(RawDb(d.dir.filePath(QStringLiteral("device.sqlite"))).number("SELECT COUNT(*) FROM products"), 900);
    EXPECT_EQ(d.pref(LanDeviceLink::kConfigDigestKey), await(dump->digest()));
    EXPECT_EQ(d.pref(LanDeviceLink::kLastHostKey), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(d.pref(LanDeviceLink::kLastPortKey), QString::number(port));
    std::optional<HubCredentials> credentials = await(d.link->credentials());
    ASSERT_TRUE(credentials);
    EXPECT_EQ(credentials->fingerprint, identity().fingerprint());
    EXPECT_EQ(credentials->deviceRole, QStringLiteral("waiter"));
    EXPECT_EQ(d.secret(LanDeviceLink::kHubFingerprintKey), identity().fingerprint());
    EXPECT_TRUE(d.storage->cachedStoreConfig());
    EXPECT_TRUE(d.saw(QStringLiteral("HUB_CONNECTED")));
    EXPECT_EQ(server->connectedCount(), 1);

    // The hub goes away: the link searches, backing off 1, 2, 4 … units.
    const std::size_t before = d.waits.size();
    stopHub();
    ASSERT_TRUE(reaches(d, LanLinkPhase::searching));
    ASSERT_TRUE(eventually([&] { return d.waits.size() >= before + 3; }));
    EXPECT_EQ(d.waits[before], 10);
    EXPECT_EQ(d.waits[before + 1], 20);
    EXPECT_EQ(d.waits[before + 2], 40);

    // Back on another port: the stored endpoint fails, discovery finds it and the new port is
    // kept. The content is the same, so nothing is copied again.
    const std::size_t copies = d.restored.size();
    const int oldPort = port;
    startServer();
    ASSERT_TRUE(reaches(d, LanLinkPhase::online));
    if (port != oldPort) {
        EXPECT_EQ(d.pref(LanDeviceLink::kLastPortKey), QString::number(port));
    }
    EXPECT_EQ(d.restored.size(), copies);
    EXPECT_TRUE(eventually([&] { return server->connectedCount() == 1; }));
}

TEST_F(LanDeviceLinkTest, AStoredHubIsReachedWithoutSearchingAndOnlyItsPinnedCertificateIsTrusted) {
    startServer();
    Device &d = pairedDevice();
    const int searches = d.browses;
    d.link->stop();
    EXPECT_EQ(d.client->state(), HubLinkState::disconnected);
    d.link->start();
    ASSERT_TRUE(reaches(d, LanLinkPhase::online));
    EXPECT_EQ(d.browses, searches); // the stored endpoint answered: no discovery traffic

    // Someone else answers in the hub's name, with another certificate, at the stored address
    // and in discovery: the device refuses both and keeps its credentials.
    stopHub();
    ASSERT_TRUE(reaches(d, LanLinkPhase::searching));
    const LanTlsIdentity other = LanTlsIdentity::generate();
    std::unique_ptr<RstHubServer> fake = impostor(other);
    offeredFingerprint = other.fingerprint();
    await(d.storage->savePrefString(QString::fromLatin1(LanDeviceLink::kLastPortKey), QString::number(*fake->port())));
    const std::size_t before = d.waits.size();
    ASSERT_TRUE(eventually([&] { return d.waits.size() >= before + 3; }));
    EXPECT_EQ(fake->connectedCount(), 0);
    EXPECT_EQ(d.link->phase(), LanLinkPhase::searching);
    EXPECT_TRUE(await(d.link->credentials()));

    // An offer without a fingerprint is not refused for that; the handshake still is.
    offeredFingerprint.clear();
    const std::size_t later = d.waits.size();
    ASSERT_TRUE(eventually([&] { return d.waits.size() >= later + 2; }));
    EXPECT_EQ(fake->connectedCount(), 0);
    EXPECT_NE(d.link->phase(), LanLinkPhase::online);

    // The real hub again.
    fake.reset();
    offeredFingerprint = identity().fingerprint();
    startServer();
    ASSERT_TRUE(reaches(d, LanLinkPhase::online));
}

TEST_F(LanDeviceLinkTest, TheCloudSecretPairsOnlyWithAFingerprintFromTheEnrolment) {
    startServer();
    Device &d = device();
    const QString keyFp =
        await(db::storeLanPairingKey(secrets, d.uuid, LanCrypto::cloudKeyFromSecret(QStringLiteral("s-1"))));
    RawDb(path()).exec("INSERT INTO rst_devices (device_uuid, device_role, station_id, lan_secret_hash) VALUES ('" +
                       d.uuid.toStdString() + "', 'kds', 7, '" + keyFp.toStdString() + "')");
    // Credentials that pin no certificate are dropped, not used.
    HubCredentials unpinned;
    unpinned.pos = hubPos;
    unpinned.localToken = QString(64, QLatin1Char('0'));
    await(d.secrets.write(QString::fromLatin1(LanDeviceLink::kCredentialsKey),
                          QString::fromStdString(unpinned.toJson().dump())));
    await(d.storage->savePrefString(QString::fromLatin1(LanDeviceLink::kLastHostKey), QStringLiteral("127.0.0.1")));
    await(d.storage->savePrefString(QString::fromLatin1(LanDeviceLink::kLastPortKey), QString::number(port)));

    // A secret but no fingerprint of the hub: the device waits for a code.
    await(d.link->saveEnrollment(std::nullopt, QStringLiteral("s-1"), kTag));
    d.link->start();
    ASSERT_TRUE(reaches(d, LanLinkPhase::needsCode));
    EXPECT_FALSE(d.secret(LanDeviceLink::kCredentialsKey));
    EXPECT_EQ(RawDb(path()).text("SELECT IFNULL(local_token_hash, '') FROM rst_devices"), "");
    EXPECT_EQ(server->connectedCount(), 0);
    d.link->stop();

    // With the fingerprint the cloud gave at enrolment it pairs without anybody at the hub.
    await(d.link->saveEnrollment(identity().fingerprint().toUpper(), QStringLiteral("s-1"), kTag));
    EXPECT_EQ(d.secret(LanDeviceLink::kHubFingerprintKey), identity().fingerprint());
    d.link->start();
    ASSERT_TRUE(reaches(d, LanLinkPhase::online));
    EXPECT_TRUE(requests.empty());
    std::optional<HubCredentials> credentials = await(d.link->credentials());
    ASSERT_TRUE(credentials);
    EXPECT_EQ(credentials->deviceRole, QStringLiteral("kds"));
    EXPECT_EQ(credentials->stationId, 7);
    EXPECT_EQ(credentials->fingerprint, identity().fingerprint());
}

TEST_F(LanDeviceLinkTest, AnUnknownTokenDropsTheCredentialsAndRevocationEndsTheLink) {
    startServer();
    Device &d = pairedDevice();
    d.link->stop();
    // The hub no longer knows the token.
    RawDb(path()).exec("UPDATE rst_devices SET local_token_hash = NULL");
    const std::size_t asked = d.count(LanLinkPhase::needsCode);
    d.link->start();
    ASSERT_TRUE(eventually([&] { return d.count(LanLinkPhase::needsCode) > asked; }));
    EXPECT_FALSE(d.secret(LanDeviceLink::kCredentialsKey));
    // The pinned fingerprint stays for the next pairing.
    EXPECT_EQ(d.secret(LanDeviceLink::kHubFingerprintKey), identity().fingerprint());

    LanPairingWindow window = server->openPairing(QStringLiteral("pos"), std::nullopt);
    d.link->wakeUp();
    ASSERT_TRUE(eventually([&] { return d.link->pendingOffer().has_value(); }));
    await(d.link->pairWithCode(window.code));
    ASSERT_TRUE(reaches(d, LanLinkPhase::online));

    await(server->revoke(d.uuid));
    ASSERT_TRUE(reaches(d, LanLinkPhase::revoked));
    EXPECT_EQ(d.client->state(), HubLinkState::revoked);
    // The loop has ended: a wake starts no further attempt.
    const std::size_t waits = d.waits.size();
    const int browses = d.browses;
    d.link->wakeUp();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(d.waits.size(), waits);
    EXPECT_EQ(d.browses, browses);
    EXPECT_EQ(d.link->phase(), LanLinkPhase::revoked);
    EXPECT_EQ(server->connectedCount(), 0);
}

// A paired device whose credentials are gone (a store that lost them, a hub that forgot its
// token), on a network where no search finds the hub: it asks for a code for the hub it last
// reached, and a code pairs it there again.
TEST_F(LanDeviceLinkTest, ADeviceWhosePairingIsGoneAsksForACodeForTheHubItLastReached) {
    startServer();
    Device &d = pairedDevice();
    d.link->stop();
    await(d.secrets.remove(QString::fromLatin1(LanDeviceLink::kCredentialsKey)));
    responder.reset();
    const std::size_t asked = d.count(LanLinkPhase::needsCode);
    d.link->start();
    ASSERT_TRUE(eventually([&] { return d.count(LanLinkPhase::needsCode) > asked && d.link->pendingOffer(); }));
    EXPECT_EQ(d.link->pendingOffer()->host, d.pref(LanDeviceLink::kLastHostKey));
    EXPECT_EQ(QString::number(d.link->pendingOffer()->port), d.pref(LanDeviceLink::kLastPortKey));

    LanPairingWindow window = server->openPairing(QStringLiteral("pos"), std::nullopt);
    await(d.link->pairWithCode(window.code));
    ASSERT_TRUE(reaches(d, LanLinkPhase::online));
    EXPECT_TRUE(d.secret(LanDeviceLink::kCredentialsKey));
}

TEST_F(LanDeviceLinkTest, ADeadLinkIsDroppedByTheHeartbeat) {
    startServer();
    LoopbackRelay relay(port);
    LanHubClientTiming timing;
    timing.ping = std::chrono::milliseconds(1000);  // long enough for a loaded machine to answer
    Device &d = pairedThrough(relay, timing);
    ASSERT_EQ(d.link->phase(), LanLinkPhase::online);

    // The hub hangs: nothing comes back, the socket stays open. Three PINGs go unanswered and
    // the next tick drops the link (at 10 s a PING, within 40 s).
    QElapsedTimer since;
    since.start();
    relay.freeze();
    ASSERT_TRUE(eventually([&] { return d.client->state() != HubLinkState::online; }));
    EXPECT_GE(since.elapsed(), 2 * 1000); // at least two PINGs went unanswered
    // The hung address no longer answers; discovery finds the hub where it really listens.
    ASSERT_TRUE(eventually([&] { return d.pref(LanDeviceLink::kLastPortKey) == QString::number(port); }));
    EXPECT_TRUE(reaches(d, LanLinkPhase::online));
    EXPECT_EQ(d.client->state(), HubLinkState::online);
}

TEST_F(LanDeviceLinkTest, ACommandWhoseAnswerIsLateIsSentAgainUnderItsKeyAndRunsOnce) {
    startServer();
    LoopbackRelay relay(port);
    LanHubClientTiming timing;
    timing.command = std::chrono::milliseconds(2000);
    Device &d = pairedThrough(relay, timing);
    ASSERT_EQ(d.link->phase(), LanLinkPhase::online);
    signIn(d);

    // The hub's answer to the first attempt is kept back until the second attempt went out.
    const int writes = relay.deviceWrites();
    relay.holdRepliesFor(2);
    Json opened = await(d.client->send(QStringLiteral("OPEN_SESSION"), Json{{"table_id", 2}}));
    EXPECT_GE(relay.deviceWrites(), writes + 2);
    EXPECT_EQ(rows("rst_sessions"), 1);
    EXPECT_EQ(RawDb(path()).text("SELECT uuid FROM rst_sessions"), opened["uuid"].get<std::string>());
}

TEST_F(LanDeviceLinkTest, AnOrderFromOneDeviceReachesTheOtherAndTheHubOnce) {
    startServer();
    Device &till = pairedDevice(QStringLiteral("pos"));
    Device &waiter = pairedDevice(QStringLiteral("waiter"));
    EXPECT_EQ(server->connectedCount(), 2);
    signIn(till);
    const Json session = await(till.client->send(QStringLiteral("OPEN_SESSION"), Json{{"table_id", 1}}));
    Json item = Json::object();
    item["product_id"] = "P1";
    item["qty"] = 1;
    Json payload = Json::object();
    payload["session_uuid"] = session["uuid"];
    payload["items"] = Json::array({item});
    const Json order = await(till.client->send(QStringLiteral("CREATE_ORDER"), payload, std::nullopt,
                                               QStringLiteral("order-1")));
    ASSERT_TRUE(eventually([&] { return waiter.saw(QStringLiteral("ORDER_CREATED")); }));
    std::size_t created = 0;
    for (const auto &change : waiter.changes)
        if (change.type == QStringLiteral("ORDER_CREATED")) {
            ++created;
            EXPECT_GT(change.seq, 0);
            EXPECT_EQ(change.payload.value("uuid", Json()), order["order_uuid"]);
        }
    EXPECT_EQ(created, 1u);
    // The same order sent again under its key is the stored result, not a second order.
    EXPECT_EQ(await(till.client->send(QStringLiteral("CREATE_ORDER"), payload, std::nullopt, QStringLiteral("order-1"))),
              order);
    EXPECT_EQ(rows("rst_orders"), 1);
    EXPECT_EQ(RawDb(path()).text("SELECT uuid FROM rst_orders"), order["order_uuid"].get<std::string>());
    // The waiter reads the table's session with the order from the hub too.
    const std::optional<Json> detail = await(waiter.client->sessionDetail(QString::fromStdString(session["uuid"])));
    ASSERT_TRUE(detail);
    EXPECT_NE(detail->dump().find(order["order_uuid"].get<std::string>()), std::string::npos);
}

TEST_F(LanDeviceLinkTest, ConfigurationChangesAreCopiedAndAvailabilityAloneLeavesTheDigest) {
    startServer();
    Device &d = pairedDevice();
    RawDb(path()).exec("INSERT INTO products (id, name, sale_price) VALUES ('P4', 'Soup', 6)");
    const std::size_t before = d.restored.size();
    await(server->announceConfigChanged());
    ASSERT_TRUE(eventually([&] { return d.restored.size() > before; }));
    ASSERT_TRUE(reaches(d, LanLinkPhase::online));
    EXPECT_EQ(d.phases[d.phases.size() - 2], LanLinkPhase::syncingConfig);
    EXPECT_EQ(replica(*d.db), replica(db()));
    const QString digest = await(dump->digest());
    EXPECT_EQ(d.pref(LanDeviceLink::kConfigDigestKey), digest);

    // A product marked unavailable: only that table is read again.
    actor = RstActor::fromStaff(std::string("hub-1"), "Boss", "{}", "MANAGER", 1);
    const std::size_t copies = d.restored.size();
    sendOk(QStringLiteral("SET_PRODUCT_AVAILABILITY"), Json{{"product_id", "P2"}, {"available", false}});
    ASSERT_TRUE(eventually([&] { return d.restored.size() > copies; }));
    EXPECT_EQ(d.restored.back(), QStringList{QStringLiteral("rst_unavailable_products")});
    EXPECT_EQ(RawDb(d.dir.filePath(QStringLiteral("device.sqlite"))).text("SELECT product_id FROM rst_unavailable_products"),
              "P2");
    EXPECT_EQ(d.pref(LanDeviceLink::kConfigDigestKey), digest);
}

TEST_F(LanDeviceLinkTest, AHubThatMovedIsFoundByDnsSdAndItsNewAddressKept) {
    startServer();
    Device &d = pairedDevice();
    d.link->stop();
    // The stored port is dead now; DNS-SD knows where the hub is.
    await(d.storage->savePrefString(QString::fromLatin1(LanDeviceLink::kLastPortKey), QStringLiteral("1")));
    HubOffer found;
    found.host = QStringLiteral("127.0.0.1");
    found.port = port;
    found.pos = hubPos;
    found.tn = kTag;
    found.fp = identity().fingerprint().left(32);
    d.browsed = {found};
    // The UDP way would lead nowhere: only DNS-SD can have found it.
    offeredFingerprint = QString(32, QLatin1Char('f'));
    const int browses = d.browses;
    d.link->start();
    ASSERT_TRUE(eventually([&] { return d.pref(LanDeviceLink::kLastPortKey) == QString::number(port); }));
    EXPECT_EQ(d.browses, browses + 1);
    EXPECT_TRUE(reaches(d, LanLinkPhase::online));
    EXPECT_TRUE(eventually([&] { return server->connectedCount() == 1; }));
}

TEST_F(LanDeviceLinkTest, AHubOfAnotherSchemaIsNotUsed) {
    // A hub that answers AUTH with schema version 20.
    QWebSocketServer old(QStringLiteral("old"), QWebSocketServer::SecureMode);
    old.setSslConfiguration(identity().toSecurityContext());
    ASSERT_TRUE(old.listen(QHostAddress::LocalHost, 0));
    int auths = 0;
    QObject::connect(&old, &QWebSocketServer::newConnection, [&] {
        QWebSocket *peer = old.nextPendingConnection();
        peer->setParent(&old);
        QObject::connect(peer, &QWebSocket::textMessageReceived, [&, peer](const QString &text) {
            const Json message = Json::parse(text.toStdString());
            if (message["type"] != "AUTH") return;
            ++auths;
            Json fields{{"reply_to", message["message_id"]},
                        {"payload", {{"current_seq", 0}, {"schema_version", 20}, {"config_digest", "x"}}}};
            peer->sendTextMessage(QString::fromStdString(LanProtocol::envelope(QStringLiteral("AUTH_OK"), hubPos, fields).dump()));
        });
    });
    Device &d = device();
    HubCredentials credentials;
    credentials.pos = hubPos;
    credentials.localToken = QString(64, QLatin1Char('1'));
    credentials.fingerprint = identity().fingerprint();
    await(d.secrets.write(QString::fromLatin1(LanDeviceLink::kCredentialsKey),
                          QString::fromStdString(credentials.toJson().dump())));
    await(d.storage->savePrefString(QString::fromLatin1(LanDeviceLink::kLastHostKey), QStringLiteral("127.0.0.1")));
    await(d.storage->savePrefString(QString::fromLatin1(LanDeviceLink::kLastPortKey), QString::number(old.serverPort())));
    d.link->start();
    ASSERT_TRUE(reaches(d, LanLinkPhase::updateRequired));
    EXPECT_EQ(auths, 1);
    EXPECT_NE(d.client->state(), HubLinkState::online);
    // Nothing was copied from it, and the loop has ended.
    EXPECT_FALSE(d.pref(LanDeviceLink::kConfigDigestKey));
    d.link->wakeUp();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(auths, 1);
    EXPECT_TRUE(d.waits.empty());
}

TEST_F(LanDeviceLinkTest, FailuresInARowBackOffAndForgetKeepsTheEnrolment) {
    // No hub at all.
    Device &d = device({}, std::chrono::milliseconds(50));
    await(d.storage->savePrefString(QString::fromLatin1(LanEnrollment::kEnrolledKey), QStringLiteral("1")));
    d.link->start();
    ASSERT_TRUE(eventually([&] { return d.waits.size() >= 6; }));
    EXPECT_EQ(std::vector<qint64>(d.waits.begin(), d.waits.begin() + 6), (std::vector<qint64>{10, 20, 40, 80, 150, 150}));
    EXPECT_EQ(d.link->phase(), LanLinkPhase::searching);

    await(d.link->saveEnrollment(QString(64, QLatin1Char('e')), QStringLiteral("s"), kTag));
    await(d.storage->savePrefString(QString::fromLatin1(LanDeviceLink::kLastHostKey), QStringLiteral("10.0.0.1")));
    await(d.storage->savePrefString(QString::fromLatin1(LanDeviceLink::kConfigDigestKey), QStringLiteral("d")));
    await(d.link->forget());
    EXPECT_FALSE(d.link->isRunning());
    EXPECT_FALSE(d.secret(LanDeviceLink::kSecretKey));
    EXPECT_FALSE(d.secret(LanDeviceLink::kHubFingerprintKey));
    EXPECT_FALSE(d.pref(LanDeviceLink::kLastHostKey));
    EXPECT_FALSE(d.pref(LanDeviceLink::kConfigDigestKey));
    EXPECT_EQ(d.pref(LanEnrollment::kEnrolledKey), QStringLiteral("1"));
    EXPECT_EQ(d.pref(LanEnrollment::kTenantTagKey), kTag);
}

}  // namespace kelu

namespace kelu {

// The whole way of a device the cloud enrolled: the cloud hands it a LAN secret and the hub's
// fingerprint; the hub, asked by a device it does not know, pulls its configuration, whose
// device records carry the key of that secret; the device then pairs by proof, with nobody at
// the hub approving it.
TEST_F(LanDeviceLinkTest, ADeviceTheCloudEnrolledPairsByItsSecretAfterTheHubPullsTheCloudsDevices) {
    TenantStandIn cloud;
    ASSERT_TRUE(cloud.listen());
    auto tenant = std::make_shared<RestaurantTenant>();
    installRestaurantRoutes(cloud, tenant);
    ApiClientOptions clientOptions;
    clientOptions.extraRoots = {cloud.caCertificate()};
    clientOptions.withSystemRoots = false;
    std::shared_ptr<ApiClient> api = ApiClient::create(std::move(clientOptions));
    api->setTokens(QStringLiteral("cashier-token"), QStringLiteral("device-token"));

    QTemporaryDir hubDir;
    std::shared_ptr<StorageService> hubStorage = await(StorageService::create(
        PreferenceStore::open(hubDir.filePath(QStringLiteral("prefs.json"))), std::make_unique<MemorySecureStore>()));
    await(hubStorage->saveAccount(cloud.baseUrl(), QStringLiteral("shop")));
    RstConfigSync sync(*api, *hubStorage, *config);
    sync.onDevices = [this](Json devices) -> QCoro::Task<void> {
        co_await storeCloudDevices(db(), secrets, std::move(devices));
    };
    refreshDevices = [&sync]() -> QCoro::Task<void> { co_await sync.syncAll(); };
    startServer();
    tenant->hubFingerprint = identity().fingerprint();

    Device &d = device();
    tenant->deviceUuidOf = [&d](const StandInRequest &) { return d.uuid; };
    tenant->enrolRole = QStringLiteral("kds");
    await(d.storage->saveAccount(cloud.baseUrl(), QStringLiteral("shop")));
    LanEnrollmentServices enrolling{*d.storage, *api, []() -> QCoro::Task<void> { co_return; }};
    EXPECT_EQ(await(LanEnrollment::enroll(enrolling, *d.link)), QStringLiteral("kds"));
    // The hub of this fixture serves under its own account tag.
    await(d.storage->savePrefString(QString::fromLatin1(LanEnrollment::kTenantTagKey), kTag));
    await(d.storage->savePrefString(QString::fromLatin1(LanDeviceLink::kLastHostKey), QStringLiteral("127.0.0.1")));
    await(d.storage->savePrefString(QString::fromLatin1(LanDeviceLink::kLastPortKey), QString::number(port)));

    d.link->start();
    ASSERT_TRUE(reaches(d, LanLinkPhase::online))
        << "refreshes " << refreshes << ", pulls " << tenant->bootstrapRequests << ", enrolled " << tenant->enrolled.size()
        << ", rows " << RawDb(path()).text("SELECT COUNT(*) FROM rst_devices") << ", phase " << int(d.link->phase());
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(tenant->bootstrapRequests, 1);
    EXPECT_TRUE(requests.empty());
    const std::optional<HubCredentials> credentials = await(d.link->credentials());
    ASSERT_TRUE(credentials);
    EXPECT_EQ(credentials->deviceRole, QStringLiteral("kds"));

    // The hub's file holds only a fingerprint of the key; the key itself is in its secure store.
    const QByteArray key = LanCrypto::cloudKeyFromSecret(tenant->enrolled.at(0).secret);
    RawDb raw(path());
    const std::string where = " FROM rst_devices WHERE device_uuid = '" + d.uuid.toStdString() + "'";
    EXPECT_EQ(raw.text("SELECT lan_secret_hash" + where), db::lanPairingKeyFingerprint(key).toStdString());
    EXPECT_EQ(raw.text("SELECT paired_via" + where), "CLOUD");
    EXPECT_NE(raw.text("SELECT lan_secret_hash" + where), key.toHex().toStdString());
    EXPECT_EQ(await(db::loadLanPairingKey(secrets, d.uuid, db::lanPairingKeyFingerprint(key))), key);

    // A later pull keeps the device's token: it authenticates again without pairing.
    await(sync.syncAll());
    EXPECT_NE(raw.text("SELECT IFNULL(local_token_hash, '')" + where), "");
}

}  // namespace kelu

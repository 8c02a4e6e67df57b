// The hub's LAN runtime on a real database file, real preferences, TLS on 127.0.0.1 and the
// tenant API stand-in: the kept TLS identity, start, the operator's approval, the devices queued
// for the cloud, the cloud job's outcomes and revocation.
#include "lan_hub_fixture.h"

#include "support/tenant_stand_in.h"

#include "core/services/preference_store.h"
#include "core/services/storage_service.h"
#include "data/network/api_client.h"
#include "restaurant/lan/lan_discovery_responder.h"
#include "restaurant/lan/lan_hub_runtime.h"

#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QUdpSocket>

namespace kelu {

namespace {

// Empty when the payload carries no code, so comparing a PAIR_OK or RESULT with an error code
// fails cleanly. The payload itself must be there and be an object.
std::string code(const nlohmann::ordered_json &message) { return message["payload"].value("code", ""); }

// The operator as a test plays it: every request is kept with its answer callback.
class TestPrompt : public LanPairingPrompt {
public:
    // With immediate set, the answer is given inside this call, before ask() returns, and nothing
    // is added to answers. Without it the callback is kept, and the pairing stays open until the
    // test calls it or the approval limit passes.
    void ask(const LanPairRequest &request, std::function<void(bool)> answer) override {
        asked.push_back(request);
        if (immediate) {
            answer(*immediate);
            return;
        }
        answers.push_back(std::move(answer));
    }
    // True approves and false refuses at once; reset() makes the test answer by hand.
    std::optional<bool> immediate = true;
    std::vector<LanPairRequest> asked;
    // In the order of asking, so an index names a device only if the test knows which proof
    // reached the hub first.
    std::vector<std::function<void(bool)>> answers;
};

// Storage, secrets and the database outlive a runtime here. Calling started() again replaces only
// the runtime and so plays a restart of the hub over what the last one kept. The approval limit
// has to be set before that call, as it is copied into the options there.
class LanHubRuntimeTest : public LanHubTest {
protected:
    void SetUp() override {
        LanHubTest::SetUp();
        ASSERT_TRUE(tenant.listen());
        ApiClientOptions options;
        options.extraRoots = {tenant.caCertificate()};
        options.withSystemRoots = false;
        // Waits between retries end at once, so a failing cloud does not slow the tests.
        options.retryWait = [](std::chrono::milliseconds) -> QCoro::Task<void> { co_return; };
        api = ApiClient::create(std::move(options));
        api->setTokens(QStringLiteral("cashier-token"), QStringLiteral("device-token"));
        ASSERT_TRUE(prefsDir.isValid());
        openStorage();
        // The runtime starts a hub only when this preference is present; one test removes it to
        // show that. The same id comes back as "pos" in the discovery offer.
        await(storage->savePrefString(QStringLiteral("device_uuid"), hubPos));
        await(storage->saveAccount(tenant.baseUrl(), QStringLiteral("demo")));
        // The standing answers are successes. A test that needs a failure enqueues one reply,
        // which is used up by the next matching request, and later requests get the success again.
        tenant.route("PUT", "/api/v2/hub/lan/hub", [](const StandInRequest &) { return StandInReply::ok(); });
        tenant.route("POST", "/api/v2/hub/lan/devices", [](const StandInRequest &) { return StandInReply::ok(); });
        tenant.route("POST", "/api/v2/hub/devices/{id}/revoke",
                     [](const StandInRequest &) { return StandInReply::ok(); });
    }
    void TearDown() override {
        // There may be no runtime or no server here: SetUp can stop at a failed assertion, and one
        // test never gets a hub.
        if (runtime && runtime->server()) {
            EXPECT_TRUE(eventually([&] { return runtime->server()->inFlight() == 0; }));
        }
        devices.clear();
        // The runtime was built over the base fixture's database, engine and queries, so it goes
        // before the base TearDown.
        runtime.reset();
        LanHubTest::TearDown();
    }

    void openStorage() {
        // The old service is let go before the same file is opened again. Only the preferences
        // persist in that file; the secure store made here starts empty, while the TLS identity
        // lives in the separate secrets object given to the runtime.
        storage.reset();
        storage = await(StorageService::create(PreferenceStore::open(prefsDir.filePath(QStringLiteral("prefs.json"))),
                                               std::make_unique<MemorySecureStore>()));
    }

    // A runtime over the fixture's hub; discovery on loopback, a port the system picks.
    LanHubRuntime &makeRuntime() {
        // Every device reference a test still holds dies here, as does the reference to the former
        // runtime. Copy a uuid or token out before calling this again.
        devices.clear();
        runtime.reset();
        // The trailing members start empty, and the two callbacks the tests count are then set by
        // name.
        LanHubRuntimeServices services{*storage, secrets, *api, db(), *engine, *queries, *pins, {}, {}, {}, {}};
        services.refreshConfig = [this]() -> QCoro::Task<void> {
            ++refreshes;
            co_return;
        };
        services.kickSync = [this] { ++kicks; };
        LanHubRuntimeOptions options;
        options.server.portCount = 0;
        // Read once per runtime: a later change of approvalLimit has no effect until the next
        // makeRuntime().
        options.approvalLimit = approvalLimit;
        options.discoveryAddress = QHostAddress::LocalHost;
        options.discoveryPort = 0;
        options.advertise = false;
        runtime = std::make_unique<LanHubRuntime>(services, options);
        runtime->setPrompt(&prompt);
        return *runtime;
    }
    // Replaces any earlier runtime and starts the new one. The port is taken anew each time, since
    // the system picks it and it may differ from the last.
    LanHubRuntime &started() {
        LanHubRuntime &r = makeRuntime();
        await(r.start());
        EXPECT_TRUE(r.isRunning());
        port = r.server() ? *r.server()->port() : 0;
        return r;
    }
    LanHubRuntime &r() { return *runtime; }
    // Belongs to the current runtime, so a test that compares across a restart has to keep the
    // earlier value in a variable.
    QString fingerprint() const { return runtime->identity()->fingerprint(); }
    // A device paired by code through the runtime's server (the prompt answers as it is set).
    Json pairNew(LanTestDevice &d, const QString &role = QStringLiteral("waiter")) {
        // Each call opens its own pairing window. With prompt.immediate empty, this waits until
        // the approval limit refuses the device, so overlapping pairings cannot be made with it.
        LanPairingWindow window = runtime->server()->openPairing(role, std::nullopt);
        return pairByCode(d, window.code, fingerprint());
    }
    // Keeps the order of the queue, so comparing with an array checks the order as well as the
    // members.
    Json pendingUuids() const {
        Json out = Json::array();
        for (const auto &entry : runtime->pendingPaired()) out.push_back(entry["device_uuid"]);
        return out;
    }
    // Overwrites the whole queue in the preferences, past the pairing, so a test chooses the ids
    // and their order. It works on a runtime that is already started: pendingPaired() and
    // syncCloud() see the new list without a restart.
    void queueDevices(const std::vector<std::string> &uuids) {
        Json list = Json::array();
        for (const auto &uuid : uuids)
            list.push_back(Json{{"device_uuid", uuid}, {"name", "D"}, {"platform", nullptr},
                                {"device_role", "waiter"}, {"station_id", nullptr}});
        await(storage->savePrefString(QString::fromLatin1(LanHubRuntime::kPendingPairedKey),
                                      QString::fromStdString(list.dump())));
    }

    TenantStandIn tenant;
    std::shared_ptr<ApiClient> api;
    QTemporaryDir prefsDir;
    std::shared_ptr<StorageService> storage;
    TestPrompt prompt;
    // Long enough that no approval runs out in a test that does not shorten it.
    std::chrono::milliseconds approvalLimit{120000};
    // Counts over all runtimes of a test; a restart does not set it back.
    int kicks = 0;
    // Declared last and so destroyed first, ahead of the storage, the API client and the prompt it
    // was given.
    std::unique_ptr<LanHubRuntime> runtime;
};

} // namespace

TEST_F(LanHubRuntimeTest, StartsOnLoopbackPairsThroughTheOperatorAndKeepsItsCertificate) {
    LanHubRuntime &r = started();
    // Kept apart because started() overwrites port.
    const int firstPort = port;
    // The identity is kept in the secure store as {cert, key}.
    const std::optional<QString> stored = await(secrets.read(QStringLiteral("rst.lan.tls")));
    ASSERT_TRUE(stored);
    const Json identityJson = Json::parse(stored->toStdString());
    EXPECT_TRUE(identityJson["cert"].is_string());
    EXPECT_TRUE(identityJson["key"].is_string());
    const QString firstFingerprint = fingerprint();
    // The prompt and the discovery offer carry only the first 32 of these 64 characters, as
    // checked below.
    EXPECT_EQ(firstFingerprint.size(), 64);
    // A second start changes nothing.
    await(r.start());
    EXPECT_EQ(*r.server()->port(), firstPort);

    // A device pairs by code, the operator approving, and authenticates over TLS.
    LanTestDevice &d = device();
    Json ok = pairNew(d);
    ASSERT_EQ(ok["type"], "PAIR_OK") << ok.dump();
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].deviceUuid, d.uuid);
    EXPECT_EQ(prompt.asked[0].fingerprintPrefix, firstFingerprint.left(32));
    EXPECT_EQ(authenticate(d, ok["payload"]["local_token"])["type"], "AUTH_OK");
    // The count may follow AUTH_OK a little later, so it is waited for.
    EXPECT_TRUE(eventually([&] { return r.connectedDevices.value() == 1; }));
    // It waits for the cloud, and the sync job was asked to run.
    EXPECT_EQ(pendingUuids(), Json::array({d.uuid.toStdString()}));
    // Exactly one: the pairing asked for the sync, and neither the two starts nor the
    // authentication did.
    EXPECT_EQ(kicks, 1);

    // Discovery answers on loopback with the bound port and the fingerprint's start.
    QUdpSocket asker;
    ASSERT_TRUE(asker.bind(QHostAddress::LocalHost, 0));
    // The tag is made from "demo", the tenant of the account saved in SetUp.
    const Json discover{{"proto", "kelupos"}, {"op", "DISCOVER"}, {"v", 1},
                        {"tn", LanProtocol::tenantTag(QStringLiteral("demo")).toStdString()}, {"nonce", "n1"}};
    asker.writeDatagram(QByteArray::fromStdString(discover.dump()), QHostAddress::LocalHost,
                        *r.discovery()->boundPort());
    ASSERT_TRUE(eventually([&] { return asker.hasPendingDatagrams(); }));
    const Json offer = Json::parse(asker.receiveDatagram().data().toStdString());
    EXPECT_EQ(offer["port"], firstPort);
    EXPECT_EQ(offer["fp"], firstFingerprint.left(32).toStdString());
    EXPECT_EQ(offer["pos"], hubPos.toStdString());

    // A new run over the same secure store serves the same certificate, and the paired device
    // authenticates again with its token.
    const std::string token = ok["payload"]["local_token"];
    // Copied before started(), which destroys the device that d refers to.
    const QString deviceUuid = d.uuid;
    started();
    EXPECT_EQ(fingerprint(), firstFingerprint);
    LanTestDevice &back = device();
    // The token was issued to the earlier uuid, so the new connection has to take that uuid before
    // it authenticates.
    back.uuid = deviceUuid;
    EXPECT_EQ(authenticate(back, token)["type"], "AUTH_OK");
}

TEST_F(LanHubRuntimeTest, WithoutARegisteredDeviceThereIsNoHub) {
    await(storage->removePref(QStringLiteral("device_uuid")));
    LanHubRuntime &r = makeRuntime();
    await(r.start());
    EXPECT_FALSE(r.isRunning());
    EXPECT_FALSE(r.server());
    // The start ends before an identity is made: nothing was written to the secure store.
    EXPECT_FALSE(await(secrets.read(QStringLiteral("rst.lan.tls"))));
}

TEST_F(LanHubRuntimeTest, DamagedIdentityIsReplacedAndItsFingerprintPublishedAgain) {
    started();
    const QString old = fingerprint();
    EXPECT_EQ(await(r().syncCloud()), SyncJobOutcome::ok);
    ASSERT_EQ(tenant.requestsTo("PUT", "/api/v2/hub/lan/hub").size(), 1);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(tenant.requestsTo("PUT", "/api/v2/hub/lan/hub")[0].json(), (Json{{"tls_fingerprint", old.toStdString()}}));
    EXPECT_EQ(storage->prefString(QString::fromLatin1(LanHubRuntime::kPublishedFingerprintKey)), old);
    // Published: the next run sends nothing.
    EXPECT_EQ(await(r().syncCloud()), SyncJobOutcome::ok);
    EXPECT_EQ(tenant.requestsTo("PUT", "/api/v2/hub/lan/hub").size(), 1);

    // A missing key, text that does not parse, and fields of the wrong type: each must lead to a
    // new identity, not to a failed start.
    for (const char *damaged : {R"({"cert": "x"})", "not json", R"({"cert": 1, "key": 2})"}) {
        SCOPED_TRACE(damaged);
        await(secrets.write(QStringLiteral("rst.lan.tls"), QString::fromLatin1(damaged)));
        // Every round ends with a publication, so this is the fingerprint of the runtime before
        // the damage.
        const QString before = storage->prefString(QString::fromLatin1(LanHubRuntime::kPublishedFingerprintKey))
                                   .value_or(QString());
        started();
        EXPECT_NE(fingerprint(), before);
        const Json kept = Json::parse(await(secrets.read(QStringLiteral("rst.lan.tls")))->toStdString());
        EXPECT_TRUE(kept["key"].is_string());
        // Requests add up over the rounds, so the check is for one more than before: the changed
        // fingerprint is published once.
        const qsizetype puts = tenant.requestsTo("PUT", "/api/v2/hub/lan/hub").size();
        EXPECT_EQ(await(r().syncCloud()), SyncJobOutcome::ok);
        ASSERT_EQ(tenant.requestsTo("PUT", "/api/v2/hub/lan/hub").size(), puts + 1);
        EXPECT_EQ(tenant.requestsTo("PUT", "/api/v2/hub/lan/hub").back().json()["tls_fingerprint"],
                  fingerprint().toStdString());
    }

    // A refused publication stores nothing and is tried at the next run.
    await(secrets.remove(QStringLiteral("rst.lan.tls")));
    started();
    // The identity was removed, so there is a new fingerprint to publish. This one refusal meets
    // the first sync, and the second gets the standing success. The job reports ok both times;
    // only the stored fingerprint tells them apart.
    tenant.enqueue("PUT", "/api/v2/hub/lan/hub", StandInReply::error(422, QStringLiteral("ERR_VALIDATION")));
    EXPECT_EQ(await(r().syncCloud()), SyncJobOutcome::ok);
    EXPECT_NE(storage->prefString(QString::fromLatin1(LanHubRuntime::kPublishedFingerprintKey)), fingerprint());
    EXPECT_EQ(await(r().syncCloud()), SyncJobOutcome::ok);
    EXPECT_EQ(storage->prefString(QString::fromLatin1(LanHubRuntime::kPublishedFingerprintKey)), fingerprint());
}

TEST_F(LanHubRuntimeTest, CloudJobReportsPairedDevicesInOrderAndKeepsWhatTheCloudCouldNotTake) {
    started();
    // Marks the fingerprint as published, so the job has only the devices to report.
    await(storage->savePrefString(QString::fromLatin1(LanHubRuntime::kPublishedFingerprintKey), fingerprint()));
    const std::string a = "aaaaaaaa-0000-4000-8000-000000000001";
    const std::string b = "bbbbbbbb-0000-4000-8000-000000000002";
    const QString devices = QStringLiteral("/api/v2/hub/lan/devices");
    struct Case {
        const char *name;
        // Answers the first POST only; a second one gets the standing success.
        StandInReply first;
        SyncJobOutcome outcome;
        Json left;
        qsizetype posts;
    };
    // A 503, a 401 or a dropped connection stops the job at device a: one POST, both devices kept,
    // and a retry asked for. A 422 concerns that entry alone, so a is dropped from the queue, b is
    // still sent, and the job ends ok after two POSTs with nothing left.
    const std::vector<Case> cases{
        {"server failure", StandInReply::error(503, QStringLiteral("ERR_UNAVAILABLE")), SyncJobOutcome::retry,
         Json::array({a, b}), 1},
        {"cashier refused", StandInReply::error(401, QStringLiteral("ERR_UNAUTHORIZED")), SyncJobOutcome::retry,
         Json::array({a, b}), 1},
        {"connection dropped", StandInReply::dropped(), SyncJobOutcome::retry, Json::array({a, b}), 1},
        {"entry refused", StandInReply::error(422, QStringLiteral("ERR_VALIDATION")), SyncJobOutcome::ok,
         Json::array(), 2},
        {"both taken", StandInReply::ok(), SyncJobOutcome::ok, Json::array(), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The queue is filled again for each case, since the last two cases empty it.
        queueDevices({a, b});
        tenant.clearRequests();
        tenant.enqueue("POST", devices, c.first);
        EXPECT_EQ(await(r().syncCloud()), c.outcome);
        EXPECT_EQ(pendingUuids(), c.left);
        const auto posts = tenant.requestsTo("POST", devices);
        // Has to stop the test on a mismatch, because the lines below index into the list.
        ASSERT_EQ(posts.size(), c.posts);
        EXPECT_EQ(posts[0].json()["device_uuid"], a);
        EXPECT_EQ(posts[0].json()["device_role"], "waiter");
        if (c.posts > 1) {
            EXPECT_EQ(posts[1].json()["device_uuid"], b);
        }
        EXPECT_TRUE(posts[0].header("x-device-token").has_value());
        EXPECT_TRUE(posts[0].header("authorization").has_value());
    }

    // Without an account there is nothing to report to.
    queueDevices({a});
    await(storage->removePref(QStringLiteral("base_url")));
    tenant.clearRequests();
    EXPECT_EQ(await(r().syncCloud()), SyncJobOutcome::ok);
    EXPECT_TRUE(tenant.requests().isEmpty());
    // The job ends ok without an account, yet the device stays queued.
    EXPECT_EQ(pendingUuids(), Json::array({a}));
}

TEST_F(LanHubRuntimeTest, AnUnansweredApprovalIsARefusalAndALateAnswerChangesNothing) {
    // Set before started(), which copies it into the runtime.
    approvalLimit = std::chrono::milliseconds(300);
    prompt.immediate.reset();
    started();
    LanTestDevice &d = device();
    // Nobody answers the prompt, so this returns only when the 300 ms have passed and the hub
    // refuses by itself.
    Json refused = pairNew(d);
    EXPECT_EQ(code(refused), "PAIRING_REJECTED");
    ASSERT_EQ(prompt.answers.size(), 1u);
    prompt.answers[0](true); // too late
    // The late approval leaves neither a device row nor an entry for the cloud.
    EXPECT_EQ(rows("rst_devices"), 0);
    EXPECT_EQ(runtime->pendingPaired(), Json::array());

    // Overlapping prompts are answered each by itself: the second device's answer comes first.
    approvalLimit = std::chrono::milliseconds(60000);
    started();
    // Drops the late callback of the first part, so that indexes 0 and 1 below mean the first and
    // the second device.
    prompt.answers.clear();
    LanTestDevice &first = device();
    LanTestDevice &second = device();
    // Both devices pair with the code of this one window.
    LanPairingWindow window = runtime->server()->openPairing(QStringLiteral("waiter"), std::nullopt);
    Json c1 = first.request(QStringLiteral("HELLO"), Json{{"device_uuid", first.uuid.toStdString()},
                                                          {"protocol_version", 1}, {"pairing", "CODE"}});
    Json c2 = second.request(QStringLiteral("HELLO"), Json{{"device_uuid", second.uuid.toStdString()},
                                                           {"protocol_version", 1}, {"pairing", "CODE"}});
    ASSERT_EQ(c1["type"], "CHALLENGE");
    ASSERT_EQ(c2["type"], "CHALLENGE");
    // Sends the proof and returns the message id without waiting, because the reply comes only
    // after the operator's answer. The key is agreed from the code, the hub's id, both nonces and
    // the two shares, and the proof also covers the fingerprint of the hub's certificate.
    auto prove = [&](LanTestDevice &dev, const Json &challenge) {
        const QString nonceH = QString::fromStdString(challenge["payload"]["nonce_h"]);
        const QString nonceD = LanCrypto::nonce();
        const QByteArray password = LanCrypto::codeKey(window.code, hubPos, nonceH);
        const LanPake::Start own = LanPake::start(LanPake::Side::device, password);
        const std::optional<QByteArray> hubShare =
            LanPake::shareFromHex(QString::fromStdString(challenge["payload"].value("share", "")));
        // If the share is missing or the exchange fails, a filler key is used: the proof is then
        // wrong and the test fails on the hub's reply instead of on an empty optional.
        const QByteArray key = LanPake::finish(LanPake::Side::device, own, hubShare.value_or(QByteArray()), password,
                                               LanPake::context(hubPos, dev.uuid, nonceH, nonceD))
                                   .value_or(QByteArray(32, 'x'));
        return dev.send(QStringLiteral("PAIR_PROOF"),
                        Json{{"nonce_d", nonceD.toStdString()},
                             {"share", LanCrypto::hex(own.share).toStdString()},
                             {"proof", LanCrypto::deviceProof(key, dev.uuid, nonceD, nonceH, hubPos, fingerprint())
                                           .toStdString()}});
    };
    // The first device's proof goes out first, and the test takes answers[0] as the first device's
    // prompt on that ground.
    const std::string p1 = prove(first, c1);
    const std::string p2 = prove(second, c2);
    ASSERT_TRUE(eventually([&] { return prompt.answers.size() == 2; }));
    // Answered in reverse order: if the runtime mixed up its open prompts, the first device would
    // get this approval.
    prompt.answers[1](true);
    EXPECT_EQ(second.reply(p2)["type"], "PAIR_OK");
    prompt.answers[0](false);
    EXPECT_EQ(code(first.reply(p1)), "PAIRING_REJECTED");
    // Only the approved device is queued for the cloud.
    EXPECT_EQ(pendingUuids(), Json::array({second.uuid.toStdString()}));

    // Without a prompt nobody can approve: refused at once.
    runtime->setPrompt(nullptr);
    LanTestDevice &third = device();
    EXPECT_EQ(code(pairNew(third)), "PAIRING_REJECTED");
}

TEST_F(LanHubRuntimeTest, RevocationStandsLocallyAndEncodesTheDeviceInTheCloudPath) {
    started();
    LanTestDevice &d = device();
    Json ok = pairNew(d);
    ASSERT_EQ(ok["type"], "PAIR_OK");
    ASSERT_EQ(authenticate(d, ok["payload"]["local_token"])["type"], "AUTH_OK");

    // The cloud failing changes nothing of the local revocation.
    const QString revokePath = QStringLiteral("/api/v2/hub/devices/%1/revoke").arg(d.uuid);
    // One failure for this device's path, ahead of the standing success.
    tenant.enqueue("POST", revokePath, StandInReply::error(500, QStringLiteral("ERR_SERVER")));
    await(runtime->revoke(d.uuid));
    EXPECT_TRUE(d.waitClosed());
    bool told = false;
    // An ERROR with a null reply_to answers no request: the hub sent it on its own before closing
    // the connection.
    for (const auto &m : d.received)
        if (m["type"] == "ERROR" && m["reply_to"].is_null() && code(m) == "DEVICE_REVOKED") told = true;
    EXPECT_TRUE(told);
    // At least one, as the test does not fix how often a failed request is repeated.
    EXPECT_GE(tenant.requestsTo("POST", revokePath).size(), 1);
    RawDb raw(path());
    EXPECT_NE(raw.number("SELECT revoked_at FROM rst_devices"), 0);

    // Whatever the id holds stays inside its one path segment.
    const QString odd = QStringLiteral("a/../b?c#d e");
    // No such device was paired, yet the cloud is still asked. Unescaped, the slashes would add
    // path segments, the question mark would begin a query and the hash a fragment; here they
    // become %2F, %3F and %23, and the space %20.
    await(runtime->revoke(odd));
    bool found = false;
    for (const auto &request : tenant.requests())
        if (request.path == QStringLiteral("/api/v2/hub/devices/a%2F..%2Fb%3Fc%23d%20e/revoke")) found = true;
    EXPECT_TRUE(found);
}

TEST_F(LanHubRuntimeTest, AfterAConfigurationSyncRevokedDevicesGoAndTheRestHearOfTheChange) {
    started();
    LanTestDevice &keep = device();
    Json k = pairNew(keep);
    ASSERT_EQ(authenticate(keep, k["payload"]["local_token"])["type"], "AUTH_OK");
    LanTestDevice &gone = device();
    Json g = pairNew(gone);
    ASSERT_EQ(authenticate(gone, g["payload"]["local_token"])["type"], "AUTH_OK");
    // The cloud's configuration revoked the second device.
    RawDb(path()).exec("UPDATE rst_devices SET revoked_at = 1 WHERE device_uuid = '" + gone.uuid.toStdString() + "'");
    // The row was changed straight in the database, so the running server has heard nothing yet;
    // this call has to find the revoked device from the rows and close its connection.
    await(runtime->afterConfigSync());
    EXPECT_TRUE(gone.waitClosed());
    // The event is pushed without a request, so it is waited for, and it must be the latest one
    // received.
    EXPECT_TRUE(eventually([&] {
        auto events = keep.events();
        return !events.empty() && events.back()["event_type"] == "CONFIG_UPDATED";
    }));
    EXPECT_FALSE(keep.closed);
}

}  // namespace kelu

// LanDeviceLink: keeps a device that is not the hub linked to it. Each attempt tries the hub it
// reached last, then looks for it (DNS-SD, then UDP), pairs the first time (with the LAN secret
// the cloud issued at enrolment, or with the code the hub shows), authenticates the hub client,
// checks the schema, copies the hub's configuration tables when the hub's digest changed (all
// fetched first, then written in one transaction) and adopts the hub's store configuration. A
// lost link is tried again at once, then with a back-off of 1, 2, 4, 8 and at most 15 s.
//
// The hub's certificate is trusted only by its pinned fingerprint. A certificate is pinned only
// by a pairing whose proofs cover the fingerprint this device saw: stored credentials that name
// no fingerprint are dropped (the device pairs again), and a device that knows no fingerprint of
// its hub pairs only by the code the hub shows, never by the cloud secret alone.
#pragma once

#include "restaurant/lan/hub_offer.h"
#include "restaurant/lan/lan_config_dump.h"
#include "restaurant/lan/lan_discovery.h"
#include "restaurant/lan/lan_hub_client.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <coroutine>
#include <map>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kelu {

class AppDatabase;
class SecureStore;
class StorageService;

enum class LanLinkPhase { searching, needsCode, syncingConfig, online, revoked, updateRequired };

// The DNS-SD browse: the offers of the wanted hub (any, when none) of this tenant tag.
using LanHubBrowse = std::function<QCoro::Task<std::vector<HubOffer>>(std::optional<QString> pos, QString tenantTag)>;

struct LanDeviceLinkOptions {
    // The back-off waits 1, 2, 4, 8 and at most 15 of these, times the random factor.
    std::chrono::milliseconds backoffUnit{1000};
    // A factor from 0.8 to 1.2; uniformly random by default.
    std::function<double()> jitter;
    LanDiscoveryOptions udp;
};

class LanDeviceLink : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    using Options = LanDeviceLinkOptions;

    static constexpr int kSchemaVersion = 21;
    static constexpr char kCredentialsKey[] = "rst.lan.creds";
    static constexpr char kSecretKey[] = "rst.lan.secret";
    static constexpr char kHubFingerprintKey[] = "rst.lan.hub_fp";
    static constexpr char kLastHostKey[] = "rst.lan.last_host";
    static constexpr char kLastPortKey[] = "rst.lan.last_port";
    static constexpr char kConfigDigestKey[] = "rst.lan.config_digest";

    LanDeviceLink(LanHubClient &client, AppDatabase &db, LanHubBrowse browse, StorageService &storage,
                  SecureStore &secrets, Options options = {}, QObject *parent = nullptr);
    ~LanDeviceLink() override;

    LanLinkPhase phase() const { return _phase; }
    // The hub a typed pairing code goes to.
    const std::optional<HubOffer> &pendingOffer() const { return _pendingOffer; }

    // Starts the link once; later calls do nothing while it runs.
    void start();
    // Stops the loop and closes the client's link.
    void stop();
    bool isRunning() const { return _running; }

    // The stored credentials; none when missing, unreadable or incomplete.
    QCoro::Task<std::optional<HubCredentials>> credentials();
    // Pairs with the pending offer's hub; PAIRING_CLOSED without one. Wakes the loop.
    QCoro::Task<void> pairWithCode(QString code);
    // Pairs with a hub given by address.
    QCoro::Task<void> pairManually(QString code, QString host, int port);
    // Stops and forgets the hub: credentials, secret, pinned fingerprint, endpoint and digest.
    QCoro::Task<void> forget();
    // What the cloud's enrolment gives: the secret, the tenant tag and (when known) the hub's
    // certificate fingerprint.
    QCoro::Task<void> saveEnrollment(std::optional<QString> hubFingerprint, QString lanSecret, QString tenantTag);
    // Ends the loop's current wait at once.
    void wakeUp();

    // min(2^min(failures, 4), 15) units times the factor, in whole milliseconds.
    static std::chrono::milliseconds backoffDelay(int failures, double factor,
                                                  std::chrono::milliseconds unit = std::chrono::milliseconds(1000));

signals:
    void phaseChanged(kelu::LanLinkPhase phase);
    // The loop waits this long before its next attempt.
    void backingOff(qint64 milliseconds);
    // A copy of these tables was written (or failed, with ok false).
    void tablesRestored(QStringList tables, bool ok);

private:
    using Alive = std::shared_ptr<bool>;

    QCoro::Task<void> loop(Alive alive, std::uint64_t run);
    QCoro::Task<bool> connectOnce(Alive alive);
    QCoro::Task<std::vector<HubOffer>> discover(Alive alive, std::optional<QString> pos);
    QCoro::Task<void> restoreConfigIfChanged(Alive alive);
    QCoro::Task<void> restoreTables(Alive alive, QStringList tables);
    // A restore a change notice asked for; its failure leaves the stored digest as it was.
    QCoro::Task<void> restoreOnNotice(Alive alive, bool availabilityOnly);
    QCoro::Task<void> adoptStoreConfig(Alive alive);
    QCoro::Task<void> saveCredentials(const HubCredentials &credentials, const HubOffer &offer);
    // Until wakeUp or the limit; a wait the link's end cuts short is never resumed.
    QCoro::Task<void> waitForWake(Alive alive, std::optional<std::chrono::milliseconds> limit);
    void resumeWaiter(std::uint64_t id);
    void onClientState(HubLinkState state);
    void onChange(const RstChange &change);
    void setPhase(LanLinkPhase phase);
    QCoro::Task<std::optional<QString>> secret(const char *key);

    LanHubClient &_client;
    AppDatabase &_db;
    LanHubBrowse _browse;
    StorageService &_storage;
    SecureStore &_secrets;
    Options _options;
    LanDiscovery _udp;
    LanConfigDump _dump;
    LanLinkPhase _phase = LanLinkPhase::searching;
    std::optional<HubOffer> _pendingOffer;
    bool _running = false;
    std::uint64_t _nextWaiter = 0;
    std::map<std::uint64_t, std::coroutine_handle<>> _waiting; // parked waits by number
    std::uint64_t _run = 0; // which start the running loop belongs to
    QMetaObject::Connection _states;
    QMetaObject::Connection _changes;
    Alive _alive = std::make_shared<bool>(true);
};

}  // namespace kelu

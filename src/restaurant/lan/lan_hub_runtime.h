// LanHubRuntime: the hub's side of the LAN link as the hub till runs it. On start it loads (or
// makes once) the hub's TLS identity from the secure store ("rst.lan.tls"), binds the hub server
// on the first free port from 47600, answers UDP discovery on 47610 and advertises the hub over
// DNS-SD. It puts every device that proved a pairing code before the operator (no answer within
// 120 s is a refusal), keeps the devices paired by code until the cloud has them
// ("rst.lan.pending_paired"), publishes the certificate fingerprint ("rst.lan.published_fp") and
// revokes devices on the hub and in the cloud.
//
// There is no stop: once running, the hub serves for the rest of the process. A till that never
// registered (no "device_uuid") runs no hub; no free port or a taken discovery port leaves the
// hub without that part, silently.
#pragma once

#include "core/utils/observable.h"
#include "data/services/sync_job.h"
#include "restaurant/lan/lan_pairing.h"
#include "restaurant/lan/lan_tls_identity.h"
#include "restaurant/lan/rst_hub_readers.h"
#include "restaurant/lan/rst_hub_server.h"

#include <QCoro/QCoroTask>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace kelu {

class ApiClient;
class AppDatabase;
class AppLogger;
class LanConfigDump;
class LanDiscoveryResponder;
class LanMdnsAdvertiser;
class RstEngine;
class RstPinVerifier;
class RstQueries;
class SecureStore;
class StorageService;

// What the runtime needs of the rest of the program.
struct LanHubRuntimeServices {
    StorageService &storage; // preferences
    SecureStore &secrets;    // the hub's identity and the devices' pairing keys
    ApiClient &api;
    AppDatabase &db;
    RstEngine &engine;
    RstQueries &queries;
    RstPinVerifier &pins;
    // Pulls the restaurant configuration from the cloud again (and so the devices' cloud keys).
    std::function<QCoro::Task<void>()> refreshConfig;
    // The POS cash shift: "open", "none", or none when the server could not tell.
    std::function<QCoro::Task<std::optional<QString>>()> shiftState;
    // Asks the sync scheduler to run its jobs soon.
    std::function<void()> kickSync;
    // The engine's reads of reservations, deliveries and QR requests, as far as it has them.
    RstHubEngineReads engineReads;
    AppLogger *logger = nullptr;
};

struct LanHubRuntimeOptions {
    RstHubOptions server;
    std::chrono::milliseconds approvalLimit{120000};
    QHostAddress discoveryAddress = QHostAddress::AnyIPv4;
    quint16 discoveryPort = 47610;
    bool advertise = true; // over DNS-SD
};

class LanHubRuntime : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    using Options = LanHubRuntimeOptions;

    static constexpr char kPublishedFingerprintKey[] = "rst.lan.published_fp";
    static constexpr char kPendingPairedKey[] = "rst.lan.pending_paired";
    static constexpr char kSyncJobName[] = "rst_lan_hub";

    LanHubRuntime(LanHubRuntimeServices services, Options options = {}, QObject *parent = nullptr);
    ~LanHubRuntime() override;

    // Does nothing when running (or starting) already, or once stopped.
    QCoro::Task<void> start();
    bool isRunning() const;
    // Closes the server, the discovery answers and the advertisement, for good (a sign-out).
    void stop();

    // The screens' approval prompt; without one every pairing request is refused at once.
    void setPrompt(LanPairingPrompt *prompt) { _prompt = prompt; }
    // Forgets the prompt when it is this one (a screen that goes after another took its place).
    void releasePrompt(const LanPairingPrompt *prompt) {
        if (_prompt == prompt) _prompt = nullptr;
    }
    // Refreshes the DNS-SD advertisement when the pairing flag changed since the last one.
    void advertise();

    // The sync job "rst_lan_hub": publishes the fingerprint, then reports the devices paired by
    // code, oldest first. Retry when the cloud could not take them now.
    QCoro::Task<SyncJobOutcome> syncCloud();
    SyncJob syncJob();
    // After a restaurant configuration sync or a completed catalog sync.
    QCoro::Task<void> afterConfigSync();
    // Locally first (that stands whatever the cloud answers), then in the cloud.
    QCoro::Task<void> revoke(QString deviceUuid);

    // The devices paired by code and not yet reported to the cloud.
    Json pendingPaired() const;

    RstHubServer *server() const { return _server.get(); }
    const std::optional<LanTlsIdentity> &identity() const { return _identity; }
    LanDiscoveryResponder *discovery() const { return _discovery.get(); }
    Observable<int> connectedDevices{0};

private:
    QCoro::Task<LanTlsIdentity> loadIdentity();
    QCoro::Task<std::optional<bool>> askOperator(LanPairRequest request);
    void settleApproval(std::uint64_t id, bool approved);
    void queuePaired(const LanPairRequest &request);
    void logInfo(const QString &text) const;

signals:
    // One pairing request's answer became known (or its time ran out).
    void approvalSettled(quint64 id);

private:
    LanHubRuntimeServices _services;
    Options _options;
    LanPairingPrompt *_prompt = nullptr;
    bool _starting = false;
    bool _stopped = false;
    std::optional<LanTlsIdentity> _identity;
    std::unique_ptr<LanConfigDump> _dump;
    std::unique_ptr<RstHubServer> _server;
    std::unique_ptr<LanDiscoveryResponder> _discovery;
    std::unique_ptr<LanMdnsAdvertiser> _mdns;
    std::optional<bool> _advertisedPairing;
    QString _hubName;
    QString _tenantTag;
    std::uint64_t _nextApproval = 0;
    std::map<std::uint64_t, std::optional<bool>> _approvals; // open prompts and their answer
};

}  // namespace kelu

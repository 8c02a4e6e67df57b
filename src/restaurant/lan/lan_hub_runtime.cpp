/*
 * Runs the hub on the till. start() loads the TLS identity, hands the server callbacks that lead
 * back into this object, binds it, and only then opens discovery and the advertisement, which both
 * report the bound port. A pairing request waits in askOperator() for the prompt or a timer, and a
 * paired device stays queued in the preferences until syncCloud() has posted it. The longer
 * methods are coroutines, so the stopped flag and the queue can change while they wait and are
 * read again afterwards. stop() is final, since nothing clears the flag it sets.
 */
#include "restaurant/lan/lan_hub_runtime.h"

#include "core/logging/app_logger.h"
#include "core/models/cashier.h"
#include "core/models/store_config.h"
#include "core/services/secure_store.h"
#include "core/services/storage_service.h"
#include "data/network/api_client.h"
#include "restaurant/lan/lan_config_dump.h"
#include "restaurant/lan/lan_discovery_responder.h"
#include "restaurant/lan/lan_mdns_advertiser.h"
#include "restaurant/lan/lan_protocol.h"

#include <QCoro/QCoroSignal>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <stdexcept>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// The stored form of a paired device is also the body that syncCloud() posts. An absent platform
// or station becomes JSON null, so each entry has all five keys.
Json pendingEntry(const LanPairRequest &request) {
    Json entry = Json::object();
    entry["device_uuid"] = request.deviceUuid.toStdString();
    entry["name"] = request.name.toStdString();
    entry["platform"] = request.platform ? Json(request.platform->toStdString()) : Json();
    entry["device_role"] = request.deviceRole.toStdString();
    entry["station_id"] = request.stationId ? Json(*request.stationId) : Json();
    return entry;
}

ApiCallOptions deviceAndCashier() {
    ApiCallOptions options;
    options.withCashier = true;
    options.withDevice = true;
    return options;
}

} // namespace

LanHubRuntime::LanHubRuntime(LanHubRuntimeServices services, Options options, QObject *parent)
    : QObject(parent), _services(std::move(services)), _options(std::move(options)) {}

// Defaulted here because the header only forward declares some types behind the unique_ptr
// members. Members go in reverse order of declaration: discovery before the server it reads, and
// the server before the dump it was built with.
LanHubRuntime::~LanHubRuntime() = default;

void LanHubRuntime::logInfo(const QString &text) const {
    (_services.logger ? *_services.logger : AppLogger::instance()).info(LogCategory::sync, text.toStdString());
}

// The port decides, not the pointer: stop() closes the server but keeps the object.
bool LanHubRuntime::isRunning() const { return _server && _server->port().has_value(); }

QCoro::Task<LanTlsIdentity> LanHubRuntime::loadIdentity() {
    const QString key = QString::fromLatin1(LanTlsIdentity::kStoreKey);
    std::optional<QString> stored = co_await _services.secrets.read(key);
    if (stored) {
        std::optional<LanTlsIdentity> identity;
        try {
            identity = LanTlsIdentity::fromJson(Json::parse(stored->toStdString()));
        } catch (const Json::exception &) {
            identity.reset();
        }
        // Text that does not parse and an identity that is not usable both fall through to a new
        // one. That changes the fingerprint clients have pinned, hence the log line. The new
        // identity is written before it is returned, so a failed write makes start() fail instead
        // of serving a certificate that the next run would not have.
        if (identity && identity->isUsable()) co_return std::move(*identity);
        logInfo(QStringLiteral("lan hub: the stored TLS identity is unreadable; a new one is made and devices pair again"));
    }
    LanTlsIdentity made = LanTlsIdentity::generate();
    const QString text = QString::fromStdString(made.toJson().dump());
    co_await _services.secrets.write(key, text);
    co_return made;
}

QCoro::Task<void> LanHubRuntime::start() {
    // _starting covers the waits below, during which _server is still null; without it a second
    // call would build a second server. Each failing path clears it again, so a later call can
    // retry.
    if (_server || _starting || _stopped) co_return;
    const std::optional<QString> pos = _services.storage.prefString(QStringLiteral("device_uuid"));
    if (!pos || pos->isEmpty()) co_return; // a till that never registered runs no hub
    _starting = true;
    try {
        _identity = co_await loadIdentity();
    } catch (...) {
        _starting = false;
        throw;
    }
    _dump = std::make_unique<LanConfigDump>(_services.db);
    _tenantTag = LanProtocol::tenantTag(_services.storage.subdomain().value_or(QString()));
    const std::optional<Cashier> cashier = _services.storage.cashier();
    _hubName = cashier ? QString::fromStdString(cashier->name) : QString();

    RstHubServer::Callbacks callbacks;
    callbacks.approvePairing = [this](const LanPairRequest &request) { return askOperator(request); };
    callbacks.refreshDevices = [this]() -> QCoro::Task<void> {
        // The outer lambda only passes a task on and is no coroutine itself. The empty task comes
        // from a lambda without captures, so nothing it needs dies with that temporary.
        if (!_services.refreshConfig) return []() -> QCoro::Task<void> { co_return; }();
        return _services.refreshConfig();
    };
    callbacks.onPaired = [this](const LanPairRequest &request) { queuePaired(request); };
    callbacks.onConnectionCount = [this](int count) { connectedDevices.setValue(count); };
    callbacks.storeConfigJson = [this]() -> Json {
        const std::optional<StoreConfig> config = _services.storage.cachedStoreConfig();
        return config ? Json(config->toJson()) : Json();
    };
    callbacks.shiftState = [this]() -> QCoro::Task<std::optional<QString>> {
        if (!_services.shiftState)
            return []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }();
        return _services.shiftState();
    };
    RstHubServer::Identity id{*pos, _tenantTag, _hubName, _identity->fingerprint()};
    auto server = std::make_unique<RstHubServer>(_services.engine, _services.queries, _services.pins, _services.db,
                                                 _services.secrets, *_dump, id, _identity->toSecurityContext(),
                                                 callbacks, _options.server);
    server->readers = rstHubReaders(_services.queries, _services.engineReads, [] { return QDateTime::currentDateTime(); });
    try {
        co_await server->start();
    } catch (const LanNoFreePort &) {
        _starting = false;
        logInfo(QStringLiteral("lan hub: no free port; the hub does not run"));
        co_return;
    } catch (...) {
        _starting = false;
        throw;
    }
    _server = std::move(server);
    _starting = false;
    // A stop() that ran during the waits above found no server to close, so it is closed here,
    // before discovery or the advertisement can point at it.
    if (_stopped) {
        _server->stop();
        co_return;
    }
    logInfo(QStringLiteral("lan hub: serving on port %1").arg(*_server->port()));

    // The readings hold this raw pointer, so discovery must never outlive the server; stop() and
    // the member order both drop discovery first.
    RstHubServer *serving = _server.get();
    const QString fingerprint = _identity->fingerprint();
    LanDiscoveryResponder::Readings readings;
    readings.port = [serving] { return serving->port(); };
    readings.fingerprint = [fingerprint] { return fingerprint; };
    readings.pairingOpen = [serving] { return serving->pairingWindow().has_value(); };
    _discovery = std::make_unique<LanDiscoveryResponder>(*pos, _tenantTag, _hubName, readings);
    try {
        _discovery->start(_options.discoveryAddress, _options.discoveryPort);
    } catch (const std::runtime_error &e) {
        logInfo(QStringLiteral("lan hub: no UDP discovery (%1)").arg(QString::fromUtf8(e.what())));
    }
    advertise();
}

void LanHubRuntime::stop() {
    _stopped = true;
    _mdns.reset();
    _discovery.reset();
    if (_server) _server->stop();
    connectedDevices.setValue(0);
}

void LanHubRuntime::advertise() {
    if (!isRunning() || !_options.advertise) return;
    const bool pairing = _server->pairingWindow().has_value();
    // The flag is empty before the first call, and empty differs from false, so the first record
    // goes out even with pairing closed. After that, false to false returns here, while false to
    // true registers again.
    if (_advertisedPairing == pairing) return;
    _advertisedPairing = pairing;
    if (!_mdns) _mdns = std::make_unique<LanMdnsAdvertiser>(_services.logger);
    LanMdnsAdvertiser::Record record;
    record.fingerprint = _identity ? _identity->fingerprint() : QString();
    record.hubName = _hubName;
    record.pos = _server->identity().pos;
    record.pairing = pairing;
    record.port = *_server->port();
    record.tenantTag = _tenantTag;
    _mdns->start(record);
}

// Each request has its own entry in _approvals, empty until answered. It is made before the prompt
// is asked, so an answer given inside ask() is found at once and the loop does not wait. The
// signal is shared by all open requests, so the loop checks its own entry after each wake-up. The
// timer answers false.
QCoro::Task<std::optional<bool>> LanHubRuntime::askOperator(LanPairRequest request) {
    if (!_prompt) co_return false; // nobody can answer
    const std::uint64_t id = ++_nextApproval;
    _approvals[id] = std::nullopt;
    QTimer::singleShot(_options.approvalLimit, this, [this, id] { settleApproval(id, false); });
    // The prompt may keep the callback longer than this object lives; the guarded pointer turns
    // such a late answer into nothing.
    QPointer<LanHubRuntime> self(this);
    _prompt->ask(request, [self, id](bool approved) {
        if (self) self->settleApproval(id, approved);
    });
    while (!_approvals[id]) co_await qCoro(this, &LanHubRuntime::approvalSettled);
    const bool approved = *_approvals[id];
    _approvals.erase(id);
    co_return approved;
}

void LanHubRuntime::settleApproval(std::uint64_t id, bool approved) {
    auto it = _approvals.find(id);
    // The first answer wins. If the operator approves and the timer fires later, the entry is
    // filled or already erased and the refusal is dropped. The answer is stored before the signal
    // because the woken request reads it from the map.
    if (it == _approvals.end() || it->second) return; // answered already, or too late
    it->second = approved;
    emit approvalSettled(quint64(id));
}

LanHubRuntime::Json LanHubRuntime::pendingPaired() const {
    const std::optional<QString> text = _services.storage.prefString(QString::fromLatin1(kPendingPairedKey));
    if (!text) return Json::array();
    // Parsing without exceptions gives a discarded value for broken text, which is no array and so
    // reads as an empty queue.
    Json list = Json::parse(text->toStdString(), nullptr, false);
    if (!list.is_array()) return Json::array();
    Json kept = Json::array();
    for (auto &entry : list)
        if (entry.is_object()) kept.push_back(std::move(entry));
    return kept;
}

void LanHubRuntime::queuePaired(const LanPairRequest &request) {
    Json list = pendingPaired();
    list.push_back(pendingEntry(request));
    // The preferences take the value at once; the file is written behind it.
    QCoro::Task<void> saving = _services.storage.savePrefString(QString::fromLatin1(kPendingPairedKey),
                                                                QString::fromStdString(list.dump()));
    Q_UNUSED(saving);
    // Kicked after the save, so that the job finds the new entry in the preferences.
    if (_services.kickSync) _services.kickSync();
}

QCoro::Task<SyncJobOutcome> LanHubRuntime::syncCloud() {
    // Without an identity, as before start() has loaded one, the run counts as ok and leaves the
    // queue untouched.
    const std::optional<QString> base = _services.storage.baseUrl();
    if (!base || base->isEmpty() || !_identity) co_return SyncJobOutcome::ok;
    try {
        const QString fingerprint = _identity->fingerprint();
        const QString publishedKey = QString::fromLatin1(kPublishedFingerprintKey);
        // A fingerprint never published compares as different too. It is noted only on a 200, so
        // after another status the next run sends it again, while the devices below are still
        // reported.
        if (_services.storage.prefString(publishedKey) != fingerprint) {
            Json body = Json::object();
            body["tls_fingerprint"] = fingerprint.toStdString();
            const QString path = QStringLiteral("/hub/lan/hub");
            const ApiResponse reply = co_await _services.api.put(*base, path, body, true);
            if (reply.statusCode == 200) co_await _services.storage.savePrefString(publishedKey, fingerprint);
        }
        const QString pendingKey = QString::fromLatin1(kPendingPairedKey);
        const QString path = QStringLiteral("/hub/lan/devices");
        const ApiCallOptions options = deviceAndCashier();
        // The list is read again after each post, because queuePaired() may append during the
        // wait. With [A] posted and B queued meanwhile, the stored list is [A, B]; A is still in
        // front and is removed, and [B] is saved and posted next. A 503 keeps A for a retry, a 422
        // drops it.
        for (Json list = pendingPaired(); !list.empty(); list = pendingPaired()) {
            std::optional<Json> entry = list.front();
            const ApiResponse reply = co_await _services.api.post(*base, path, entry, options);
            if (reply.statusCode == 401 || reply.statusCode >= 500) co_return SyncJobOutcome::retry;
            // Taken, or refused for good: it goes. Devices queued meanwhile stay behind it.
            Json now = pendingPaired();
            if (!now.empty() && now.front() == *entry) now.erase(now.begin());
            const QString text = QString::fromStdString(now.dump());
            co_await _services.storage.savePrefString(pendingKey, text);
        }
    } catch (...) {
        co_return SyncJobOutcome::retry;
    }
    co_return SyncJobOutcome::ok;
}

// The job captures this object unguarded, so the runtime must outlive whoever holds the job.
SyncJob LanHubRuntime::syncJob() {
    return SyncJob{QString::fromLatin1(kSyncJobName), [this] { return syncCloud(); }};
}

QCoro::Task<void> LanHubRuntime::afterConfigSync() {
    if (!_server) co_return;
    co_await _server->enforceRevocations();
    co_await _server->announceConfigChanged();
}

QCoro::Task<void> LanHubRuntime::revoke(QString deviceUuid) {
    // Done even when no cloud address is set. The status of the cloud's reply is not looked at. In
    // the path below, an id "a/b" becomes "a%2Fb".
    if (_server) co_await _server->revoke(deviceUuid);
    const std::optional<QString> base = _services.storage.baseUrl();
    if (!base || base->isEmpty()) co_return;
    // The id names a path segment: whatever it holds stays inside that one segment.
    const QString path = QStringLiteral("/hub/devices/%1/revoke")
                             .arg(QString::fromLatin1(QUrl::toPercentEncoding(deviceUuid)));
    const ApiCallOptions options = deviceAndCashier();
    const std::optional<Json> noBody;
    try {
        co_await _services.api.post(*base, path, noBody, options);
    } catch (...) {
        // The local revocation stands whatever the cloud answers.
    }
}

}  // namespace kelu

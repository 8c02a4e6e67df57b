// RstHubServer: the hub's side of the LAN link. It listens for TLS WebSocket connections on the
// first free port from 47600, takes every device through HELLO, pairing (by the code of an open
// pairing window or by the device's cloud key) and AUTH, holds each connection's staff session,
// runs the devices' commands through the hub's dispatcher, answers their queries from the read
// models, and pushes every committed engine event to the devices its audience allows, trimmed
// to what their role may see.
//
// A connection must authenticate within 10 s of the upgrade, or within 180 s more when its HELLO
// asked for pairing. A device has one live connection: a second AUTH closes the first. Each
// connection may run 20 commands in any one second.
//
// Everything runs on the event loop; handlers interleave only at their waits. The server stays
// bound for its lifetime.
#pragma once

#include "restaurant/domain/rst_actor.h"
#include "restaurant/lan/lan_pairing.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QSslConfiguration>
#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>
class QWebSocket;
class QWebSocketServer;

namespace kelu {

class AppDatabase;
class LanConfigDump;
class RstDispatcher;
class RstEngine;
class RstPinVerifier;
class RstQueries;
class SecureStore;
struct RstEmittedEvent;
class RstException;

class LanNoFreePort : public std::runtime_error {
public:
    LanNoFreePort() : std::runtime_error("no free port for hub") {}
};

// The server's limits, ports and timers (tests shorten the timers).
struct RstHubOptions {
    std::chrono::milliseconds authLimit{10000};
    std::chrono::milliseconds pairingGrace{180000};
    int pairingWindowSeconds = 300;
    // A peer may make the hub refresh its devices at most once per this span overall…
    int refreshSkipSeconds = 300;
    // …and each peer address at most this many times an hour.
    int refreshesPerSourcePerHour = 3;
    int firstPort = 47600;
    int portCount = 10;
};

class RstHubServer : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    using Clock = std::function<QDateTime()>; // UTC

    struct Callbacks {
        // The operator's answer; none counts as a refusal.
        std::function<QCoro::Task<std::optional<bool>>(const LanPairRequest &)> approvePairing;
        // Pulls the hub's configuration (and so its devices' cloud keys) again.
        std::function<QCoro::Task<void>()> refreshDevices;
        std::function<void(const LanPairRequest &)> onPaired;
        std::function<void(int)> onConnectionCount;
        // The store configuration JSON, or null.
        std::function<Json()> storeConfigJson;
        // "open", "none", or none when unknown.
        std::function<QCoro::Task<std::optional<QString>>()> shiftState;
    };
    using Options = RstHubOptions;
    struct Identity {
        QString pos;        // the hub's device id
        QString tenantTag;  // 16 hex digits, for discovery
        QString hubName;    // the signed-in cashier's name at start, or ""
        QString certFingerprint; // of the certificate in the TLS configuration
    };
    // A read a device may ask for by name, given the connection's role and the query's args.
    using Reader = std::function<QCoro::Task<Json>(Json args)>;

    static constexpr int kCommandsPerSecond = 20;
    static constexpr int kMaxWrongCodes = 5;
    static constexpr int kSchemaVersion = 21;

    RstHubServer(RstEngine &engine, RstQueries &queries, RstPinVerifier &pins, AppDatabase &db, SecureStore &secrets,
                 LanConfigDump &dump, Identity identity, QSslConfiguration tls, Callbacks callbacks,
                 Options options = {}, Clock clock = {}, QObject *parent = nullptr);
    ~RstHubServer() override;

    // Binds and starts serving; the bound port. Idempotent. Tries the ports from firstPort, then
    // one the system picks; throws LanNoFreePort when none could be bound.
    QCoro::Task<int> start();

    std::optional<int> port() const;
    int connectedCount() const;
    bool isConnected(const QString &deviceUuid) const;
    const Identity &identity() const { return _identity; }

    LanPairingWindow openPairing(QString deviceRole, std::optional<std::int64_t> stationId);
    void closePairing() { _window.reset(); }
    // The open window; one past its time is dropped here.
    std::optional<LanPairingWindow> pairingWindow();

    QCoro::Task<void> revoke(QString deviceUuid);
    QCoro::Task<void> enforceRevocations();
    QCoro::Task<void> announceConfigChanged();

    // Reads beyond the built-in ones (floor, session_detail, staff, store_config, shift_state,
    // config_digest, config_page, pin_challenge), plugged in by whoever builds the server
    // (rstHubReaders); a known query name without a reader answers VALIDATION_FAILED.
    std::map<QString, Reader> readers;

    // Message handlers still running (tests wait for 0 before tearing down).
    int inFlight() const { return _inFlight; }

private:
    struct Connection;
    using ConnectionPtr = std::shared_ptr<Connection>;

    void accept();
    void removeConnection(Connection *connection);
    void reportConnections();
    QCoro::Task<void> onMessage(ConnectionPtr connection, QString text);
    QCoro::Task<void> route(ConnectionPtr connection, Json message);
    QCoro::Task<void> hello(ConnectionPtr connection, Json messageId, Json payload);
    QCoro::Task<void> pairProof(ConnectionPtr connection, Json messageId, Json payload);
    QCoro::Task<void> pairByCode(ConnectionPtr connection, Json messageId, QString deviceUuid, QString hubNonce,
                                 QString deviceNonce, QString proof);
    QCoro::Task<void> pairByCloud(ConnectionPtr connection, Json messageId, QString deviceUuid, QString hubNonce,
                                  QString deviceNonce, QString proof);
    QCoro::Task<void> auth(ConnectionPtr connection, Json messageId, Json payload);
    QCoro::Task<void> command(ConnectionPtr connection, Json messageId, Json message, Json payload);
    QCoro::Task<void> verifyPin(ConnectionPtr connection, Json messageId, Json payload);
    QCoro::Task<void> query(ConnectionPtr connection, Json messageId, Json payload);
    QCoro::Task<void> acknowledge(ConnectionPtr connection, Json payload);
    QCoro::Task<std::optional<RstActor>> currentActorOf(ConnectionPtr connection);
    QCoro::Task<Json> queryData(ConnectionPtr connection, QString name, Json args);
    QCoro::Task<std::int64_t> currentSeq();
    bool mayRefresh(const QString &source);
    void broadcast(const RstEmittedEvent &event);
    bool allowed(const Connection &connection, const QString &audience) const;

    void send(Connection &connection, const QString &type, const Json &fields);
    void sendError(Connection &connection, const Json &replyTo, const std::string &code,
                   const Json &details = Json::object(), bool retryable = false);
    void close(Connection &connection);
    std::int64_t nowMs() const;

    RstEngine &_engine;
    RstQueries &_queries;
    RstPinVerifier &_pins;
    AppDatabase &_db;
    SecureStore &_secrets;
    LanConfigDump &_dump;
    Identity _identity;
    QSslConfiguration _tls;
    Callbacks _callbacks;
    Options _options;
    Clock _clock;
    std::unique_ptr<RstDispatcher> _dispatcher;

    QWebSocketServer *_server = nullptr;
    std::vector<ConnectionPtr> _connections; // in the order they were added
    std::optional<LanPairingWindow> _window;
    QString _hubEpoch;
    int _reportedCount = 0;
    int _inFlight = 0;
    std::optional<QDateTime> _lastRefresh;
    std::map<QString, std::vector<QDateTime>> _refreshesBySource;
};

}  // namespace kelu

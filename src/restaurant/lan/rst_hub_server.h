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
// No peer can take the hub from the others: the listener keeps accepting whatever peers do
// (LanTlsListener); before AUTH a connection may send only a few frames a second, pings
// included; a peer that does not read what it is sent, pongs included, is dropped once its
// unsent output passes a bound (a small one before AUTH); a close ends the TCP connection too,
// at a time limit when the peer does not take the close (LanWebSocket); each
// connection runs a few of its messages at a time and waits with a bounded backlog beyond that
// (HUB_BUSY when full), so the database and the engine, which serve in arrival order, take
// every device's work in turn; and each connection holds a few PIN challenges at most.
//
// Everything runs on the event loop; handlers interleave only at their waits. The server stays
// bound for its lifetime.
#pragma once

#include "restaurant/domain/rst_actor.h"
#include "restaurant/domain/rst_error.h"
#include "restaurant/lan/lan_pairing.h"
#include "restaurant/lan/lan_pake.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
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
class QSslSocket;
class QTimer;

namespace kelu {

class AppDatabase;
class LanConfigDump;
class LanTlsListener;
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
    // From the TCP accept to a complete WebSocket request.
    std::chrono::milliseconds handshakeLimit{5000};
    // Connections of one peer address in their handshake, and upgraded but not authenticated.
    int pendingPerPeer = 8;
    int unauthenticatedPerPeer = 8;
    // Connections in their handshake over all addresses.
    int pendingTotal = 64;
    // Output a peer has not taken yet, over which it is dropped: before AUTH (a connection is sent
    // little then) and after.
    qint64 maxUnsentBytesBeforeAuth = 64 * 1024;
    qint64 maxUnsentBytes = 4 * 1024 * 1024;
    // After the hub's close frame, the time a peer has to take it before its connection is dropped.
    std::chrono::milliseconds closeLimit{2000};
    // Frames of a connection before AUTH (control frames too), within any one second.
    int messagesBeforeAuthPerSecond = 30;
    // A connection's messages handled at once, and those waiting behind them.
    int runningPerConnection = 4;
    int backlogPerConnection = 256;
    qint64 backlogBytesPerConnection = 8 * 1024 * 1024;
    int challengesPerConnection = 4;
    // Events go out to a device at most once per this span: the events of the commands that end
    // within it leave together, one write per device, in the order emitted. After a quiet span the
    // next command's events leave at once (at the end of the turn that published them).
    std::chrono::milliseconds eventSpacing{8};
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
    static constexpr int kSchemaVersion = 21;

    RstHubServer(RstEngine &engine, RstQueries &queries, RstPinVerifier &pins, AppDatabase &db, SecureStore &secrets,
                 LanConfigDump &dump, Identity identity, QSslConfiguration tls, Callbacks callbacks,
                 Options options = {}, Clock clock = {}, QObject *parent = nullptr);
    ~RstHubServer() override;

    // Binds and starts serving; the bound port. Idempotent. Tries the ports from firstPort, then
    // one the system picks; throws LanNoFreePort when none could be bound.
    QCoro::Task<int> start();

    std::optional<int> port() const;
    // Stops listening and closes every connection; the server does not listen again.
    void stop();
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
    // Messages waiting behind the running ones, over every connection.
    int backlog() const;
    // Connections in their TLS handshake or HTTP request.
    int pendingHandshakes() const;
    // The most output any connection had not yet handed to its peer, seen at each send.
    qint64 peakUnsentBytes() const { return _peakUnsent; }

private:
    struct Connection;
    using ConnectionPtr = std::shared_ptr<Connection>;

    void upgrade(QSslSocket *socket);
    void removeConnection(Connection *connection);
    void reportConnections();
    void onFrame(const ConnectionPtr &connection, const QByteArray &text);
    void startWaiting(const ConnectionPtr &connection);
    QCoro::Task<void> handle(ConnectionPtr connection, Json message);
    QCoro::Task<void> route(ConnectionPtr connection, Json message);
    QCoro::Task<void> hello(ConnectionPtr connection, Json messageId, Json payload);
    QCoro::Task<void> pairProof(ConnectionPtr connection, Json messageId, Json payload);
    QCoro::Task<void> pairByCode(ConnectionPtr connection, Json messageId, QString deviceUuid, QString hubNonce,
                                 QString deviceNonce, QString proof, LanPake::Start pake, QByteArray deviceShare);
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
    // Sends every connection's waiting events, or the one connection's.
    void sendWaitingEvents();
    void sendWaitingEvents(Connection &connection);
    bool allowed(const Connection &connection, const QString &audience) const;

    void send(Connection &connection, const QString &type, Json fields);
    void sendBytes(Connection &connection, const QByteArray &utf8);
    void sendError(Connection &connection, const Json &replyTo, RstError code, const Json &details = Json::object(),
                   bool retryable = false);
    // A restaurant error by its wire code as it was raised.
    void sendError(Connection &connection, const Json &replyTo, const std::string &code, const Json &details,
                   bool retryable);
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

    LanTlsListener *_listener = nullptr;
    std::vector<ConnectionPtr> _connections; // in the order they were added
    std::optional<LanPairingWindow> _window;
    QString _hubEpoch;
    int _reportedCount = 0;
    int _inFlight = 0;
    qint64 _peakUnsent = 0;
    QTimer *_eventTimer = nullptr;
    QElapsedTimer _lastEvents; // when waiting events last went out
    std::optional<QDateTime> _lastRefresh;
    std::map<QString, std::vector<QDateTime>> _refreshesBySource;
};

}  // namespace kelu

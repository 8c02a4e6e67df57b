/*
 * Runs the hub's side of the device link: it listens for TLS connections, pairs devices, signs
 * them in and passes their messages to handlers. A frame goes from onFrame into the connection's
 * queue, startWaiting takes it out when a handler is free, and handle runs route and turns
 * exceptions into ERROR replies. A device pairs with HELLO, CHALLENGE and PAIR_PROOF, gets a local
 * token in PAIR_OK, and then signs in with AUTH; a device that has a token needs only AUTH.
 * Handlers are coroutines, so several may be under way at once, and connection state, the pairing
 * window and the list of connections can change at each co_await.
 */
#include "restaurant/lan/rst_hub_server.h"

#include "core/services/secure_store.h"
#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/db/tables/restaurant/lan_pairing_key.h"
#include "data/db/tables/sync_meta.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/domain/rst_exception.h"
#include "restaurant/hub/rst_dispatcher.h"
#include "restaurant/hub/rst_engine.h"
#include "restaurant/hub/rst_pin_verifier.h"
#include "restaurant/lan/lan_config_dump.h"
#include "restaurant/lan/lan_crypto.h"
#include "restaurant/lan/lan_pake.h"
#include "restaurant/lan/lan_protocol.h"
#include "restaurant/lan/lan_tls_listener.h"
#include "restaurant/lan/lan_web_socket.h"
#include "restaurant/lan/rst_hub_connection.h"
#include "restaurant/lan/rst_hub_device_rows.h"

#include <QAbstractSocket>
#include <QSslSocket>
#include <QTimer>
#include <QUuid>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;


Json orNull(const std::optional<std::int64_t> &value) { return value ? Json(*value) : Json(); }

// A secure random code of 6 decimal digits, without modulo bias.
QString pairingCode() {
    // 4294000000 is the largest multiple of 1,000,000 that fits in 32 bits. The 967,296 values
    // from there up are drawn again, as they would make low codes slightly more likely. A draw of
    // 1234000042 gives 42, padded to "000042".
    for (;;) {
        const QByteArray bytes = LanCrypto::randomBytes(4);
        std::uint32_t value = 0;
        for (char b : bytes) value = (value << 8) | std::uint8_t(b);
        const std::uint32_t limit = 4294000000u; // a multiple of 1,000,000
        if (value < limit) return QStringLiteral("%1").arg(value % 1000000u, 6, 10, QLatin1Char('0'));
    }
}

} // namespace

// Engine, queries, pins, database, secrets and dump are kept by reference and must outlive the
// server. Without a clock the system's UTC time is used; a given clock drives the expiry of
// windows and the rate limits, but not the QTimers.
RstHubServer::RstHubServer(RstEngine &engine, RstQueries &queries, RstPinVerifier &pins, AppDatabase &db,
                           SecureStore &secrets, LanConfigDump &dump, Identity identity, QSslConfiguration tls,
                           Callbacks callbacks, Options options, Clock clock, QObject *parent)
    : QObject(parent), _engine(engine), _queries(queries), _pins(pins), _db(db), _secrets(secrets), _dump(dump),
      _identity(std::move(identity)), _tls(std::move(tls)), _callbacks(std::move(callbacks)), _options(options),
      _clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); })),
      _dispatcher(std::make_unique<RstDispatcher>(engine)), _eventTimer(new QTimer(this)) {
    _eventTimer->setSingleShot(true);
    connect(_eventTimer, &QTimer::timeout, this, [this] { sendWaitingEvents(); });
}

RstHubServer::~RstHubServer() {
    // The sockets are children of this object and are deleted only after this body has run. Their
    // slots hold raw Connection pointers, so they are cut off before the connections go.
    for (auto &connection : _connections)
        if (connection->socket) connection->socket->disconnect(this);
    _connections.clear();
}

std::int64_t RstHubServer::nowMs() const { return _clock().toMSecsSinceEpoch(); }

// Returns the port in use. A second call while listening changes nothing and gives the same port.
QCoro::Task<int> RstHubServer::start() {
    if (_listener) co_return int(_listener->serverPort());
    const auto load = [](DbConnection &c) {
        return db::syncMetaValueOrCreate(c, QStringLiteral("rst.hub_epoch"),
                                         [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); });
    };
    // The epoch is loaded before anything listens, since AUTH_OK sends it.
    _hubEpoch = co_await _db.run(load);
    // Checked again because another start() may have finished during the wait above; two listeners
    // would also connect the engine's events twice.
    if (_listener) co_return int(_listener->serverPort());

    std::vector<int> ports;
    for (int i = 0; i < _options.portCount; ++i) ports.push_back(_options.firstPort + i);
    // Port 0 comes last and lets the system pick a free port. With firstPort 9000 and portCount 3
    // the order is 9000, 9001, 9002, then any.
    ports.push_back(0);
    LanTlsListener::Limits limits;
    limits.handshake = _options.handshakeLimit;
    limits.pendingPerPeer = _options.pendingPerPeer;
    limits.pendingTotal = _options.pendingTotal;
    for (int port : ports) {
        auto *listener = new LanTlsListener(_tls, limits, this);
        if (listener->listen(QHostAddress::AnyIPv4, quint16(port))) {
            _listener = listener;
            break;
        }
        delete listener;
    }
    if (!_listener) throw LanNoFreePort();
    // Connected only once a listener is up, so a start that throws leaves no connections behind
    // and can be tried again.
    connect(_listener, &LanTlsListener::upgradeRequested, this, &RstHubServer::upgrade);
    connect(&_engine, &RstEngine::events, this, &RstHubServer::broadcast);
    co_return int(_listener->serverPort());
}

void RstHubServer::stop() {
    if (_listener) _listener->close();
    for (auto &connection : _connections) close(*connection);
}

std::optional<int> RstHubServer::port() const {
    // stop() closes the listener but keeps the pointer, so whether it still listens has to be
    // asked too.
    if (!_listener || !_listener->isListening()) return std::nullopt;
    return int(_listener->serverPort());
}

int RstHubServer::pendingHandshakes() const { return _listener ? _listener->pendingCount() : 0; }

// Counts messages that still wait for a handler, over all connections; those already running are
// not in it.
int RstHubServer::backlog() const {
    int count = 0;
    for (const auto &connection : _connections) count += int(connection->waiting.size());
    return count;
}

int RstHubServer::connectedCount() const {
    int count = 0;
    for (const auto &connection : _connections) count += connection->authenticated ? 1 : 0;
    return count;
}

bool RstHubServer::isConnected(const QString &deviceUuid) const {
    for (const auto &connection : _connections)
        if (connection->authenticated && connection->deviceUuid == deviceUuid) return true;
    return false;
}

// Turns an accepted TLS socket into a Connection with its timers, limits and slots. Until AUTH
// succeeds it has a small send bound, a frame rate limit and a deadline.
void RstHubServer::upgrade(QSslSocket *tls) {
    LanWebSocketLimits limits;
    // A message of 1,048,576 characters of four UTF-8 bytes each is the largest anything reads;
    // over that the connection is closed (1009) before the message is held, which bounds what
    // one peer can make the hub hold.
    limits.maxMessageBytes = 4 * qint64(LanProtocol::kMaxFrameChars);
    limits.maxUnsentBytes = _options.maxUnsentBytesBeforeAuth;
    limits.closeLimit = _options.closeLimit;
    auto *socket = new LanWebSocket(tls, limits, this);
    if (!socket->open()) {
        // Answered (426) or dropped; the socket goes once it has ended.
        connect(socket, &LanWebSocket::disconnected, socket, &QObject::deleteLater);
        // A socket that has already ended would not report it again, so waiting for disconnected
        // would leave the object behind.
        if (!tls || tls->state() == QAbstractSocket::UnconnectedState) socket->deleteLater();
        return;
    }
    auto connection = std::make_shared<Connection>();
    connection->socket = socket;
    connection->peer = socket->peerAddress().toString();
    connection->beforeAuthTimes.emplace(_options.messagesBeforeAuthPerSecond, 1000);
    // One peer address holds a bounded number of connections that have not authenticated:
    // the oldest gives way.
    int unauthenticated = 0;
    for (const auto &other : _connections)
        unauthenticated += !other->authenticated && other->peer == connection->peer ? 1 : 0;
    // New connections are added at the end, so the first match is the oldest. The loop runs over a
    // copy, since a disconnect leads to removeConnection, which erases from _connections. With a
    // limit of 4 and 4 such connections open, the first is aborted and the new one takes its
    // place.
    if (unauthenticated >= _options.unauthenticatedPerPeer)
        for (const auto &other : std::vector<ConnectionPtr>(_connections))
            if (!other->authenticated && other->peer == connection->peer) {
                if (other->socket) other->socket->abort();
                break;
            }
    _connections.push_back(connection);
    Connection *raw = connection.get();

    raw->authTimer.setSingleShot(true);
    raw->graceTimer.setSingleShot(true);
    // Without a pairing in its HELLO a connection ends after authLimit. With one it gets
    // pairingGrace on top, which leaves time for the approval that pairByCode waits for.
    connect(&raw->authTimer, &QTimer::timeout, this, [this, raw] {
        if (raw->authenticated) return;
        if (!raw->pairing) {
            close(*raw);
            return;
        }
        raw->graceTimer.start(_options.pairingGrace);
    });
    connect(&raw->graceTimer, &QTimer::timeout, this, [this, raw] {
        if (!raw->authenticated) close(*raw);
    });
    raw->authTimer.start(_options.authLimit);

    // Before AUTH every frame counts, pings and pongs too.
    connect(socket, &LanWebSocket::frameReceived, this, [this, raw] {
        if (!raw->authenticated && raw->isOpen() && !raw->beforeAuthTimes->allow(nowMs())) close(*raw);
    });
    // The slot holds a weak pointer so that the socket doesn't keep the connection alive. Locking
    // it gives the handlers a shared one, which they need to survive a disconnect while they wait.
    std::weak_ptr<Connection> weak = connection;
    connect(socket, &LanWebSocket::textMessageReceived, this, [this, weak](const QByteArray &message) {
        if (auto strong = weak.lock()) onFrame(strong, message);
    });
    connect(socket, &LanWebSocket::disconnected, this, [this, raw] { removeConnection(raw); });
}

// Takes a connection out of the hub once its socket has ended. A second call for the same
// connection finds nothing and returns.
void RstHubServer::removeConnection(Connection *connection) {
    auto it = std::find_if(_connections.begin(), _connections.end(),
                           [connection](const ConnectionPtr &c) { return c.get() == connection; });
    if (it == _connections.end()) return;
    ConnectionPtr keep = *it; // alive until every running handler lets go
    _connections.erase(it);
    keep->authTimer.stop();
    keep->graceTimer.stop();
    // Handlers still running hold this connection and see it as signed out; the emptied queue
    // keeps startWaiting from giving them successors.
    keep->authenticated = false;
    keep->waiting.clear();
    keep->waitingBytes = 0;
    keep->waitingEvents.clear();
    // Nobody can answer these PIN challenges any more, so the verifier is told to drop them.
    for (const QString &challenge : keep->challenges) _pins.withdraw(challenge);
    keep->challenges.clear();
    // Deleted later, not now, because this runs inside the socket's own disconnected signal.
    if (keep->socket) keep->socket->deleteLater();
    reportConnections();
}

// Calls back only when the number differs from the last one reported, so it may be called after
// any change. The number is stored before the callback, so a nested call stops here.
void RstHubServer::reportConnections() {
    const int count = connectedCount();
    if (count == _reportedCount) return;
    _reportedCount = count;
    if (_callbacks.onConnectionCount) _callbacks.onConnectionCount(count);
}

// Does nothing on a closed connection, so handlers may call it after a co_await without checking
// whether the device is still there.
void RstHubServer::send(Connection &connection, const QString &type, Json fields) {
    if (!connection.isOpen()) return;
    const Json message = LanProtocol::envelope(type, _identity.pos, std::move(fields));
    sendBytes(connection, QByteArray::fromStdString(message.dump()));
}

void RstHubServer::sendBytes(Connection &connection, const QByteArray &utf8) {
    if (!connection.isOpen()) return;
    // What the device was sent before this goes first.
    sendWaitingEvents(connection);
    // Sending the waiting events can itself end the connection, so it is checked once more; after
    // sendText the socket pointer is tested again for the same reason.
    if (!connection.isOpen()) return;
    // The socket drops a peer that leaves more than its bound unread.
    connection.socket->sendText(utf8);
    if (connection.socket) _peakUnsent = std::max(_peakUnsent, connection.socket->unsentBytes());
}

void RstHubServer::sendError(Connection &connection, const Json &replyTo, RstError code, const Json &details,
                             bool retryable) {
    sendError(connection, replyTo, std::string(rstErrorWire(code)), details, retryable);
}

void RstHubServer::sendError(Connection &connection, const Json &replyTo, const std::string &code,
                             const Json &details, bool retryable) {
    Json fields = Json::object();
    fields["reply_to"] = replyTo;
    fields["payload"] = LanProtocol::errorPayload(code, details, retryable);
    send(connection, QStringLiteral("ERROR"), fields);
}

// The flag falls at once, while the closing handshake may still run, so messages handled from now
// on are refused. The entry stays in _connections until the socket reports disconnected, and
// removeConnection then reports the new count.
void RstHubServer::close(Connection &connection) {
    connection.authenticated = false;
    if (connection.socket) connection.socket->close();
}

// Queues one message, or refuses it when the connection's backlog is full by number or by bytes.
// Unreadable frames are dropped without an answer.
void RstHubServer::onFrame(const ConnectionPtr &connection, const QByteArray &textFrame) {
    if (!connection->isOpen()) return;
    std::optional<Json> message = LanProtocol::readFrame(textFrame);
    if (!message) return;
    if (J::string(message->value("type", Json())) == "PING") {
        // Answered at once: it costs nothing and tells the device the hub is there.
        Json fields = Json::object();
        fields["reply_to"] = LanProtocol::replyToOf(*message);
        send(*connection, QStringLiteral("PONG"), fields);
        return;
    }
    const qint64 size = textFrame.size();
    // Every message passes through the queue, even when a handler is free. With a backlog of 32,
    // the 33rd waiting message gets hubBusy as retryable, and the connection stays open.
    if (int(connection->waiting.size()) >= _options.backlogPerConnection ||
        connection->waitingBytes + size > _options.backlogBytesPerConnection) {
        sendError(*connection, LanProtocol::replyToOf(*message), RstError::hubBusy, Json{{"retry_after_ms", 500}}, true);
        return;
    }
    connection->waiting.emplace_back(std::move(*message), size);
    connection->waitingBytes += size;
    startWaiting(connection);
}

void RstHubServer::startWaiting(const ConnectionPtr &connection) {
    // Handlers that end at once come back here; the outer loop goes on for them.
    if (connection->starting) return;
    connection->starting = true;
    while (connection->running < _options.runningPerConnection && !connection->waiting.empty() &&
           connection->isOpen()) {
        auto [message, size] = std::move(connection->waiting.front());
        connection->waiting.pop_front();
        connection->waitingBytes -= size;
        // Counted before the call, because a handler that never has to wait finishes inside
        // handle() and takes the count down again there.
        ++connection->running;
        handle(connection, std::move(message));
    }
    connection->starting = false;
}

// Runs one message to its end and then frees its slot. The connection comes by value, so it lives
// until the handler is done even if the socket is gone.
QCoro::Task<void> RstHubServer::handle(ConnectionPtr connection, Json message) {
    ++_inFlight;
    // Read first, because the message is moved into route() and an error still has to name what it
    // replies to.
    const Json replyTo = LanProtocol::replyToOf(message);
    try {
        co_await route(connection, std::move(message));
    } catch (const RstException &e) {
        // A refusal by the rules keeps its own code and isn't worth repeating; any other exception
        // becomes internalError, marked retryable, without its text.
        sendError(*connection, replyTo, e.code(), e.details(), false);
    } catch (const std::exception &) {
        sendError(*connection, replyTo, RstError::internalError, Json::object(), true);
    }
    // Reached after a normal end and after a caught exception alike. A slot not given back would
    // lower the connection's number of handlers for good.
    --_inFlight;
    --connection->running;
    startWaiting(connection);
}

// HELLO, PAIR_PROOF and AUTH are open to everyone; all else needs a signed-in connection. That
// test comes before the type is judged, so an unknown type gets notAuthenticated before AUTH and
// validationFailed after it.
QCoro::Task<void> RstHubServer::route(ConnectionPtr connection, Json message) {
    const std::string type = J::string(message.value("type", Json()));
    const Json messageId = LanProtocol::replyToOf(message);
    Json payload = J::map(message.value("payload", Json()));
    if (type == "HELLO") co_return co_await hello(connection, messageId, std::move(payload));
    if (type == "PAIR_PROOF") co_return co_await pairProof(connection, messageId, std::move(payload));
    if (type == "AUTH") co_return co_await auth(connection, messageId, std::move(payload));
    if (!connection->authenticated) {
        sendError(*connection, messageId, RstError::notAuthenticated);
        co_return;
    }
    if (type == "COMMAND") co_return co_await command(connection, messageId, std::move(message), std::move(payload));
    if (type == "QUERY") co_return co_await query(connection, messageId, std::move(payload));
    if (type == "ACK") co_return co_await acknowledge(connection, std::move(payload));
    sendError(*connection, messageId, RstError::validationFailed);
}

// Records what the device says of itself and, if it wants to pair, answers with a CHALLENGE.
// Nothing here signs it in.
QCoro::Task<void> RstHubServer::hello(ConnectionPtr connection, Json messageId, Json payload) {
    const std::int64_t version = J::integer(payload.value("protocol_version", Json()), 0);
    // The device's range vmin to protocol_version must contain the hub's version. For a hub at 2,
    // a range of 1 to 3 passes, while 3 to 4 and 1 to 1 fail. Without vmin the device's one
    // version must match exactly.
    const std::int64_t vmin = J::integer(payload.value("vmin", Json()), version);
    if (version < LanProtocol::kVersion || vmin > LanProtocol::kVersion) {
        sendError(*connection, messageId, RstError::protocolVersionUnsupported,
                  Json{{"vmin", LanProtocol::kVersion}, {"vmax", LanProtocol::kVersion}});
        close(*connection);
        co_return;
    }
    const std::optional<QString> uuid = LanProtocol::textField(payload, "device_uuid");
    // Only a canonical UUID: the id names rows, secure-store entries and cloud paths.
    connection->helloUuid = uuid && LanProtocol::isCanonicalUuid(*uuid) ? uuid : std::nullopt;
    connection->name = LanProtocol::textField(payload, "name").value_or(QString());
    connection->platform = LanProtocol::textField(payload, "platform");
    connection->pairing = LanProtocol::textField(payload, "pairing");
    if (!connection->helloUuid) {
        sendError(*connection, messageId, RstError::validationFailed);
        co_return;
    }
    const bool byCode = connection->pairing == QStringLiteral("CODE");
    const std::optional<LanPairingWindow> window = pairingWindow();
    if (byCode && !window) {
        sendError(*connection, messageId, RstError::pairingClosed);
        co_return;
    }
    // A device that doesn't pair gets no reply to its HELLO; it goes on with AUTH.
    if (!connection->pairing) co_return;
    // A repeated HELLO replaces the nonce and drops the old key exchange, so a proof for an
    // earlier challenge no longer fits.
    connection->nonceH = LanCrypto::nonce();
    connection->pake.reset();
    Json challenge{{"nonce_h", connection->nonceH->toStdString()}, {"pos", _identity.pos.toStdString()}};
    if (byCode) {
        // The hub's share of the key exchange, blinded with the window's code.
        connection->pake = LanPake::start(LanPake::Side::hub, LanCrypto::codeKey(window->code, _identity.pos,
                                                                                 *connection->nonceH));
        challenge["share"] = LanCrypto::hex(connection->pake->share).toStdString();
    }
    Json fields = Json::object();
    fields["reply_to"] = messageId;
    fields["payload"] = std::move(challenge);
    send(*connection, QStringLiteral("CHALLENGE"), fields);
}

QCoro::Task<void> RstHubServer::pairProof(ConnectionPtr connection, Json messageId, Json payload) {
    // Copied out, since another HELLO may overwrite these fields while the pairing waits.
    const std::optional<QString> uuid = connection->helloUuid;
    const std::optional<QString> nonceH = connection->nonceH;
    const std::optional<QString> nonceD = LanProtocol::textField(payload, "nonce_d");
    const std::optional<QString> proof = LanProtocol::textField(payload, "proof");
    if (!uuid || !nonceH || !nonceD || !proof) {
        sendError(*connection, messageId, RstError::validationFailed);
        co_return;
    }
    // Cleared before the first co_await, so that a second PAIR_PROOF running alongside finds no
    // nonce. After a failure the device needs a new HELLO for its next try.
    connection->nonceH.reset(); // a challenge serves one proof
    if (connection->pairing == QStringLiteral("CODE")) {
        const std::optional<LanPake::Start> pake = std::exchange(connection->pake, std::nullopt);
        const std::optional<QByteArray> share =
            LanPake::shareFromHex(LanProtocol::textField(payload, "share").value_or(QString()));
        if (!pake || !share) {
            sendError(*connection, messageId, RstError::validationFailed);
            co_return;
        }
        // Only "CODE" takes this way; every other pairing value is handled as pairing through the
        // cloud key.
        co_await pairByCode(connection, messageId, *uuid, *nonceH, *nonceD, *proof, *pake, *share);
    } else
        co_await pairByCloud(connection, messageId, *uuid, *nonceH, *nonceD, *proof);
}

// Pairs a device whose user typed the code shown by the hub. Both sides derive a key from the code
// and their shares, the device proves it has that key, and then someone at the hub approves.
QCoro::Task<void> RstHubServer::pairByCode(ConnectionPtr connection, Json messageId, QString deviceUuid,
                                           QString hubNonce, QString deviceNonce, QString proof, LanPake::Start pake,
                                           QByteArray deviceShare) {
    // Asked again because the window may have expired or been used up since HELLO.
    std::optional<LanPairingWindow> window = pairingWindow();
    if (!window) {
        sendError(*connection, messageId, RstError::pairingClosed);
        co_return;
    }
    const QByteArray code = LanCrypto::codeKey(window->code, _identity.pos, hubNonce);
    const std::optional<QByteArray> shared = LanPake::finish(
        LanPake::Side::hub, pake, deviceShare, code, LanPake::context(_identity.pos, deviceUuid, hubNonce, deviceNonce));
    // When the exchange fails, a random key stands in, so the proof is still computed and the
    // failure ends in the same answer as a wrong code.
    const QByteArray key = shared.value_or(LanCrypto::randomBytes(32));
    const QString expected =
        LanCrypto::deviceProof(key, deviceUuid, deviceNonce, hubNonce, _identity.pos, _identity.certFingerprint);
    if (!shared || !LanCrypto::constantTimeEquals(expected.toLatin1(), proof.toLatin1())) {
        // Wrong tries count on _window itself, not on the copy or the connection, so reconnecting
        // gives no new tries. Once they are used up the window closes for every device.
        const int remaining = _window->countWrong();
        if (_window->exhausted()) _window.reset();
        sendError(*connection, messageId, RstError::pairingCodeInvalid, Json{{"remaining", remaining}});
        co_return;
    }
    // Role and station come from the window that was opened at the hub, never from what the device
    // sent.
    LanPairRequest request{deviceUuid,         connection->name,    connection->platform, window->deviceRole,
                           window->stationId, _identity.certFingerprint.left(32), connection->peer};
    std::optional<bool> answer;
    if (_callbacks.approvePairing) answer = co_await _callbacks.approvePairing(request);
    // The window closes whatever the answer was, so a rejected device can't try again with the
    // same code. Without an approval callback the answer is none, which counts as a rejection.
    _window.reset();
    if (!answer.value_or(false)) {
        sendError(*connection, messageId, RstError::pairingRejected);
        co_return;
    }
    // Only the hash is stored; the token itself leaves the hub once, in PAIR_OK.
    const QString token = LanCrypto::newLocalToken();
    const QString tokenHash = LanCrypto::sha256Hex(token);
    const auto store = [request, tokenHash](DbConnection &c) { LanDeviceRows::upsertPairedByCode(c, request, tokenHash); };
    // Stored before PAIR_OK goes out, so the device can use its token in AUTH straight away.
    co_await _db.transaction(store);
    if (_callbacks.onPaired) _callbacks.onPaired(request);
    Json fields = Json::object();
    fields["reply_to"] = messageId;
    // hub_proof is made with the same key over both nonces and the certificate's fingerprint, so
    // the device can check that the hub knew the code too.
    fields["payload"] = Json{{"local_token", token.toStdString()},
                             {"device_role", request.deviceRole.toStdString()},
                             {"station_id", orNull(request.stationId)},
                             {"hub_proof", LanCrypto::hubProof(key, deviceNonce, hubNonce, _identity.certFingerprint)
                                               .toStdString()}};
    send(*connection, QStringLiteral("PAIR_OK"), fields);
}

// Decides whether an unknown device may cause a refresh from the cloud, and books it if so. Two
// limits hold: a pause between refreshes from all sources together, and a number per source within
// an hour. Refused calls are not booked.
bool RstHubServer::mayRefresh(const QString &source) {
    const QDateTime now = _clock();
    if (_lastRefresh && _lastRefresh->secsTo(now) < _options.refreshSkipSeconds) return false;
    auto &times = _refreshesBySource[source];
    // The hour slides: a refresh 3599 seconds ago still counts, one 3600 seconds ago is dropped.
    std::erase_if(times, [&](const QDateTime &at) { return at.secsTo(now) >= 3600; });
    if (int(times.size()) >= _options.refreshesPerSourcePerHour) return false;
    times.push_back(now);
    _lastRefresh = now;
    return true;
}

// Pairs a device with the secret key the hub holds for it, without a code or an approval. The row
// gives role and station, and the key checks the device's proof.
QCoro::Task<void> RstHubServer::pairByCloud(ConnectionPtr connection, Json messageId, QString deviceUuid,
                                            QString hubNonce, QString deviceNonce, QString proof) {
    const auto read = [deviceUuid](DbConnection &c) { return LanDeviceRows::find(c, deviceUuid); };
    std::optional<LanDeviceRow> row = co_await _db.run(read);
    std::optional<QByteArray> key;
    if (row && row->lanSecretHash) key = co_await db::loadLanPairingKey(_secrets, deviceUuid, *row->lanSecretHash);
    // mayRefresh() stands last because it books a refresh; asked earlier, it would use up the
    // allowance when none is needed. Row and key are then both read afresh.
    if ((!row || !key) && _callbacks.refreshDevices && mayRefresh(connection->peer)) {
        co_await _callbacks.refreshDevices();
        row = co_await _db.run(read);
        if (row && row->lanSecretHash) key = co_await db::loadLanPairingKey(_secrets, deviceUuid, *row->lanSecretHash);
    }
    // This comes before the revocation test, so a revoked device whose key is gone is answered
    // deviceUnknown.
    if (!row || !key) {
        sendError(*connection, messageId, RstError::deviceUnknown);
        co_return;
    }
    if (row->revoked) {
        sendError(*connection, messageId, RstError::deviceRevoked);
        close(*connection);
        co_return;
    }
    const QString expected =
        LanCrypto::deviceProof(*key, deviceUuid, deviceNonce, hubNonce, _identity.pos, _identity.certFingerprint);
    // There is no count of wrong proofs here; each one costs the device its connection.
    if (!LanCrypto::constantTimeEquals(expected.toLatin1(), proof.toLatin1())) {
        sendError(*connection, messageId, RstError::authFailed);
        close(*connection);
        co_return;
    }
    const QString token = LanCrypto::newLocalToken();
    const QString tokenHash = LanCrypto::sha256Hex(token);
    const auto store = [deviceUuid, tokenHash](DbConnection &c) { LanDeviceRows::setCloudToken(c, deviceUuid, tokenHash); };
    // Replaces the hash of any earlier token, so a device that pairs again can't sign in with its
    // old one.
    co_await _db.run(store);
    Json fields = Json::object();
    fields["reply_to"] = messageId;
    fields["payload"] = Json{{"local_token", token.toStdString()},
                             {"device_role", row->deviceRole.toStdString()},
                             {"station_id", orNull(row->stationId)},
                             {"hub_proof", LanCrypto::hubProof(*key, deviceNonce, hubNonce, _identity.certFingerprint)
                                               .toStdString()}};
    send(*connection, QStringLiteral("PAIR_OK"), fields);
}

// Signs a device in by its local token, ends its older connections and answers with what it needs
// to catch up: epoch, newest event number and config digest.
QCoro::Task<void> RstHubServer::auth(ConnectionPtr connection, Json messageId, Json payload) {
    const std::optional<QString> uuid = LanProtocol::textField(payload, "device_uuid");
    const std::optional<QString> token = LanProtocol::textField(payload, "local_token");
    std::optional<LanDeviceRow> row;
    // An id that isn't canonical is never looked up; the row stays empty and the answer is the
    // same authFailed as for a wrong token.
    if (uuid && LanProtocol::isCanonicalUuid(*uuid)) {
        const QString id = *uuid;
        const auto read = [id](DbConnection &c) { return LanDeviceRows::find(c, id); };
        row = co_await _db.run(read);
    }
    if (row && row->revoked) {
        sendError(*connection, messageId, RstError::deviceRevoked);
        close(*connection);
        co_return;
    }
    if (!row || !token || !row->localTokenHash ||
        !LanCrypto::constantTimeEquals(LanCrypto::sha256Hex(*token).toLatin1(), row->localTokenHash->toLatin1())) {
        sendError(*connection, messageId, RstError::authFailed);
        close(*connection);
        co_return;
    }
    // A device has one live connection. This one is marked first, so that the count never
    // shows the device as gone while it changes sockets.
    connection->deviceUuid = uuid;
    connection->deviceRole = row->deviceRole;
    connection->stationId = row->stationId;
    // From here on route() accepts commands and queries, even though AUTH_OK is sent only after
    // the waits below. Both timers stop, as either would otherwise still fire.
    connection->authenticated = true;
    connection->authTimer.stop();
    connection->graceTimer.stop();
    if (connection->socket) connection->socket->setMaxUnsentBytes(_options.maxUnsentBytes);
    if (_listener) _listener->trust(connection->peer);
    for (const auto &other : std::vector<ConnectionPtr>(_connections))
        if (other != connection && other->deviceUuid == uuid) {
            // Without its id the old connection is no longer found by revoke() or by a later AUTH
            // of the same device while it closes.
            other->deviceUuid.reset();
            close(*other);
        }
    // Called after the old connection has lost its flag: for a device that changes sockets the
    // count is the same as before, and nothing is reported.
    reportConnections();

    const QString id = *uuid;
    const std::int64_t seenAt = _clock().toSecsSinceEpoch();
    const auto seen = [id, seenAt](DbConnection &c) { LanDeviceRows::markSeen(c, id, seenAt); };
    co_await _db.run(seen);
    const std::int64_t seq = co_await currentSeq();
    const QString digest = co_await _dump.digest();
    Json fields = Json::object();
    fields["reply_to"] = messageId;
    fields["payload"] = Json{{"device_role", row->deviceRole.toStdString()},
                             {"station_id", orNull(row->stationId)},
                             {"hub_epoch", _hubEpoch.toStdString()},
                             {"current_seq", seq},
                             {"server_time", LanProtocol::timestamp(_clock())},
                             {"negotiated_version", LanProtocol::kVersion},
                             {"schema_version", kSchemaVersion},
                             {"config_digest", digest.toStdString()}};
    send(*connection, QStringLiteral("AUTH_OK"), fields);
}

QCoro::Task<std::int64_t> RstHubServer::currentSeq() {
    const auto read = [](DbConnection &c) { return LanDeviceRows::currentSeq(c); };
    co_return co_await _db.run(read);
}

// Replaces a window that is still open, so the earlier code stops working at once.
LanPairingWindow RstHubServer::openPairing(QString deviceRole, std::optional<std::int64_t> stationId) {
    _window = LanPairingWindow{pairingCode(), std::move(deviceRole), stationId,
                               _clock().addSecs(_options.pairingWindowSeconds), 0};
    return *_window;
}

// Expiry has no timer; it is applied whenever the window is asked for. A window is still valid at
// the exact moment of expiresAt. The result is a copy, so changes must go to _window.
std::optional<LanPairingWindow> RstHubServer::pairingWindow() {
    if (_window && _clock() > _window->expiresAt) _window.reset();
    return _window;
}

// The row is marked first, so a device that reconnects while the key is being removed is already
// refused.
QCoro::Task<void> RstHubServer::revoke(QString deviceUuid) {
    const std::int64_t at = _clock().toSecsSinceEpoch();
    const auto mark = [deviceUuid, at](DbConnection &c) { LanDeviceRows::revoke(c, deviceUuid, at); };
    co_await _db.run(mark);
    if (LanProtocol::isCanonicalUuid(deviceUuid)) co_await db::forgetLanPairingKey(_secrets, deviceUuid);
    for (const auto &connection : std::vector<ConnectionPtr>(_connections))
        if (connection->deviceUuid == deviceUuid) {
            // Sent before close(), since nothing goes out on a closed connection. The null
            // reply_to says that it answers no message.
            sendError(*connection, Json(), RstError::deviceRevoked);
            close(*connection);
        }
}

// Compares the signed-in connections with their rows and ends those whose row is revoked or gone.
// This catches changes to the table that did not go through revoke().
QCoro::Task<void> RstHubServer::enforceRevocations() {
    // The copy keeps the loop valid while connections come and go during each read. One that
    // closed meanwhile does no harm: sending on it does nothing.
    for (const auto &connection : std::vector<ConnectionPtr>(_connections)) {
        if (!connection->authenticated || !connection->deviceUuid) continue;
        const QString id = *connection->deviceUuid;
        const auto read = [id](DbConnection &c) { return LanDeviceRows::find(c, id); };
        const std::optional<LanDeviceRow> row = co_await _db.run(read);
        if (!row || row->revoked) {
            sendError(*connection, Json(), RstError::deviceRevoked);
            close(*connection);
        }
    }
}

}  // namespace kelu

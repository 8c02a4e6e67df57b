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
#include "restaurant/lan/lan_config_dump.h"
#include "restaurant/lan/lan_crypto.h"
#include "restaurant/lan/lan_protocol.h"
#include "restaurant/lan/rst_hub_connection.h"
#include "restaurant/lan/rst_hub_device_rows.h"

#include <QAbstractSocket>
#include <QUuid>
#include <QWebSocketServer>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;


Json orNull(const std::optional<std::int64_t> &value) { return value ? Json(*value) : Json(); }

// A secure random code of 6 decimal digits, without modulo bias.
QString pairingCode() {
    for (;;) {
        const QByteArray bytes = LanCrypto::randomBytes(4);
        std::uint32_t value = 0;
        for (char b : bytes) value = (value << 8) | std::uint8_t(b);
        const std::uint32_t limit = 4294000000u; // a multiple of 1,000,000
        if (value < limit) return QStringLiteral("%1").arg(value % 1000000u, 6, 10, QLatin1Char('0'));
    }
}

} // namespace

RstHubServer::RstHubServer(RstEngine &engine, RstQueries &queries, RstPinVerifier &pins, AppDatabase &db,
                           SecureStore &secrets, LanConfigDump &dump, Identity identity, QSslConfiguration tls,
                           Callbacks callbacks, Options options, Clock clock, QObject *parent)
    : QObject(parent), _engine(engine), _queries(queries), _pins(pins), _db(db), _secrets(secrets), _dump(dump),
      _identity(std::move(identity)), _tls(std::move(tls)), _callbacks(std::move(callbacks)), _options(options),
      _clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); })),
      _dispatcher(std::make_unique<RstDispatcher>(engine)) {}

RstHubServer::~RstHubServer() {
    for (auto &connection : _connections)
        if (connection->socket) connection->socket->disconnect(this);
    _connections.clear();
}

std::int64_t RstHubServer::nowMs() const { return _clock().toMSecsSinceEpoch(); }

QCoro::Task<int> RstHubServer::start() {
    if (_server) co_return int(_server->serverPort());
    const auto load = [](DbConnection &c) {
        return db::syncMetaValueOrCreate(c, QStringLiteral("rst.hub_epoch"),
                                         [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); });
    };
    _hubEpoch = co_await _db.run(load);
    if (_server) co_return int(_server->serverPort());

    std::vector<int> ports;
    for (int i = 0; i < _options.portCount; ++i) ports.push_back(_options.firstPort + i);
    ports.push_back(0);
    for (int port : ports) {
        auto *server = new QWebSocketServer(QStringLiteral("kelu-hub"), QWebSocketServer::SecureMode, this);
        server->setSslConfiguration(_tls);
        // Frames far beyond the largest readable message are refused by the socket itself, so a
        // peer cannot make the hub hold more than a few megabytes for one message.
        server->setMaxPendingConnections(64);
        if (server->listen(QHostAddress::AnyIPv4, quint16(port))) {
            _server = server;
            break;
        }
        delete server;
    }
    if (!_server) throw LanNoFreePort();
    connect(_server, &QWebSocketServer::newConnection, this, &RstHubServer::accept);
    connect(&_engine, &RstEngine::events, this, &RstHubServer::broadcast);
    co_return int(_server->serverPort());
}

std::optional<int> RstHubServer::port() const {
    if (!_server || !_server->isListening()) return std::nullopt;
    return int(_server->serverPort());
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

void RstHubServer::accept() {
    while (QWebSocket *socket = _server->nextPendingConnection()) {
        auto connection = std::make_shared<Connection>();
        connection->socket = socket;
        connection->peer = socket->peerAddress().toString();
        socket->setParent(this);
        // Over this, the socket closes the connection (the message is far past the 1,048,576
        // characters anything reads), which bounds what one peer can make the hub hold.
        socket->setMaxAllowedIncomingMessageSize(4u * 1024u * 1024u);
        socket->setMaxAllowedIncomingFrameSize(4u * 1024u * 1024u);
        // Replies are small and go out at once: a frame's header and body are written apart, and
        // waiting to merge them would hold every reply for the peer's delayed acknowledgement.
        for (QAbstractSocket *transport : socket->findChildren<QAbstractSocket *>())
            transport->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        _connections.push_back(connection);
        Connection *raw = connection.get();

        raw->authTimer.setSingleShot(true);
        raw->graceTimer.setSingleShot(true);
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

        std::weak_ptr<Connection> weak = connection;
        connect(socket, &QWebSocket::textMessageReceived, this, [this, weak](const QString &message) {
            if (auto strong = weak.lock()) onMessage(strong, message);
        });
        connect(socket, &QWebSocket::disconnected, this, [this, raw] { removeConnection(raw); });
        if (socket->state() != QAbstractSocket::ConnectedState) removeConnection(raw);
    }
}

void RstHubServer::removeConnection(Connection *connection) {
    auto it = std::find_if(_connections.begin(), _connections.end(),
                           [connection](const ConnectionPtr &c) { return c.get() == connection; });
    if (it == _connections.end()) return;
    ConnectionPtr keep = *it; // alive until every running handler lets go
    _connections.erase(it);
    keep->authTimer.stop();
    keep->graceTimer.stop();
    keep->authenticated = false;
    if (keep->socket) keep->socket->deleteLater();
    reportConnections();
}

void RstHubServer::reportConnections() {
    const int count = connectedCount();
    if (count == _reportedCount) return;
    _reportedCount = count;
    if (_callbacks.onConnectionCount) _callbacks.onConnectionCount(count);
}

void RstHubServer::send(Connection &connection, const QString &type, const Json &fields) {
    if (!connection.isOpen()) return;
    const Json message = LanProtocol::envelope(type, _identity.pos, fields);
    connection.socket->sendTextMessage(QString::fromStdString(message.dump()));
}

void RstHubServer::sendError(Connection &connection, const Json &replyTo, const std::string &code,
                             const Json &details, bool retryable) {
    Json fields = Json::object();
    fields["reply_to"] = replyTo;
    fields["payload"] = LanProtocol::errorPayload(code, details, retryable);
    send(connection, QStringLiteral("ERROR"), fields);
}

void RstHubServer::close(Connection &connection) {
    connection.authenticated = false;
    if (connection.socket) connection.socket->close();
}

QCoro::Task<void> RstHubServer::onMessage(ConnectionPtr connection, QString textFrame) {
    std::optional<Json> message = LanProtocol::readFrame(textFrame);
    if (!message) co_return;
    ++_inFlight;
    const Json messageId = message->contains("message_id") ? Json(J::stringOrNull((*message)["message_id"]).value_or(""))
                                                          : Json();
    const Json replyTo = messageId.is_string() && messageId.get<std::string>().empty() ? Json() : messageId;
    try {
        co_await route(connection, std::move(*message));
    } catch (const RstException &e) {
        sendError(*connection, replyTo, e.code(), e.details(), false);
    } catch (const std::exception &) {
        sendError(*connection, replyTo, "INTERNAL_ERROR", Json::object(), true);
    }
    --_inFlight;
}

QCoro::Task<void> RstHubServer::route(ConnectionPtr connection, Json message) {
    const std::string type = J::string(message.value("type", Json()));
    Json messageId = message.contains("message_id") ? Json(J::stringOrNull(message["message_id"]).value_or(""))
                                                     : Json();
    if (messageId.is_string() && messageId.get<std::string>().empty()) messageId = nullptr;
    Json payload = J::map(message.value("payload", Json()));
    if (type == "HELLO") co_return co_await hello(connection, messageId, std::move(payload));
    if (type == "PAIR_PROOF") co_return co_await pairProof(connection, messageId, std::move(payload));
    if (type == "AUTH") co_return co_await auth(connection, messageId, std::move(payload));
    if (type == "PING") {
        Json fields = Json::object();
        fields["reply_to"] = messageId;
        send(*connection, QStringLiteral("PONG"), fields);
        co_return;
    }
    if (!connection->authenticated) {
        sendError(*connection, messageId, "NOT_AUTHENTICATED");
        co_return;
    }
    if (type == "COMMAND") co_return co_await command(connection, messageId, std::move(message), std::move(payload));
    if (type == "QUERY") co_return co_await query(connection, messageId, std::move(payload));
    if (type == "ACK") co_return co_await acknowledge(connection, std::move(payload));
    sendError(*connection, messageId, "VALIDATION_FAILED");
}

QCoro::Task<void> RstHubServer::hello(ConnectionPtr connection, Json messageId, Json payload) {
    const std::int64_t version = J::integer(payload.value("protocol_version", Json()), 0);
    const std::int64_t vmin = J::integer(payload.value("vmin", Json()), version);
    if (version < LanProtocol::kVersion || vmin > LanProtocol::kVersion) {
        sendError(*connection, messageId, "PROTOCOL_VERSION_UNSUPPORTED",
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
        sendError(*connection, messageId, "VALIDATION_FAILED");
        co_return;
    }
    if (connection->pairing == QStringLiteral("CODE") && !pairingWindow()) {
        sendError(*connection, messageId, "PAIRING_CLOSED");
        co_return;
    }
    if (!connection->pairing) co_return;
    connection->nonceH = LanCrypto::nonce();
    Json fields = Json::object();
    fields["reply_to"] = messageId;
    fields["payload"] = Json{{"nonce_h", connection->nonceH->toStdString()}, {"pos", _identity.pos.toStdString()}};
    send(*connection, QStringLiteral("CHALLENGE"), fields);
}

QCoro::Task<void> RstHubServer::pairProof(ConnectionPtr connection, Json messageId, Json payload) {
    const std::optional<QString> uuid = connection->helloUuid;
    const std::optional<QString> nonceH = connection->nonceH;
    const std::optional<QString> nonceD = LanProtocol::textField(payload, "nonce_d");
    const std::optional<QString> proof = LanProtocol::textField(payload, "proof");
    if (!uuid || !nonceH || !nonceD || !proof) {
        sendError(*connection, messageId, "VALIDATION_FAILED");
        co_return;
    }
    connection->nonceH.reset(); // a challenge serves one proof
    if (connection->pairing == QStringLiteral("CODE"))
        co_await pairByCode(connection, messageId, *uuid, *nonceH, *nonceD, *proof);
    else
        co_await pairByCloud(connection, messageId, *uuid, *nonceH, *nonceD, *proof);
}

QCoro::Task<void> RstHubServer::pairByCode(ConnectionPtr connection, Json messageId, QString deviceUuid,
                                           QString hubNonce, QString deviceNonce, QString proof) {
    std::optional<LanPairingWindow> window = pairingWindow();
    if (!window) {
        sendError(*connection, messageId, "PAIRING_CLOSED");
        co_return;
    }
    const QByteArray key = LanCrypto::codeKey(window->code, _identity.pos, hubNonce);
    const QString expected =
        LanCrypto::deviceProof(key, deviceUuid, deviceNonce, hubNonce, _identity.pos, _identity.certFingerprint);
    if (!LanCrypto::constantTimeEquals(expected.toLatin1(), proof.toLatin1())) {
        const int attempts = ++_window->attempts;
        const int remaining = kMaxWrongCodes - attempts;
        if (remaining <= 0) _window.reset();
        sendError(*connection, messageId, "PAIRING_CODE_INVALID", Json{{"remaining", std::max(remaining, 0)}});
        co_return;
    }
    LanPairRequest request{deviceUuid,         connection->name,    connection->platform, window->deviceRole,
                           window->stationId, _identity.certFingerprint.left(32)};
    std::optional<bool> answer;
    if (_callbacks.approvePairing) answer = co_await _callbacks.approvePairing(request);
    _window.reset();
    if (!answer.value_or(false)) {
        sendError(*connection, messageId, "PAIRING_REJECTED");
        co_return;
    }
    const QString token = LanCrypto::newLocalToken();
    const QString tokenHash = LanCrypto::sha256Hex(token);
    const auto store = [request, tokenHash](DbConnection &c) { LanDeviceRows::upsertPairedByCode(c, request, tokenHash); };
    co_await _db.transaction(store);
    if (_callbacks.onPaired) _callbacks.onPaired(request);
    Json fields = Json::object();
    fields["reply_to"] = messageId;
    fields["payload"] = Json{{"local_token", token.toStdString()},
                             {"device_role", request.deviceRole.toStdString()},
                             {"station_id", orNull(request.stationId)},
                             {"hub_proof", LanCrypto::hubProof(key, deviceNonce, hubNonce, _identity.certFingerprint)
                                               .toStdString()}};
    send(*connection, QStringLiteral("PAIR_OK"), fields);
}

bool RstHubServer::mayRefresh(const QString &source) {
    const QDateTime now = _clock();
    if (_lastRefresh && _lastRefresh->secsTo(now) < _options.refreshSkipSeconds) return false;
    auto &times = _refreshesBySource[source];
    std::erase_if(times, [&](const QDateTime &at) { return at.secsTo(now) >= 3600; });
    if (int(times.size()) >= _options.refreshesPerSourcePerHour) return false;
    times.push_back(now);
    _lastRefresh = now;
    return true;
}

QCoro::Task<void> RstHubServer::pairByCloud(ConnectionPtr connection, Json messageId, QString deviceUuid,
                                            QString hubNonce, QString deviceNonce, QString proof) {
    const auto read = [deviceUuid](DbConnection &c) { return LanDeviceRows::find(c, deviceUuid); };
    std::optional<LanDeviceRow> row = co_await _db.run(read);
    std::optional<QByteArray> key;
    if (row && row->lanSecretHash) key = co_await db::loadLanPairingKey(_secrets, deviceUuid, *row->lanSecretHash);
    if ((!row || !key) && _callbacks.refreshDevices && mayRefresh(connection->peer)) {
        co_await _callbacks.refreshDevices();
        row = co_await _db.run(read);
        if (row && row->lanSecretHash) key = co_await db::loadLanPairingKey(_secrets, deviceUuid, *row->lanSecretHash);
    }
    if (!row || !key) {
        sendError(*connection, messageId, "DEVICE_UNKNOWN");
        co_return;
    }
    if (row->revoked) {
        sendError(*connection, messageId, "DEVICE_REVOKED");
        close(*connection);
        co_return;
    }
    const QString expected =
        LanCrypto::deviceProof(*key, deviceUuid, deviceNonce, hubNonce, _identity.pos, _identity.certFingerprint);
    if (!LanCrypto::constantTimeEquals(expected.toLatin1(), proof.toLatin1())) {
        sendError(*connection, messageId, "AUTH_FAILED");
        close(*connection);
        co_return;
    }
    const QString token = LanCrypto::newLocalToken();
    const QString tokenHash = LanCrypto::sha256Hex(token);
    const auto store = [deviceUuid, tokenHash](DbConnection &c) { LanDeviceRows::setCloudToken(c, deviceUuid, tokenHash); };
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

QCoro::Task<void> RstHubServer::auth(ConnectionPtr connection, Json messageId, Json payload) {
    const std::optional<QString> uuid = LanProtocol::textField(payload, "device_uuid");
    const std::optional<QString> token = LanProtocol::textField(payload, "local_token");
    std::optional<LanDeviceRow> row;
    if (uuid && LanProtocol::isCanonicalUuid(*uuid)) {
        const QString id = *uuid;
        const auto read = [id](DbConnection &c) { return LanDeviceRows::find(c, id); };
        row = co_await _db.run(read);
    }
    if (row && row->revoked) {
        sendError(*connection, messageId, "DEVICE_REVOKED");
        close(*connection);
        co_return;
    }
    if (!row || !token || !row->localTokenHash ||
        !LanCrypto::constantTimeEquals(LanCrypto::sha256Hex(*token).toLatin1(), row->localTokenHash->toLatin1())) {
        sendError(*connection, messageId, "AUTH_FAILED");
        close(*connection);
        co_return;
    }
    // A device has one live connection. This one is marked first, so that the count never
    // shows the device as gone while it changes sockets.
    connection->deviceUuid = uuid;
    connection->deviceRole = row->deviceRole;
    connection->stationId = row->stationId;
    connection->authenticated = true;
    connection->authTimer.stop();
    connection->graceTimer.stop();
    for (const auto &other : std::vector<ConnectionPtr>(_connections))
        if (other != connection && other->deviceUuid == uuid) {
            other->deviceUuid.reset();
            close(*other);
        }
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

LanPairingWindow RstHubServer::openPairing(QString deviceRole, std::optional<std::int64_t> stationId) {
    _window = LanPairingWindow{pairingCode(), std::move(deviceRole), stationId,
                               _clock().addSecs(_options.pairingWindowSeconds), 0};
    return *_window;
}

std::optional<LanPairingWindow> RstHubServer::pairingWindow() {
    if (_window && _clock() > _window->expiresAt) _window.reset();
    return _window;
}

QCoro::Task<void> RstHubServer::revoke(QString deviceUuid) {
    const std::int64_t at = _clock().toSecsSinceEpoch();
    const auto mark = [deviceUuid, at](DbConnection &c) { LanDeviceRows::revoke(c, deviceUuid, at); };
    co_await _db.run(mark);
    if (LanProtocol::isCanonicalUuid(deviceUuid)) co_await db::forgetLanPairingKey(_secrets, deviceUuid);
    for (const auto &connection : std::vector<ConnectionPtr>(_connections))
        if (connection->deviceUuid == deviceUuid) {
            sendError(*connection, Json(), "DEVICE_REVOKED");
            close(*connection);
        }
}

QCoro::Task<void> RstHubServer::enforceRevocations() {
    for (const auto &connection : std::vector<ConnectionPtr>(_connections)) {
        if (!connection->authenticated || !connection->deviceUuid) continue;
        const QString id = *connection->deviceUuid;
        const auto read = [id](DbConnection &c) { return LanDeviceRows::find(c, id); };
        const std::optional<LanDeviceRow> row = co_await _db.run(read);
        if (!row || row->revoked) {
            sendError(*connection, Json(), "DEVICE_REVOKED");
            close(*connection);
        }
    }
}

}  // namespace kelu

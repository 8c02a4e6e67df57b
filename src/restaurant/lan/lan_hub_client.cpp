/*
 * Talks JSON with a hub over one secure WebSocket: it pairs the device, authenticates it, sends
 * commands and queries and passes hub events on as signals. A question goes through request(),
 * which files an entry in `_pending` under a new message id and suspends; onText() matches the
 * answer by `reply_to`, and settle() wakes the waiter. teardown() fails whatever still waits, so a
 * lost link leaves no request hanging. The code relies on one event loop instead of locks, yet
 * members such as `_socket` and `_pinSession` can change during a co_await and are checked or
 * copied around it.
 */
#include "restaurant/lan/lan_hub_client.h"

#include "restaurant/data/rst_json.h"
#include "restaurant/domain/rst_exception.h"
#include "restaurant/lan/lan_crypto.h"
#include "restaurant/lan/lan_pake.h"
#include "restaurant/lan/lan_protocol.h"

#include <QCoro/QCoroTimer>
#include <QCoro/QCoroWebSocket>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QTimer>
#include <QUuid>
#include <QWebSocket>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// The digest covers the whole DER certificate, so a renewed certificate has a new fingerprint even
// if its key stays the same.
QString fingerprintOf(const QSslCertificate &certificate) {
    return LanCrypto::hex(LanCrypto::sha256(certificate.toDer()));
}

QString newUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// Parks a request until its reply or failure is settled.
struct ReplyAwaited {
    // Points into `_pending`. This stays valid while suspended because only the waiting request
    // itself erases its entry.
    LanHubClient::Pending &entry;
    bool await_ready() const noexcept { return entry.reply || entry.error; }
    void await_suspend(std::coroutine_handle<> handle) { entry.waiter = handle; }
    void await_resume() const noexcept {}
};

// Gives list callers an array whatever the hub sent: items that are not objects are left out, and
// data that is no array becomes an empty one.
Json objectList(const Json &data) {
    Json out = Json::array();
    if (!data.is_array()) return out;
    for (const auto &item : data)
        if (item.is_object()) out.push_back(item);
    return out;
}

} // namespace

// Absent optional values are written as null, which fromJson() reads back as absent.
Json HubCredentials::toJson() const {
    Json out = Json::object();
    out["pos"] = pos.toStdString();
    out["local_token"] = localToken.toStdString();
    out["device_role"] = deviceRole.toStdString();
    out["station_id"] = stationId ? Json(*stationId) : Json();
    out["fingerprint"] = fingerprint ? Json(fingerprint->toStdString()) : Json();
    return out;
}

// Only the hub id and the token are required. A missing role becomes "waiter", while station and
// fingerprint stay empty.
std::optional<HubCredentials> HubCredentials::fromJson(const Json &value) {
    const std::optional<QString> pos = LanProtocol::textField(value, "pos");
    const std::optional<QString> token = LanProtocol::textField(value, "local_token");
    if (!pos || !token) return std::nullopt;
    HubCredentials credentials;
    credentials.pos = *pos;
    credentials.localToken = *token;
    credentials.deviceRole = LanProtocol::textField(value, "device_role").value_or(QStringLiteral("waiter"));
    credentials.stationId = J::intOrNull(value.value("station_id", Json()));
    credentials.fingerprint = LanProtocol::textField(value, "fingerprint");
    return credentials;
}

LanHubClient::LanHubClient(QString name, QString deviceUuid, Timing timing, QObject *parent)
    : RstGateway(parent), _name(std::move(name)), _deviceUuid(std::move(deviceUuid)), _timing(timing) {}

LanHubClient::~LanHubClient() {
    // Keeping the state means no stateChanged is emitted from an object that is being destroyed.
    teardown(true);
}

void LanHubClient::setState(HubLinkState state) {
    if (_state == state) return;
    _state = state;
    emit stateChanged(state);
}

// A null value stands for nobody signed in. Setting the same user again emits nothing.
void LanHubClient::setUser(Json user) {
    if (_currentUser == user) return;
    _currentUser = std::move(user);
    emit userChanged(_currentUser);
}

// The kept PIN goes as well as the user; otherwise reverify() could sign the same person in again.
void LanHubClient::forgetUser() {
    _pinSession.reset();
    setUser(Json());
}

// Ends the link in a fixed order: timers, then waiting requests, then the socket, then the state.
// It may run inside a signal of the ping timer or the socket, so these are released with
// deleteLater() and not deleted on the spot.
void LanHubClient::teardown(bool keepState) {
    if (_pingTimer) {
        _pingTimer->stop();
        _pingTimer->deleteLater();
        _pingTimer = nullptr;
    }
    if (_ackTimer) {
        _ackTimer->stop();
        _ackTimer->deleteLater();
        _ackTimer = nullptr;
    }
    QWebSocket *socket = _socket;
    // Cleared before anything else is told, so from here on sendMessage() refuses and the socket's
    // own handler no longer sees it as the current one.
    _socket = nullptr;
    std::vector<std::string> waiting;
    for (const auto &[id, pending] : _pending)
        if (!pending.reply && !pending.error) waiting.push_back(id);
    for (const auto &id : waiting) settle(id, std::nullopt, std::make_unique<RstException>(RstError::hubUnavailable));
    if (socket) {
        // Disconnected first, because abort() can emit `disconnected`, which would lead back into
        // onClosed().
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    if (!keepState) setState(HubLinkState::disconnected);
}

void LanHubClient::onClosed() {
    // A revoked device or a required update stays visible after the hub hangs up; other states
    // become disconnected.
    teardown(_state == HubLinkState::revoked || _state == HubLinkState::updateRequired);
}

// Replaces an existing link and fails its waiting requests. On success the state is still
// `connecting`: only connectTo() moves it to `online`, after AUTH.
QCoro::Task<void> LanHubClient::open(QString host, int port, std::optional<QString> fingerprint) {
    teardown(false);
    setState(HubLinkState::connecting);
    // Lower-cased because the comparison is byte for byte: a stored "AB12" then matches a
    // certificate that reads "ab12".
    _expectedFingerprint = fingerprint ? std::optional<QString>(fingerprint->toLower()) : std::nullopt;
    _seenFingerprint.reset();
    auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    // No authority is trusted: every certificate of the hub comes to the fingerprint check.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates({});
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket->setSslConfiguration(tls);
    // With an empty authority list the handshake reports errors for the hub's certificate, and it
    // goes on only if this handler ignores them. Without an expected fingerprint the certificate
    // is accepted and its fingerprint remembered; pair() then works that value into both proofs.
    connect(socket, &QWebSocket::sslErrors, this, [this, socket](const QList<QSslError> &errors) {
        QSslCertificate certificate = socket->sslConfiguration().peerCertificate();
        if (certificate.isNull() && !errors.isEmpty()) certificate = errors.first().certificate();
        if (certificate.isNull()) return;
        const QString seen = fingerprintOf(certificate);
        _seenFingerprint = seen;
        if (_expectedFingerprint &&
            !LanCrypto::constantTimeEquals(_expectedFingerprint->toLatin1(), seen.toLatin1()))
            return; // refused: the handshake fails
        socket->ignoreSslErrors();
    });
    connect(socket, &QWebSocket::textMessageReceived, this, &LanHubClient::onText);
    connect(socket, &QWebSocket::disconnected, this, [this, socket] {
        // A late signal from an earlier socket must not tear down the link that replaced it.
        if (_socket == socket) onClosed();
    });
    _socket = socket;
    const QUrl url(QStringLiteral("wss://%1:%2/").arg(host).arg(port));
    // During the wait below the socket may be deleted or another open() may take its place; the
    // guard and the comparison with `_socket` detect both.
    QPointer<QWebSocket> guard(socket);
    const std::chrono::milliseconds limit = _timing.open;
    const bool opened = co_await qCoro(socket).open(url, limit);
    if (!opened || !guard || _socket != socket) {
        // Cleans up only if this socket is still the current one, so a newer attempt is left
        // alone.
        if (_socket == socket) teardown(false);
        throw std::runtime_error("hub connection failed");
    }
    // A certificate that raised no error (trusted some other way) is checked here all the same.
    const QString seen = fingerprintOf(socket->sslConfiguration().peerCertificate());
    _seenFingerprint = seen;
    if (_expectedFingerprint && !LanCrypto::constantTimeEquals(_expectedFingerprint->toLatin1(), seen.toLatin1())) {
        teardown(false);
        throw std::runtime_error("hub certificate refused");
    }
}

// Nothing is queued: without a connected socket it throws at once. tick() treats that as a lost
// link, while the ACK timer simply tries again later.
void LanHubClient::sendMessage(const QString &type, const QString &messageId, Json payload, Json fields) {
    if (!_socket || _socket->state() != QAbstractSocket::ConnectedState) throw RstException(RstError::hubUnavailable);
    fields["message_id"] = messageId.toStdString();
    fields["payload"] = std::move(payload);
    const Json message = LanProtocol::envelope(type, _deviceUuid, fields);
    _socket->sendTextMessage(QString::fromStdString(message.dump()));
}

void LanHubClient::settle(const std::string &messageId, std::optional<Json> reply,
                          std::unique_ptr<RstException> error) {
    auto it = _pending.find(messageId);
    // A reply, the timeout and a teardown compete for the same entry, and the first one wins. A
    // reply that comes after the timeout finds the entry settled or erased.
    if (it == _pending.end() || it->second.reply || it->second.error) return; // late: dropped
    it->second.reply = std::move(reply);
    it->second.error = std::move(error);
    // Each waiting request is resumed once, from the event loop, and never after the client is
    // gone; answers that arrive together each reach only their own request.
    if (const std::coroutine_handle<> waiter = std::exchange(it->second.waiter, {}))
        QTimer::singleShot(0, this, [waiter] { waiter.resume(); });
}

QCoro::Task<Json> LanHubClient::request(QString type, Json payload, std::chrono::milliseconds timeout, Json fields) {
    const QString messageId = newUuid();
    const std::string id = messageId.toStdString();
    // The entry exists before the message leaves, so whatever the send sets off can already find
    // it.
    _pending[id];
    try {
        sendMessage(type, messageId, std::move(payload), std::move(fields));
    } catch (...) {
        _pending.erase(id);
        throw;
    }
    // This timer is not cancelled when the reply comes. It then fires on an id that is gone, and
    // as ids are not reused, settle() ignores it.
    QTimer::singleShot(timeout, this, [this, id] {
        settle(id, std::nullopt, std::make_unique<RstException>(RstError::hubUnavailable, "timeout"));
    });
    Pending &entry = _pending[id];
    if (!entry.reply && !entry.error) co_await ReplyAwaited{entry};
    // Moved out before the erase, which ends the life of `entry`.
    Pending done = std::move(_pending[id]);
    _pending.erase(id);
    if (done.error) throw RstException(*done.error);
    co_return std::move(*done.reply);
}

void LanHubClient::onText(const QString &text) {
    std::optional<Json> message = LanProtocol::readFrame(text);
    if (!message) return;
    const std::string type = J::string(message->value("type", Json()));
    const std::optional<QString> replyTo = LanProtocol::textField(*message, "reply_to");
    Json payload = J::map(message->value("payload", Json()));
    // A PONG carries on to the last line, but tick() files no pending entry for its PING, so
    // settle() drops it there.
    if (type == "PONG") _missedPings = 0;
    if (type == "EVENT") {
        const std::optional<std::int64_t> seq = J::intOrNull(message->value("seq", Json()));
        // A repeated or late event cannot move the count back: at 12, an event numbered 10 leaves
        // it at 12.
        if (seq) _lastSeq = std::max(_lastSeq, *seq);
        const QString eventType = LanProtocol::textField(*message, "event_type").value_or(QString());
        // The digest is stored before the signal goes out, so listeners already find the new one.
        if (eventType == QLatin1String("CONFIG_UPDATED")) {
            if (auto digest = LanProtocol::textField(payload, "config_digest")) _configDigest = digest;
        }
        emit changes(RstChange{eventType, payload, seq.value_or(0)});
        return;
    }
    if (type == "ERROR") {
        const std::optional<QString> sent = LanProtocol::textField(payload, "code");
        // An error without a code is treated as an internal error.
        const std::string code = sent ? sent->toStdString() : std::string(rstErrorWire(RstError::internalError));
        Json details = J::map(payload.value("details", Json()));
        // The hub puts this value beside `details`; it is copied inside because send() looks for
        // it there.
        if (payload.contains("retry_after_ms")) details["retry_after_ms"] = payload["retry_after_ms"];
        auto failure = std::make_unique<RstException>(RstException::fromWire(code, std::nullopt, details));
        // The state changes before the request is settled, so send() sees it when it decides about
        // a retry. An error with no `reply_to` can still change the state this way.
        if (failure->is(RstError::deviceRevoked)) setState(HubLinkState::revoked);
        if (failure->is(RstError::protocolVersionUnsupported)) setState(HubLinkState::updateRequired);
        if (replyTo) settle(replyTo->toStdString(), std::nullopt, std::move(failure));
        return;
    }
    // The whole message is handed over, which is why callers read `reply["payload"]`.
    if (replyTo) settle(replyTo->toStdString(), std::move(*message), nullptr);
}

Json LanHubClient::helloPayload(const std::optional<QString> &pairing) const {
    Json hello = Json::object();
    hello["device_uuid"] = _deviceUuid.toStdString();
    hello["protocol_version"] = LanProtocol::kVersion;
    // The lowest accepted version equals the current one, so just one version is offered.
    hello["vmin"] = LanProtocol::kVersion;
    hello["name"] = _name.toStdString();
    hello["platform"] = "windows";
    if (pairing) hello["pairing"] = pairing->toStdString();
    return hello;
}

// HELLO brings the hub's id and nonce; PAIR_PROOF carries the device's proof and brings back the
// hub's. Both sides thus show they hold the key without sending it. The connection is left open
// afterwards, and connectTo() uses it without a second HELLO.
QCoro::Task<HubCredentials> LanHubClient::pair(HubEndpoint endpoint, QString mode, QString secret) {
    const QString host = endpoint.host;
    const std::optional<QString> pinned = endpoint.fingerprint;
    co_await open(host, endpoint.port, pinned);
    Json hello = helloPayload(mode);
    const Json challenge = co_await request(QStringLiteral("HELLO"), hello, _timing.reply);
    const QString hubNonce = LanProtocol::textField(challenge["payload"], "nonce_h").value_or(QString());
    const QString pos = LanProtocol::textField(challenge["payload"], "pos").value_or(QString());
    // A fresh nonce each time, so a hub proof from an earlier pairing does not fit this one.
    const QString deviceNonce = LanCrypto::nonce();
    Json proof = Json::object();
    proof["nonce_d"] = deviceNonce.toStdString();
    QByteArray key;
    // The mode announced in HELLO also picks the key: "CLOUD" derives it from the secret alone,
    // and other values take the key exchange.
    if (mode == QLatin1String("CLOUD")) {
        key = LanCrypto::cloudKeyFromSecret(secret);
    } else {
        // By code the proofs are keyed with the exchanged key: what they show reveals nothing
        // that a search over the codes could test.
        const QByteArray code = LanCrypto::codeKey(secret, pos, hubNonce);
        const LanPake::Start own = LanPake::start(LanPake::Side::device, code);
        // A missing share and one that cannot be used both leave `shared` empty and end in the
        // same refusal.
        const std::optional<QByteArray> hubShare =
            LanPake::shareFromHex(LanProtocol::textField(challenge["payload"], "share").value_or(QString()));
        const std::optional<QByteArray> shared =
            hubShare ? LanPake::finish(LanPake::Side::device, own, *hubShare, code,
                                       LanPake::context(pos, _deviceUuid, hubNonce, deviceNonce))
                     : std::nullopt;
        if (!shared) {
            // Closed before the throw, so that connectTo() cannot go on over a connection whose
            // pairing failed.
            teardown(false);
            throw RstException(RstError::authFailed, "hub key share refused");
        }
        key = *shared;
        proof["share"] = LanCrypto::hex(own.share).toStdString();
    }
    // Both proofs cover the certificate fingerprint seen on this connection. A hub that computes
    // its proof over another certificate gets a different value and fails the comparison below.
    const QString seen = _seenFingerprint.value_or(QString());
    proof["proof"] = LanCrypto::deviceProof(key, _deviceUuid, deviceNonce, hubNonce, pos, seen).toStdString();
    const Json ok = co_await request(QStringLiteral("PAIR_PROOF"), proof, _timing.pairProof);
    const QString expected = LanCrypto::hubProof(key, deviceNonce, hubNonce, seen);
    const QString received = LanProtocol::textField(ok["payload"], "hub_proof").value_or(QString());
    // Checked before the token is read, so credentials are taken only from a hub that holds the
    // same key.
    if (!LanCrypto::constantTimeEquals(expected.toLatin1(), received.toLatin1())) {
        teardown(false);
        throw RstException(RstError::authFailed, "hub proof mismatch");
    }
    HubCredentials credentials;
    credentials.pos = pos;
    credentials.localToken = LanProtocol::textField(ok["payload"], "local_token").value_or(QString());
    credentials.deviceRole = LanProtocol::textField(ok["payload"], "device_role").value_or(QStringLiteral("waiter"));
    credentials.stationId = J::intOrNull(ok["payload"].value("station_id", Json()));
    // If the endpoint had a fingerprint, open() has already held the certificate to it; otherwise
    // the one just seen is pinned for later connections.
    credentials.fingerprint = endpoint.fingerprint ? endpoint.fingerprint : _seenFingerprint;
    co_return credentials;
}

QCoro::Task<HubCredentials> LanHubClient::pairViaCloud(HubEndpoint endpoint, QString lanSecret) {
    return pair(std::move(endpoint), QStringLiteral("CLOUD"), std::move(lanSecret));
}

QCoro::Task<HubCredentials> LanHubClient::pairViaCode(HubEndpoint endpoint, QString code) {
    return pair(std::move(endpoint), QStringLiteral("CODE"), std::move(code));
}

QCoro::Task<void> LanHubClient::connectTo(HubEndpoint endpoint, HubCredentials credentials) {
    if (!_socket || _socket->state() != QAbstractSocket::ConnectedState) {
        // The fingerprint kept from pairing outranks the endpoint's, so a new address does not
        // change which certificate is expected.
        const std::optional<QString> pinned = credentials.fingerprint ? credentials.fingerprint : endpoint.fingerprint;
        const QString host = endpoint.host;
        co_await open(host, endpoint.port, pinned);
        // Sent without waiting: no entry is filed, so its reply is dropped, and AUTH follows on
        // the same ordered connection.
        sendMessage(QStringLiteral("HELLO"), newUuid(), helloPayload(std::nullopt), Json::object());
    }
    Json auth = Json::object();
    auth["device_uuid"] = _deviceUuid.toStdString();
    auth["local_token"] = credentials.localToken.toStdString();
    // The last event number seen and the epoch tell the hub how far this device had got.
    auth["last_seq"] = _lastSeq;
    auth["hub_epoch"] = _hubEpoch ? Json(_hubEpoch->toStdString()) : Json();
    const Json reply = co_await request(QStringLiteral("AUTH"), auth, _timing.reply);
    const Json &payload = reply["payload"];
    _hubEpoch = LanProtocol::textField(payload, "hub_epoch");
    _configDigest = LanProtocol::textField(payload, "config_digest");
    _schemaVersion = J::intOrNull(payload.value("schema_version", Json()));
    _lastSeq = J::intOrNull(payload.value("current_seq", Json())).value_or(0);
    // The hub's numbering may have started again. With 120 seen and acknowledged and a current
    // number of 7, both become 7; an acknowledged 120 would hold back every ACK until event 121.
    _ackedSeq = std::min(_ackedSeq, _lastSeq);
    setState(HubLinkState::online);
    startHeartbeat();
    if (_pinSession) {
        const bool kept = co_await reverify();
        // The user is cleared only if the hub turned the PIN down. If it was merely unreachable,
        // the PIN session is still there and the user stays.
        if (!kept && !_pinSession) setUser(Json());
    }
    // Comes last, so listeners that reload now find the link online and the sign-in settled.
    // Number 0 marks it as no hub event.
    emit changes(RstChange{QStringLiteral("HUB_CONNECTED"), Json::object(), 0});
}

void LanHubClient::startHeartbeat() {
    _missedPings = 0;
    if (_pingTimer) _pingTimer->deleteLater();
    if (_ackTimer) _ackTimer->deleteLater();
    _pingTimer = new QTimer(this);
    _ackTimer = new QTimer(this);
    connect(_pingTimer, &QTimer::timeout, this, &LanHubClient::tick);
    connect(_ackTimer, &QTimer::timeout, this, [this] {
        // One ACK covers everything since the last: if events 5 to 9 came between two ticks, only
        // 9 is sent.
        if (_lastSeq <= _ackedSeq) return;
        try {
            Json ack = Json::object();
            ack["seq"] = _lastSeq;
            sendMessage(QStringLiteral("ACK"), newUuid(), ack, Json::object());
            // Advanced only once the send has not thrown, so a failed ACK is repeated.
            _ackedSeq = _lastSeq;
        } catch (const RstException &) {
            // tried again at the next tick
        }
    });
    _pingTimer->start(_timing.ping);
    _ackTimer->start(_timing.ack);
}

void LanHubClient::tick() {
    // Each tick counts a ping as missed until a PONG resets the count. Were the limit 2, two
    // unanswered pings would end the link at the third tick.
    if (_missedPings >= kMissedPingsLimit) {
        onClosed();
        return;
    }
    ++_missedPings;
    try {
        sendMessage(QStringLiteral("PING"), newUuid(), Json::object(), Json::object());
    } catch (const RstException &) {
        onClosed();
    }
}

QCoro::Task<Json> LanHubClient::attempt(QString command, Json payload, Json fields) {
    fields["command_type"] = command.toStdString();
    const Json reply = co_await request(QStringLiteral("COMMAND"), std::move(payload), _timing.command, fields);
    co_return J::map(reply["payload"].value("data", Json()));
}

// Returns the first success within `kCommandAttempts` tries. A locked user leads to a new PIN
// check, a busy hub or a timeout to a wait, and other failures are thrown at once.
QCoro::Task<Json> LanHubClient::send(QString command, Json payload, std::optional<std::int64_t> expectedVersion,
                                     std::optional<QString> idempotencyKey) {
    // One key for every attempt: the hub answers a repeat with the first run's result.
    const QString key = idempotencyKey && !idempotencyKey->isEmpty() ? *idempotencyKey : newUuid();
    Json fields = Json::object();
    fields["idempotency_key"] = key.toStdString();
    fields["expected_version"] = expectedVersion ? Json(*expectedVersion) : Json();
    // A sign-out ends the staff member's sign-in on this device whatever the hub answers: a lock the
    // hub did not confirm still forgets the user and the PIN kept for re-verifying.
    const bool signingOut = command == QLatin1String("LOCK_USER");
    std::optional<RstException> last;
    for (int i = 0; i < kCommandAttempts; ++i) {
        // Carried out of the catch block because co_await is not allowed inside a handler.
        std::optional<RstException> failure;
        try {
            Json data = co_await attempt(command, payload, fields);
            if (command == QLatin1String("VERIFY_PIN")) setUser(data);
            if (signingOut) forgetUser();
            co_return data;
        } catch (const RstException &e) {
            failure = e;
        }
        last = failure;
        // The hub already has the user locked, so checking the PIN again would sign them in only
        // to sign them out.
        if (failure->is(RstError::userLocked) && signingOut) {
            forgetUser();
            throw *failure;
        }
        // VERIFY_PIN is left out because reverify() sends it through this same method and the two
        // would call each other without end.
        if (failure->is(RstError::userLocked) && command != QLatin1String("VERIFY_PIN")) {
            const bool again = co_await reverify();
            // The repeat uses up one of the attempts, so a user who is locked again each time
            // still ends the loop.
            if (again) continue;
            // Only the user is cleared here. After an unreachable hub the PIN session remains, and
            // a later command can still restore the sign-in.
            setUser(Json());
            throw *failure;
        }
        // An unavailable hub while the state is `online` means a timeout on a live link, worth
        // another try. After a lost link the state has changed, and the failure goes straight to
        // the caller.
        const bool waitAndRetry = failure->is(RstError::hubBusy) || failure->is(RstError::rateLimited) ||
                                  (failure->is(RstError::hubUnavailable) && _state == HubLinkState::online);
        if (!waitAndRetry) {
            if (signingOut) forgetUser();
            throw *failure;
        }
        const std::optional<std::int64_t> after = J::intOrNull(failure->details().value("retry_after_ms", Json()));
        // The hub's own figure wins: 1500 waits a second and a half, and without one the default
        // applies.
        const std::chrono::milliseconds wait = after ? std::chrono::milliseconds(*after) : _timing.retryDefault;
        co_await QCoro::sleepFor(wait);
    }
    if (signingOut) forgetUser();
    if (last) throw *last;
    throw RstException(RstError::hubUnavailable);
}

// The PIN never leaves the device: the hub gets a proof computed from it and a challenge fetched
// just before.
QCoro::Task<Json> LanHubClient::verifyPin(std::int64_t userId, QString pin, QByteArray salt, int iterations) {
    const QString challenge = co_await pinChallenge();
    Json payload = Json::object();
    payload["user_id"] = userId;
    payload["pin_proof"] = LanCrypto::pinProof(pin, salt, iterations, challenge).toStdString();
    payload["challenge"] = challenge.toStdString();
    Json data = co_await send(QStringLiteral("VERIFY_PIN"), std::move(payload));
    // Stored only after the hub accepted the proof. The PIN itself is kept because each new
    // challenge needs a new proof.
    _pinSession = PinSession{userId, pin, salt, iterations};
    co_return data;
}

QCoro::Task<bool> LanHubClient::reverify() {
    if (!_pinSession) co_return false;
    // Copied because the session can be reset or replaced while the calls below wait.
    const PinSession session = *_pinSession;
    try {
        const QString challenge = co_await pinChallenge();
        Json payload = Json::object();
        payload["user_id"] = session.userId;
        payload["pin_proof"] = LanCrypto::pinProof(session.pin, session.salt, session.iterations, challenge).toStdString();
        payload["challenge"] = challenge.toStdString();
        co_await send(QStringLiteral("VERIFY_PIN"), std::move(payload));
        co_return true;
    } catch (const RstException &e) {
        // An unreachable hub says nothing about the PIN, so it is kept for later. After another
        // failure it is dropped and not tried again.
        if (!e.is(RstError::hubUnavailable)) _pinSession.reset();
        co_return false;
    }
}

// Asks once, without the retries of send(). The data comes back unchecked, null if absent, and the
// callers decide what shape they accept.
QCoro::Task<Json> LanHubClient::query(QString name, Json args) {
    Json payload = Json::object();
    payload["query"] = name.toStdString();
    payload["args"] = std::move(args);
    const Json reply = co_await request(QStringLiteral("QUERY"), std::move(payload), _timing.reply);
    co_return reply["payload"].value("data", Json());
}

QCoro::Task<Json> LanHubClient::listQuery(QString name, Json args) {
    const Json data = co_await query(std::move(name), std::move(args));
    co_return objectList(data);
}

QCoro::Task<Json> LanHubClient::floor() {
    const Json data = co_await query(QStringLiteral("floor"));
    co_return data.is_object() ? data : Json::object();
}

QCoro::Task<std::optional<Json>> LanHubClient::detailQuery(QString name, const char *key, QString uuid) {
    Json args = Json::object();
    args[key] = uuid.toStdString();
    Json data = co_await query(std::move(name), std::move(args));
    // Data that is not an object, such as null, is reported as no result and not as an error.
    if (!data.is_object()) co_return std::nullopt;
    co_return data;
}

QCoro::Task<std::optional<Json>> LanHubClient::sessionDetail(QString sessionUuid) {
    return detailQuery(QStringLiteral("session_detail"), "session_uuid", std::move(sessionUuid));
}

QCoro::Task<std::optional<Json>> LanHubClient::orderDetail(QString orderUuid) {
    return detailQuery(QStringLiteral("order_detail"), "order_uuid", std::move(orderUuid));
}

QCoro::Task<Json> LanHubClient::openCounterOrders() { return listQuery(QStringLiteral("open_counter_orders"), Json::object()); }

QCoro::Task<Json> LanHubClient::openTickets(std::optional<std::int64_t> stationId) {
    Json args = Json::object();
    // Without a station the field is sent as null, not left out.
    args["station_id"] = stationId ? Json(*stationId) : Json();
    return listQuery(QStringLiteral("open_tickets"), std::move(args));
}

QCoro::Task<Json> LanHubClient::readyQueueNumbers() {
    const Json data = co_await query(QStringLiteral("ready_queue"));
    Json out = Json::array();
    if (!data.is_array()) co_return out;
    for (const auto &item : data)
        if (auto number = J::intOrNull(item)) out.push_back(*number);
    co_return out;
}

QCoro::Task<Json> LanHubClient::staffWithPin() { return listQuery(QStringLiteral("staff"), Json::object()); }

QCoro::Task<QString> LanHubClient::pinChallenge() {
    const Json data = co_await query(QStringLiteral("pin_challenge"));
    // A missing challenge becomes an empty string, and the caller still sends its proof for the
    // hub to judge.
    co_return LanProtocol::textField(data, "challenge").value_or(QString());
}

QCoro::Task<Json> LanHubClient::pendingQrRequests() { return listQuery(QStringLiteral("qr_pending"), Json::object()); }

QCoro::Task<Json> LanHubClient::reservationsOn(QDateTime day) {
    Json args = Json::object();
    // Sends the full date and time as given, not just the day. A UTC value ends in Z, while a
    // local one carries no offset.
    args["day"] = day.toString(Qt::ISODateWithMs).toStdString();
    return listQuery(QStringLiteral("reservations"), std::move(args));
}

QCoro::Task<Json> LanHubClient::openDeliveries() { return listQuery(QStringLiteral("open_deliveries"), Json::object()); }

}  // namespace kelu

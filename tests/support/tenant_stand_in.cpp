/*
 * Serves scripted HTTPS replies on the loopback interface, driven by socket signals. onConnection
 * gives an accepted socket its Connection state, onReadable gathers bytes there and cuts out
 * complete requests, and handle asks dispatch for a reply, records the request and passes the
 * reply to answer, at once or after its delay. The state is found through _connections, whose
 * entry goes when the socket disconnects, so a later lookup has to expect null. Queue and routes
 * are read at dispatch, so both must be set before the client sends its request.
 */
#include "tenant_stand_in.h"

#include <QHostAddress>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QElapsedTimer>
#include <QTimer>
#include <QUrl>

#include <sys/socket.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace kelu {

namespace {

// Applies only while the blank line that ends the headers has not arrived; the size of a body is
// not measured against it.
constexpr qsizetype kMaxHeaderBytes = 64 * 1024;

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

QByteArray toBytes(const Json &body) {
    return QByteArray::fromStdString(body.dump());
}

// Empty parts are dropped, so "/api/v2/items/" and "/api/v2/items" give the same segments and
// reach the same route.
QStringList segmentsOf(const QString &path) {
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

}  // namespace

// ---- request and reply ----------------------------------------------------------------------

std::optional<QByteArray> StandInRequest::header(const QByteArray &name) const {
    const QByteArray lower = name.toLower();
    for (const auto &[key, value] : headers) {
        if (key == lower) return value;
    }
    return std::nullopt;
}

namespace {

// A key or value of a query as a form sends it: "+" stands for a space, then the escapes.
QString formDecoded(QStringView text) {
    // The plus signs have to go before the escapes are decoded, or an escaped plus would become a
    // space too: "a+b%2Bc" gives "a b+c".
    QString plus = text.toString();
    plus.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrl::fromPercentEncoding(plus.toUtf8());
}

}  // namespace

QString StandInRequest::queryValue(const QString &key) const {
    for (const QStringView pair : QStringView(query).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        // A pair without "=" is a key with no value. It gives an empty string, which the caller
        // cannot tell from an absent key.
        if (formDecoded(equals < 0 ? pair : pair.left(equals)) != key) continue;
        return equals < 0 ? QString() : formDecoded(pair.mid(equals + 1));
    }
    return {};
}

Json StandInRequest::json() const {
    if (body.isEmpty()) return Json();
    // The last argument turns exceptions off, so text that is no JSON comes back as a discarded
    // value and is turned into null below.
    Json parsed = Json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    return parsed.is_discarded() ? Json() : parsed;
}

StandInReply StandInReply::ok(const Json &data, int status) {
    return json(status, TenantStandIn::okEnvelope(data));
}

StandInReply StandInReply::page(const Json &items, int currentPage, int perPage, int total,
                                int lastPage) {
    Json body = TenantStandIn::okEnvelope(items);
    body["pagination"] = {{"current_page", currentPage},
                          {"per_page", perPage},
                          {"total", total},
                          {"last_page", lastPage}};
    return json(200, body);
}

StandInReply StandInReply::error(int status, const QString &code, const QString &message,
                                 const Json &context, const Json &errors) {
    // Empty parts are left out of the envelope. An errors value is dropped only when null, so an
    // empty object passed as errors still appears, while an empty context does not.
    Json body = {{"success", false}};
    if (!code.isEmpty()) body["code"] = code.toStdString();
    if (!message.isEmpty()) body["message"] = message.toStdString();
    if (!context.empty()) body["context"] = context;
    if (!errors.is_null()) body["errors"] = errors;
    return json(status, body);
}

StandInReply StandInReply::generated(qint64 size, bool declareLength, const QByteArray &contentType) {
    StandInReply reply;
    // The body stays empty, which is how answer knows to send filler bytes instead.
    reply.generatedBytes = size;
    reply.declareLength = declareLength;
    reply.contentType = contentType;
    return reply;
}

StandInReply StandInReply::json(int status, const Json &body) {
    StandInReply reply;
    reply.status = status;
    reply.body = toBytes(body);
    return reply;
}

StandInReply StandInReply::raw(int status, const QByteArray &body,
                               const QByteArray &contentType) {
    StandInReply reply;
    reply.status = status;
    reply.body = body;
    reply.contentType = contentType;
    return reply;
}

StandInReply StandInReply::throttled(std::optional<QByteArray> retryAfter) {
    StandInReply reply = error(429, QStringLiteral("ERR_THROTTLED"), QStringLiteral("Slow down"));
    if (retryAfter) reply.headers.append({"Retry-After", *retryAfter});
    return reply;
}

StandInReply StandInReply::dropped(Drop how) {
    StandInReply reply;
    reply.drop = how;
    return reply;
}

StandInReply StandInReply::redirect(const QString &location, int status) {
    StandInReply reply = raw(status, {}, "text/plain");
    reply.headers.append({"Location", location.toUtf8()});
    return reply;
}

// ---- server ---------------------------------------------------------------------------------

struct TenantStandIn::Connection {
    // Bytes received but not yet taken as a request: a partial one, or further ones sent before
    // the reply to the first.
    QByteArray buffer;
    bool busy = false;  // a reply is pending; later requests wait in the buffer
    int serial = 0;
};

TenantStandIn::TenantStandIn(QObject *parent)
    : QObject(parent), _ca(std::make_unique<TestCa>(QStringLiteral("Kelu Stand-in Root CA"))) {
    // The CA must exist before this call, as it signs the server certificate that setUp installs.
    setUp(_ca->issueServer());
}

// No CA is made here, so ca() is null and caCertificate() gives a null certificate; the test has
// to know what its client should trust.
TenantStandIn::TenantStandIn(const TestCa::Issued &identity, QObject *parent) : QObject(parent) {
    setUp(identity);
}

TenantStandIn::~TenantStandIn() = default;

void TenantStandIn::setUp(const TestCa::Issued &identity) {
    _server = new QSslServer(this);
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // The server's own certificate comes first and its intermediates follow, the order in which
    // TLS presents a chain.
    config.setLocalCertificateChain(QList<QSslCertificate>{identity.certificate} +
                                    identity.chain);
    config.setPrivateKey(identity.key);
    config.setPeerVerifyMode(QSslSocket::VerifyNone);  // clients present no certificate
    _server->setSslConfiguration(config);
    // The server's own limit for a handshake (5 s by default) would drop connections of a
    // machine loaded by parallel builds; the clients' connect time-outs are the bound instead.
    _server->setHandshakeTimeout(60000);
    connect(_server, &QTcpServer::pendingConnectionAvailable, this, &TenantStandIn::onConnection);

    // An ordinary entry of the route table, so a later route() with the same method and path
    // replaces it.
    route("GET", QStringLiteral("/api/v2/health"),
          [](const StandInRequest &) { return StandInReply::ok({{"status", "ok"}}); });
}

bool TenantStandIn::listen(quint16 port) {
    return _server->listen(QHostAddress::LocalHost, port);
}

quint16 TenantStandIn::port() const { return _server->serverPort(); }

QString TenantStandIn::origin(bool useLocalhostName) const {
    return QStringLiteral("https://%1:%2")
        .arg(useLocalhostName ? QStringLiteral("localhost") : QStringLiteral("127.0.0.1"))
        .arg(port());
}

QString TenantStandIn::baseUrl() const { return origin() + QStringLiteral("/api/v2"); }

QSslCertificate TenantStandIn::caCertificate() const {
    return _ca ? _ca->certificate() : QSslCertificate();
}

Json TenantStandIn::okEnvelope(const Json &data) {
    Json body = {{"success", true}};
    body["data"] = data;
    return body;
}

void TenantStandIn::route(const QByteArray &method, const QString &pathPattern,
                          StandInHandler handler) {
    // Patterns are compared as text, names included: "/items/{id}" and "/items/{key}" are two
    // entries, and for a request that fits both, dispatch takes the one added first.
    const QStringList segments = segmentsOf(pathPattern);
    for (Route &existing : _routes) {
        if (existing.method == method && existing.segments == segments) {
            existing.handler = std::move(handler);
            return;
        }
    }
    _routes.append(Route{method, segments, std::move(handler)});
}

// Returns a copy, so a caller can keep the present handler, install its own with route() and still
// call the former one from it.
StandInHandler TenantStandIn::handler(const QByteArray &method, const QString &pathPattern) const {
    const QStringList segments = segmentsOf(pathPattern);
    for (const Route &existing : _routes) {
        if (existing.method == method && existing.segments == segments) return existing.handler;
    }
    return {};
}

void TenantStandIn::enqueue(const QByteArray &method, const QString &path, StandInReply reply) {
    // The key is the literal path without its query. Unlike in routes, a "{name}" segment has no
    // meaning here and a trailing slash makes a different key.
    _queued[{method, path}].push_back(std::move(reply));
}

void TenantStandIn::enqueue(const QByteArray &method, const QString &path,
                            QList<StandInReply> replies) {
    for (StandInReply &reply : replies) enqueue(method, path, std::move(reply));
}

QList<StandInRequest> TenantStandIn::requestsTo(const QByteArray &method,
                                                const QString &path) const {
    QList<StandInRequest> out;
    for (const StandInRequest &request : _requests) {
        if (request.method == method && request.path == path) out.append(request);
    }
    return out;
}

void TenantStandIn::onConnection() {
    // One signal may stand for several waiting connections, so the queue is drained.
    while (_server->hasPendingConnections()) {
        auto *socket = qobject_cast<QSslSocket *>(_server->nextPendingConnection());
        if (!socket) continue;
        auto state = std::make_shared<Connection>();
        state->serial = ++_connectionSerial;
        // The state goes in before any data is handled, since onReadable returns at once for a
        // socket it does not find here.
        _connections.insert(socket, state);
        connect(socket, &QIODevice::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QAbstractSocket::disconnected, this, [this, socket] {
            _connections.remove(socket);
            // Deletion is put off because abort() can emit disconnected while onReadable or answer
            // is still working with this socket.
            socket->deleteLater();
        });
        // Bytes that came before readyRead was connected may raise no further signal, so they are
        // read now.
        if (socket->bytesAvailable() > 0) onReadable(socket);
    }
}

void TenantStandIn::onReadable(QSslSocket *socket) {
    // Holding the shared pointer keeps the buffer alive through the loop even when a reply closes
    // the socket and its map entry is removed.
    const auto state = _connections.value(socket);
    if (!state) return;
    state->buffer += socket->readAll();
    // One read may bring several requests, so this runs until the buffer holds no complete one. A
    // delayed reply sets busy inside handle, which ends the loop and leaves the rest for later.
    while (!state->busy) {
        const qsizetype headerEnd = state->buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0) {
            if (state->buffer.size() > kMaxHeaderBytes) socket->abort();
            return;
        }
        const QList<QByteArray> lines = state->buffer.left(headerEnd).split('\n');
        // The split at "\n" leaves a "\r" on each line; trimming removes it here and for the
        // headers below. The request line needs its method, target and version.
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        if (requestLine.size() < 3) {
            socket->abort();
            return;
        }
        StandInRequest request;
        request.method = requestLine[0];
        const QByteArray target = requestLine[1];
        const qsizetype question = target.indexOf('?');
        // Percent escapes are kept in the path, so routes, queued paths and params all work with
        // the text as the client sent it.
        request.path = QString::fromUtf8(question < 0 ? target : target.left(question));
        request.query = question < 0 ? QString() : QString::fromUtf8(target.mid(question + 1));
        request.connection = state->serial;
        // Without a Content-Length, or with one that is no number, the request counts as having no
        // body.
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0) continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name == "content-length") length = value.toLongLong();
        }
        // The 4 is the blank line's "\r\n\r\n". With headerEnd at 60 and a body of 10 bytes, the
        // request ends at 74; until that many bytes are there nothing is removed, and the headers
        // are parsed again on the next read.
        const qsizetype total = headerEnd + 4 + length;
        if (state->buffer.size() < total) return;
        request.body = state->buffer.mid(headerEnd + 4, length);
        // The request leaves the buffer before it is handled, so a later pass over the buffer
        // cannot answer it twice.
        state->buffer.remove(0, total);
        handle(socket, std::move(request));
    }
}

void TenantStandIn::handle(QSslSocket *socket, StandInRequest request) {
    // Dispatch comes before the recording because it fills in the params, which the recorded copy
    // then carries. A request answered from the queue has none.
    const StandInReply reply = dispatch(request);
    // Recorded before anything is sent, so a client that has its answer, or was dropped, already
    // finds its request in requests().
    _requests.append(request);
    emit requestReceived(request);

    const auto state = _connections.value(socket);
    if (reply.delayMs <= 0) {
        answer(socket, reply);
        return;
    }
    if (state) state->busy = true;
    // The client may disconnect during the delay and the socket be deleted; the guard then turns
    // null and the reply is discarded.
    QPointer<QSslSocket> guard(socket);
    QTimer::singleShot(reply.delayMs, this, [this, guard, reply] {
        if (!guard) return;
        // Must be cleared before onReadable is called below, which would otherwise leave its loop
        // at once.
        if (const auto s = _connections.value(guard.data())) s->busy = false;
        answer(guard.data(), reply);
        // Requests that arrived during the delay are already in the buffer and raise no new
        // signal, so they are taken up here, unless the answer closed the connection.
        if (guard && guard->state() == QAbstractSocket::ConnectedState) onReadable(guard.data());
    });
}

StandInReply TenantStandIn::dispatch(StandInRequest &request) {
    const auto queued = _queued.find({request.method, request.path});
    // A path whose replies are used up keeps its empty queue in the map, so finding the key is not
    // enough; the request then falls through to the routes.
    if (queued != _queued.end() && !queued->empty()) {
        StandInReply reply = std::move(queued->front());
        queued->pop_front();
        return reply;
    }
    // Of the routes that match, the one with the fewest "{name}" segments answers.
    const QStringList segments = segmentsOf(request.path);
    const Route *best = nullptr;
    QHash<QString, QString> bestParams;
    for (const Route &route : _routes) {
        if (route.method != request.method || route.segments.size() != segments.size()) continue;
        QHash<QString, QString> params;
        bool match = true;
        for (qsizetype i = 0; i < segments.size() && match; ++i) {
            const QString &pattern = route.segments[i];
            if (pattern.startsWith(QLatin1Char('{')) && pattern.endsWith(QLatin1Char('}'))) {
                // Takes the braces off: "{id}" yields the name "id".
                params.insert(pattern.mid(1, pattern.size() - 2), segments[i]);
            } else {
                match = pattern == segments[i];
            }
        }
        if (!match) continue;
        // For "/items/summary", the route "/items/summary" has no params and beats "/items/{id}"
        // with one. The strict comparison leaves a tie with the route added first.
        if (!best || params.size() < bestParams.size()) {
            best = &route;
            bestParams = params;
        }
    }
    if (best) {
        // The request is the caller's own, so the params reach both the handler and the record
        // made afterwards.
        request.params = bestParams;
        return best->handler(request);
    }
    return StandInReply::error(404, QStringLiteral("ERR_NOT_FOUND"),
                               QStringLiteral("No route for ") +
                                   QString::fromLatin1(request.method) + QLatin1Char(' ') +
                                   request.path);
}

void TenantStandIn::answer(QSslSocket *socket, const StandInReply &reply) {
    switch (reply.drop) {
    case StandInReply::Drop::Close:
        socket->abort();
        return;
    case StandInReply::Drop::Reset: {
        // A zero linger time makes the close send a reset instead of a orderly shutdown.
        const linger noLinger{1, 0};
        ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &noLinger,
                     sizeof noLinger);
        socket->abort();
        return;
    }
    case StandInReply::Drop::None:
    case StandInReply::Drop::Cut:
        break;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' +
                     reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty()) out += "Content-Type: " + reply.contentType + "\r\n";
    // Only a generated body without a declared length is chunked. The client needs one of these
    // two headers to find the end of the body, as the connection stays open.
    if (reply.generatedBytes > 0 && !reply.declareLength)
        out += "Transfer-Encoding: chunked\r\n";
    else
        out += "Content-Length: " +
               QByteArray::number(reply.generatedBytes > 0 ? reply.generatedBytes : reply.body.size()) + "\r\n";
    out += "Connection: keep-alive\r\n";
    for (const auto &[name, value] : reply.headers) out += name + ": " + value + "\r\n";
    out += "\r\n";
    // Content-Length above still announces the full size, so the client can tell that the body is
    // short: one of 10 bytes declares 10 and sends 5.
    if (reply.drop == StandInReply::Drop::Cut) {
        // The reply stops inside its body; the pending bytes are sent before the close.
        out += reply.body.left(reply.body.size() / 2);
        socket->write(out);
        socket->disconnectFromHost();
        return;
    }
    static constexpr qint64 kPiece = 64 * 1024;
    static constexpr qint64 kWaiting = 1024 * 1024;
    // A small body goes out in one write. With a link even a small one takes the longer way, where
    // speed and count are kept.
    if (reply.generatedBytes <= 0 && reply.body.size() <= kWaiting && !reply.link) {
        out += reply.body;
        socket->write(out);
        return;
    }
    socket->write(out);
    // The body goes out as the client takes it: at most about 1 MB waits in the socket at a time
    // (a large body handed over at once would be encrypted into one growing buffer). A generated
    // body is made as it goes.
    const QByteArray body = reply.body;
    const qint64 total = reply.generatedBytes > 0 ? reply.generatedBytes : body.size();
    // The progress lives in shared pointers because the sending code runs again from signals and
    // timers after answer has returned.
    auto sent = std::make_shared<qint64>(0);
    const bool chunked = reply.generatedBytes > 0 && !reply.declareLength;
    // A slow link: what may go out now (its allowance grows with the time and the link's speed),
    // and a timer to come back when that is spent.
    const std::shared_ptr<StandInLink> link = reply.link;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // Starts at zero, so a link with a speed usually waits for the first timer before any body
    // byte leaves.
    auto allowance = std::make_shared<qint64>(0);
    auto later = std::make_shared<bool>(false);
    // The function holds itself only weakly, since a strong reference would form a cycle and never
    // be freed. The two signal connections below own it, and they end with the socket.
    auto pump = std::make_shared<std::function<void()>>();
    *pump = [socket, sent, total, body, chunked, link, clock, allowance, later, weak = std::weak_ptr(pump)] {
        // As long as the largest piece, so a write of generated bytes never reads past its end.
        static const QByteArray filler(kPiece, 'x');
        if (link) {
            // At 100000 bytes a second, 20 ms add 2000 bytes. Savings are capped at a tenth of a
            // second's worth, here 10000, so an idle spell does not end in a burst; at speed 0 the
            // allowance is renewed to the full 1 MB on every run.
            const qint64 rate = link->bytesPerSecond;
            const qint64 elapsed = clock->restart();
            *allowance = rate > 0 ? std::min(*allowance + rate * elapsed / 1000, std::max(rate / 10, qint64(1))) : kWaiting;
        }
        // Both the plain and the encrypted buffers count as waiting, because data moves from the
        // first to the second before it reaches the network.
        while (*sent < total && socket->state() == QAbstractSocket::ConnectedState &&
               socket->bytesToWrite() + socket->encryptedBytesToWrite() < kWaiting) {
            // A total of 150000 bytes goes out as 65536, 65536 and 18928.
            qint64 n = std::min(kPiece, total - *sent);
            if (link) {
                n = std::min(n, *allowance);
                if (n <= 0) {
                    // Write signals also run this code, and the flag keeps them from starting a
                    // second timer while one is pending.
                    if (!*later) {
                        *later = true;
                        QTimer::singleShot(20, socket, [later, weak] {
                            *later = false;
                            if (const auto again = weak.lock()) (*again)();
                        });
                    }
                    return;
                }
                *allowance -= n;
                // Counts body bytes only, without the chunk framing, as they are handed to the
                // socket.
                link->sent += n;
            }
            // A chunk opens with its size in hexadecimal: 65536 bytes are announced as "10000".
            if (chunked) socket->write(QByteArray::number(n, 16) + "\r\n");
            socket->write(body.isEmpty() ? filler.constData() : body.constData() + *sent, n);
            *sent += n;
            // The last piece is followed by the zero-length chunk that tells the client the body
            // is complete.
            if (chunked) socket->write(*sent < total ? QByteArray("\r\n") : QByteArray("\r\n0\r\n\r\n"));
        }
    };
    // These connections outlive the reply on a persistent connection; once its total is sent, a
    // further call finds nothing to write.
    connect(socket, &QIODevice::bytesWritten, socket, [pump] { (*pump)(); });
    connect(socket, &QSslSocket::encryptedBytesWritten, socket, [pump] { (*pump)(); });
    (*pump)();
}

}  // namespace kelu

#include "restaurant/lan/lan_tls_listener.h"

#include <QList>
#include <QPointer>
#include <QSslSocket>
#include <QTimer>

namespace kelu {

namespace {

const QByteArray kEndOfHeader = QByteArrayLiteral("\r\n\r\n");

// Whether the request head (up to its empty line) is a GET that asks for a WebSocket upgrade.
bool asksForUpgrade(const QByteArray &head) {
    const QList<QByteArray> lines = head.split('\n');
    if (lines.isEmpty() || !lines.first().startsWith("GET ")) return false;
    bool upgrade = false;
    bool connection = false;
    bool key = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed().toLower();
        if (name == "upgrade") upgrade = upgrade || value.split(',').contains("websocket");
        if (name == "connection") {
            for (const QByteArray &token : value.split(','))
                if (token.trimmed() == "upgrade") connection = true;
        }
        if (name == "sec-websocket-key") key = !value.isEmpty();
    }
    return upgrade && connection && key;
}

} // namespace

struct LanTlsListener::Pending {
    QPointer<QSslSocket> socket;
    QString peer;
    std::uint64_t arrival = 0;
    QTimer limit;
    bool answered = false; // a 404 is on its way out
};

LanTlsListener::LanTlsListener(QSslConfiguration tls, Limits limits, QObject *parent)
    : QTcpServer(parent), _tls(std::move(tls)), _limits(limits) {
    setListenBacklogSize(_limits.listenBacklog);
    // The system refused an accept (no descriptor left, say): the server pauses itself, so it is
    // resumed once the refusal has had time to pass.
    connect(this, &QTcpServer::acceptError, this, [this] {
        QTimer::singleShot(_limits.resumeAfterAcceptError, this, [this] {
            if (isListening()) resumeAccepting();
        });
    });
}

LanTlsListener::~LanTlsListener() {
    for (auto &[socket, pending] : _pending)
        if (pending->socket) pending->socket->disconnect(this);
}

void LanTlsListener::incomingConnection(qintptr descriptor) {
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    auto pending = std::make_unique<Pending>();
    pending->socket = socket;
    pending->peer = socket->peerAddress().toString();
    pending->arrival = ++_arrivals;
    int fromPeer = 0;
    for (const auto &[s, p] : _pending) fromPeer += p->peer == pending->peer ? 1 : 0;
    if (fromPeer >= _limits.pendingPerPeer) dropOldest(&pending->peer);
    if (int(_pending.size()) >= _limits.pendingTotal) dropOldest(nullptr);

    pending->limit.setSingleShot(true);
    connect(&pending->limit, &QTimer::timeout, this, [this, socket] { drop(socket); });
    pending->limit.start(_limits.handshake);
    _pending.emplace(socket, std::move(pending));

    // Replies are small: a frame's header and body are written apart, and waiting to merge them
    // would hold every reply for the peer's delayed acknowledgement.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, _limits.receiveBufferBytes);
    socket->setSslConfiguration(_tls);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    connect(socket, &QSslSocket::encrypted, this, [this, socket] { readRequest(socket); });
    connect(socket, &QSslSocket::readyRead, this, [this, socket] { readRequest(socket); });
    connect(socket, &QSslSocket::errorOccurred, this, [this, socket] { drop(socket); });
    connect(socket, &QSslSocket::disconnected, this, [this, socket] { drop(socket); });
    socket->startServerEncryption();
}

void LanTlsListener::readRequest(QSslSocket *socket) {
    auto it = _pending.find(socket);
    if (it == _pending.end() || it->second->answered || !socket->isEncrypted()) return;
    const qint64 available = socket->bytesAvailable();
    const QByteArray head = socket->peek(std::min(available, _limits.maxRequestBytes + 1));
    const qsizetype end = head.indexOf(kEndOfHeader);
    if (end < 0) {
        if (available > _limits.maxRequestBytes) drop(socket);
        return;
    }
    if (!asksForUpgrade(head.left(end))) {
        it->second->answered = true; // the time limit still ends a peer that never reads the answer
        socket->write(QByteArrayLiteral("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"));
        socket->disconnectFromHost();
        return;
    }
    socket->disconnect(this);
    _pending.erase(it);
    emit upgradeRequested(socket);
}

void LanTlsListener::drop(QSslSocket *socket) {
    auto it = _pending.find(socket);
    if (it == _pending.end()) return;
    std::unique_ptr<Pending> pending = std::move(it->second);
    _pending.erase(it);
    if (!pending->socket) return;
    pending->socket->disconnect(this);
    pending->socket->abort();
    pending->socket->deleteLater();
}

void LanTlsListener::dropOldest(const QString *peer) {
    QSslSocket *oldest = nullptr;
    std::uint64_t arrival = 0;
    for (const auto &[socket, pending] : _pending) {
        if (peer && pending->peer != *peer) continue;
        if (!oldest || pending->arrival < arrival) {
            oldest = socket;
            arrival = pending->arrival;
        }
    }
    if (oldest) drop(oldest);
}

}  // namespace kelu

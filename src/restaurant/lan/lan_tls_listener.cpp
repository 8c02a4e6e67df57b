#include "restaurant/lan/lan_tls_listener.h"

#include "restaurant/lan/lan_web_socket.h"

#include <QList>
#include <QPointer>
#include <QSslSocket>
#include <QTimer>

#include <algorithm>

namespace kelu {

namespace {

const QByteArray kEndOfHeader = QByteArrayLiteral("\r\n\r\n");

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
    const QString peer = socket->peerAddress().toString();
    // Over the bound of all, a newcomer from an address that already holds as many as any other
    // is refused before its handshake costs anything: a flood is turned away at the door and the
    // hub's time goes to the handshakes it keeps.
    if (int(_pending.size()) >= _limits.pendingTotal && !trusted(peer) && pendingFrom(peer) >= mostPendingOfOthers(peer)) {
        socket->abort();
        delete socket;
        return;
    }
    auto pending = std::make_unique<Pending>();
    pending->socket = socket;
    pending->peer = peer;
    pending->arrival = ++_arrivals;
    if (pendingFrom(pending->peer) >= _limits.pendingPerPeer) dropOldest(pending->peer);
    if (int(_pending.size()) >= _limits.pendingTotal) dropOneOfTheMost();

    pending->limit.setSingleShot(true);
    connect(&pending->limit, &QTimer::timeout, this, [this, socket] { drop(socket); });
    pending->limit.start(_limits.handshake);
    _pending.emplace(socket, std::move(pending));

    // Replies are small: a frame's header and body are written apart, and waiting to merge them
    // would hold every reply for the peer's delayed acknowledgement.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket->setReadBufferSize(_limits.readBufferBytes);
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
    if (!LanWebSocket::asksForUpgrade(head.left(end))) {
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

int LanTlsListener::pendingFrom(const QString &peer) const {
    int count = 0;
    for (const auto &[socket, pending] : _pending) count += pending->peer == peer ? 1 : 0;
    return count;
}

int LanTlsListener::mostPendingOfOthers(const QString &peer) const {
    std::map<QString, int> counts;
    for (const auto &[socket, pending] : _pending)
        if (pending->peer != peer) ++counts[pending->peer];
    int most = 0;
    for (const auto &[other, count] : counts) most = std::max(most, count);
    return most;
}

void LanTlsListener::trust(const QString &peer) {
    _trusted.erase(std::remove(_trusted.begin(), _trusted.end(), peer), _trusted.end());
    _trusted.push_back(peer);
    while (int(_trusted.size()) > _limits.trustedPeers) _trusted.erase(_trusted.begin());
}

bool LanTlsListener::trusted(const QString &peer) const {
    return std::find(_trusted.begin(), _trusted.end(), peer) != _trusted.end();
}

void LanTlsListener::dropOldest(const QString &peer) {
    QSslSocket *oldest = nullptr;
    std::uint64_t arrival = 0;
    for (const auto &[socket, pending] : _pending) {
        if (pending->peer != peer) continue;
        if (!oldest || pending->arrival < arrival) {
            oldest = socket;
            arrival = pending->arrival;
        }
    }
    if (oldest) drop(oldest);
}

void LanTlsListener::dropOneOfTheMost() {
    // The addresses holding the most, of those no device authenticated from, give way: a flood
    // from many addresses takes from its own shares, never the one connection of a device. Among
    // them the oldest pending connection goes, so when they hold equally a newcomer keeps the
    // time of its handshake, however its address sorts among the others.
    std::map<QString, int> counts;
    for (const auto &[socket, pending] : _pending) ++counts[pending->peer];
    const auto mostOf = [&](bool untrustedOnly) {
        int most = 0;
        for (const auto &[peer, count] : counts)
            if (!untrustedOnly || !trusted(peer)) most = std::max(most, count);
        return most;
    };
    const bool untrustedOnly = mostOf(true) > 0;
    const int most = mostOf(untrustedOnly);
    QSslSocket *oldest = nullptr;
    std::uint64_t arrival = 0;
    for (const auto &[socket, pending] : _pending) {
        if (counts[pending->peer] != most || (untrustedOnly && trusted(pending->peer))) continue;
        if (!oldest || pending->arrival < arrival) {
            oldest = socket;
            arrival = pending->arrival;
        }
    }
    if (oldest) drop(oldest);
}

}  // namespace kelu

// LanTlsListener: the hub's listening socket. It accepts every TCP connection at once, runs its
// TLS handshake and reads its HTTP request under one time limit, and hands over each request
// that asks for a WebSocket upgrade with the request still unread; any other request is answered
// 404 and closed. Replies go out at once (no waiting to merge small writes), and one turn of the
// event loop reads a bounded amount of any one connection (what its socket holds, not what the
// system may: the system's buffers stay as large as it makes them, so a link runs at its speed).
//
// Whatever peers do, it keeps accepting: the system's queue of connections not yet accepted is
// deep enough for a burst arriving between two turns of the event loop (one it overflows loses
// connections the hub never sees), nothing waits in it longer than that turn, a connection
// whose handshake fails or stalls is dropped when it fails or at the time limit, and what one
// peer address may hold pending is bounded (a new connection over the bound displaces that
// peer's oldest pending one, so a device that connects after a burst is served). Over the bound
// of all pending connections, a newcomer from an address that holds as many as any other is
// refused at once, before its handshake costs anything, and otherwise the address that holds the
// most gives way (its oldest pending connection; of addresses holding equally, the one whose
// connection is oldest), never one a device authenticated from (trust()): a flood from many
// addresses slows a device's reconnect, it does not stop it, and a newcomer from an address of
// its own keeps the time of its handshake. Should the system refuse an accept (out of descriptors), accepting resumes
// shortly after.
#pragma once

#include <QSslConfiguration>
#include <QTcpServer>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class QSslSocket;

namespace kelu {

struct LanTlsListenerLimits {
    // From the TCP accept to a complete HTTP request.
    std::chrono::milliseconds handshake{5000};
    int pendingPerPeer = 8;
    int pendingTotal = 64;
    // Connections the system holds until they are accepted (it caps this at its own limit).
    int listenBacklog = 1024;
    // What a connection's socket holds received, and so the most of it one turn of the event
    // loop reads: a peer that floods the hub waits for its turn, the others get theirs.
    qint64 readBufferBytes = 256 * 1024;
    // Addresses devices authenticated from, remembered, most recent last.
    int trustedPeers = 256;
    qint64 maxRequestBytes = 16384;
    std::chrono::milliseconds resumeAfterAcceptError{200};
};

class LanTlsListener : public QTcpServer {
    Q_OBJECT
public:
    using Limits = LanTlsListenerLimits;

    LanTlsListener(QSslConfiguration tls, Limits limits, QObject *parent = nullptr);
    ~LanTlsListener() override;

    // Connections in their handshake or request.
    int pendingCount() const { return int(_pending.size()); }
    // A device authenticated from this address: its pending connections do not give way to others'.
    void trust(const QString &peer);

signals:
    // An encrypted socket whose unread request asks for a WebSocket upgrade; the receiver takes it.
    void upgradeRequested(QSslSocket *socket);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    struct Pending;

    void readRequest(QSslSocket *socket);
    void drop(QSslSocket *socket);
    void dropOldest(const QString &peer);
    void dropOneOfTheMost();
    int pendingFrom(const QString &peer) const;
    int mostPendingOfOthers(const QString &peer) const;
    bool trusted(const QString &peer) const;

    QSslConfiguration _tls;
    Limits _limits;
    std::uint64_t _arrivals = 0;
    std::map<QSslSocket *, std::unique_ptr<Pending>> _pending;
    std::vector<QString> _trusted;
};

}  // namespace kelu

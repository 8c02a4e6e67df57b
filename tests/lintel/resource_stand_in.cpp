/*
 * Listens on a loopback port, tells plain HTTP from TLS by the first byte a client sends, and
 * records each request before it decides whether to answer. A new connection gets a read handler
 * that collects the request head, hands the path to note() and then replies, hangs or drops. The
 * recorded list is what requestedAt() and wasRequested() search, with times from a clock started
 * at construction.
 */
#include "resource_stand_in.h"

#include <QtNetwork/QTcpSocket>

namespace kelu {

ResourceStandIn::ResourceStandIn(Tls tls) : _tls(tls) {
    _clock.start();
    connect(&_server, &QTcpServer::newConnection, this, &ResourceStandIn::onConnection);
    // Port 0 lets the system pick a free port, so url() and httpsUrl() read the real one from the
    // server.
    _server.listen(QHostAddress::LocalHost, 0);
}

QString ResourceStandIn::url(const QString &path) const {
    // The path is put in last, so a percent escape in it, such as %20, is not taken for a place
    // marker.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(_server.serverPort()).arg(path);
}

QString ResourceStandIn::httpsUrl(const QString &path) const {
    return QStringLiteral("https://127.0.0.1:%1%2").arg(_server.serverPort()).arg(path);
}

bool ResourceStandIn::wasRequested(const QString &path) const {
    return requestedAt(path) >= 0;
}

qint64 ResourceStandIn::requestedAt(const QString &path) const {
    for (const Request &request : _requests) {
        if (request.path == path)
            return request.atMs;
    }
    return -1;
}

void ResourceStandIn::note(const QString &path) {
    // Stored before the signal goes out, so a slot already finds the request in requests().
    _requests.push_back({path, _clock.elapsed()});
    emit requested(path);
}

void ResourceStandIn::onConnection() {
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket *socket = _server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() {
            // Peeking leaves the bytes in the socket: a head that comes in pieces is seen from its
            // start again at the next readyRead.
            const QByteArray head = socket->peek(8192);
            if (head.startsWith('\x16')) {
                // A TLS handshake: noted once, then left unanswered or dropped.
                socket->readAll();
                // More handshake bytes on the same connection are drained but not counted as
                // another request.
                if (socket->property("noted").toBool())
                    return;
                socket->setProperty("noted", true);
                note(QStringLiteral("tls"));
                if (_tls == Tls::Drop)
                    socket->abort();
                return;
            }
            if (!head.contains("\r\n\r\n"))
                return;
            socket->readAll();
            // "GET /a.css HTTP/1.1" splits into three words and the second, "/a.css", is the path.
            // A line without a second word is noted with an empty path.
            const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
            const QString path = words.size() > 1 ? QString::fromLatin1(words[1]) : QString();
            note(path);
            if (path.startsWith(QLatin1String("/hang")))
                return;
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            // Closes only after the pending reply is written, unlike the abort() above, which
            // discards what is pending.
            socket->disconnectFromHost();
        });
    }
}

}  // namespace kelu

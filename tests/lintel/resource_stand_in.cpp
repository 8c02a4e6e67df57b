#include "resource_stand_in.h"

#include <QtNetwork/QTcpSocket>

ResourceStandIn::ResourceStandIn() {
    _clock.start();
    connect(&_server, &QTcpServer::newConnection, this, &ResourceStandIn::onConnection);
    _server.listen(QHostAddress::LocalHost, 0);
}

QString ResourceStandIn::url(const QString &path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(_server.serverPort()).arg(path);
}

bool ResourceStandIn::wasRequested(const QString &path) const {
    for (const Request &request : _requests) {
        if (request.path == path)
            return true;
    }
    return false;
}

void ResourceStandIn::onConnection() {
    while (QTcpSocket *socket = _server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() {
            const QByteArray head = socket->peek(8192);
            if (!head.contains("\r\n\r\n"))
                return;
            socket->readAll();
            const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
            const QString path = words.size() > 1 ? QString::fromLatin1(words[1]) : QString();
            _requests.push_back({path, _clock.elapsed()});
            if (path.startsWith(QLatin1String("/hang")))
                return;
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
        });
    }
}

// A TCP relay on 127.0.0.1 between a device and the hub, for the link's failures: frozen, it
// drops every byte both ways while the sockets stay open (a hub that hangs); holding, it keeps
// the hub's bytes back until the device has written a given number of times more.
#pragma once

#include <QByteArray>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kelu {

class LoopbackRelay {
public:
    explicit LoopbackRelay(int target) : _target(target) {
        EXPECT_TRUE(_server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *down = _server.nextPendingConnection()) join(down);
        });
    }
    int port() const { return int(_server.serverPort()); }

    // Every byte is dropped from now on.
    void freeze() { _frozen = true; }
    // The hub's bytes wait until the device has written `writes` more times.
    void holdRepliesFor(int writes) {
        _holdUntil = _deviceWrites + writes;
        _holding = true;
    }
    int deviceWrites() const { return _deviceWrites; }

private:
    struct Pair {
        QPointer<QTcpSocket> down;
        QPointer<QTcpSocket> up;
        QByteArray early; // the device's bytes before the hub's side is connected
        QByteArray held;  // the hub's bytes kept back
        bool downGone = false;  // the device's side has hung up
    };

    void join(QTcpSocket *down) {
        auto pair = std::make_shared<Pair>();
        pair->down = down;
        pair->up = new QTcpSocket(down);
        _pairs.push_back(pair);
        QObject::connect(pair->up, &QTcpSocket::connected, [pair] {
            pair->up->write(pair->early);
            pair->early.clear();
        });
        QObject::connect(down, &QTcpSocket::readyRead, [this, pair] {
            const QByteArray bytes = pair->down->readAll();
            if (_frozen) return;
            ++_deviceWrites;
            if (pair->up->state() == QAbstractSocket::ConnectedState) pair->up->write(bytes);
            else pair->early += bytes;
            if (_holding && _deviceWrites >= _holdUntil) {
                _holding = false;
                for (const auto &p : _pairs)
                    if (p->down && !p->held.isEmpty()) p->down->write(std::exchange(p->held, {}));
            }
        });
        QObject::connect(pair->up, &QTcpSocket::readyRead, [this, pair] {
            const QByteArray bytes = pair->up->readAll();
            if (_frozen) return;
            if (_holding) pair->held += bytes;
            else pair->down->write(bytes);
        });
        // A device's socket hangs up as it is destroyed, and the hub's side, told so, hangs up at
        // once: it must not reach back for the device's socket, which is then half destroyed.
        QObject::connect(down, &QTcpSocket::disconnected, [pair] {
            pair->downGone = true;
            if (pair->up) pair->up->disconnectFromHost();
        });
        QObject::connect(pair->up, &QTcpSocket::disconnected, [pair] {
            if (!pair->downGone && pair->down) pair->down->disconnectFromHost();
        });
        pair->up->connectToHost(QHostAddress::LocalHost, quint16(_target));
    }

    QTcpServer _server;
    int _target;
    bool _frozen = false;
    bool _holding = false;
    int _holdUntil = 0;
    int _deviceWrites = 0;
    std::vector<std::shared_ptr<Pair>> _pairs;
};

}  // namespace kelu

#include "support/raw_printer_stand_in.h"

#include "support/pump_until.h"

#include <QCoreApplication>
#include <QTcpSocket>

#include <sys/socket.h>
#include <unistd.h>

namespace kelu::testing {

namespace {

// The smallest the system allows, near enough: it then acknowledges only a few kilobytes
// beyond what has been read.
constexpr int kSmallReceiveBuffer = 4096;

void setSmallReceiveBuffer(qintptr descriptor) {
    const int size = kSmallReceiveBuffer;
    ::setsockopt(int(descriptor), SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
}

// Closing with a zero linger time answers with a reset instead of an orderly close.
void resetConnection(QTcpSocket *socket) {
    const struct linger hard = {1, 0};
    ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    socket->abort();
}

}  // namespace

RawPrinterStandIn::RawPrinterStandIn(Mode mode, qint64 bytes) : _mode(mode), _bytes(bytes) {
    connect(&_server, &QTcpServer::newConnection, this, &RawPrinterStandIn::onNewConnection);
    _server.listen(QHostAddress::LocalHost, 0);
    applyReceiveBuffer();
}

RawPrinterStandIn::~RawPrinterStandIn() {
    for (const int descriptor : _held) ::close(descriptor);
}

void RawPrinterStandIn::setMode(Mode mode, qint64 bytes) {
    _mode = mode;
    _bytes = bytes;
    applyReceiveBuffer();
}

void RawPrinterStandIn::applyReceiveBuffer() {
    // Connections inherit the listener's buffer size; a reading printer keeps the system's own.
    if (_mode != Mode::Accept) setSmallReceiveBuffer(_server.socketDescriptor());
}

QString RawPrinterStandIn::address() const {
    return host() + QLatin1Char(':') + QString::number(port());
}

void RawPrinterStandIn::onNewConnection() {
    while (QTcpSocket *socket = _server.nextPendingConnection()) {
        ++_connections;
        socket->setParent(this);
        const Mode mode = _mode;
        const qint64 limit = _bytes;
        // The socket class closes its descriptor at the client's end of data; a copy of it keeps
        // the connection open.
        if (mode == Mode::Hold) _held.append(::dup(int(socket->socketDescriptor())));
        auto *buffer = new QByteArray;
        auto *stopped = new bool(false);
        if (mode == Mode::Stall && limit <= 0) {
            *stopped = true;
            socket->setReadBufferSize(1);
        }
        connect(socket, &QTcpSocket::readyRead, this, [socket, buffer, stopped, mode, limit] {
            if (*stopped) return;
            const bool readsAll = mode == Mode::Accept || mode == Mode::Hold;
            const qint64 wanted = readsAll ? socket->bytesAvailable() : limit - buffer->size();
            buffer->append(socket->read(std::max<qint64>(0, wanted)));
            if (readsAll || buffer->size() < limit) return;
            *stopped = true;
            // Take nothing more: the client's bytes pile up in the system's buffers.
            socket->setReadBufferSize(1);
            // Unread data left behind makes the system answer the client with a reset. Bytes the
            // socket class has already taken off the system are unread by this printer all the
            // same: a job smaller than the system's buffers arrives whole in one read.
            if (mode == Mode::CloseMidJob) {
                if (socket->bytesAvailable() > 0) {
                    resetConnection(socket);
                } else {
                    socket->close();
                }
            }
            // A reset as soon as the job begins (or after its first bytes): the client saw the
            // connection made, so only the reset can tell it the bytes were lost.
            if (mode == Mode::Reset) resetConnection(socket);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket, buffer, mode] {
            if (mode == Mode::Accept) {
                if (socket->isOpen()) buffer->append(socket->readAll());
                _jobs.append(*buffer);
                emit jobReceived();
            }
            socket->deleteLater();
        });
        connect(socket, &QObject::destroyed, [buffer, stopped] {
            delete buffer;
            delete stopped;
        });
    }
}

bool RawPrinterStandIn::waitForJobs(int count, std::chrono::milliseconds timeout) {
    return pumpUntil([&] { return _jobs.size() >= count; }, timeout);
}

quint16 RawPrinterStandIn::closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

}  // namespace kelu::testing

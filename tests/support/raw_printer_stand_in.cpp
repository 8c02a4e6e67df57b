#include "support/raw_printer_stand_in.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>

namespace kelu::testing {

RawPrinterStandIn::RawPrinterStandIn(Mode mode, qint64 closeAfterBytes)
    : _mode(mode), _closeAfter(closeAfterBytes) {
    connect(&_server, &QTcpServer::newConnection, this, &RawPrinterStandIn::onNewConnection);
    _server.listen(QHostAddress::LocalHost, 0);
    if (_mode == Mode::Stall) _server.pauseAccepting();
}

RawPrinterStandIn::~RawPrinterStandIn() = default;

QString RawPrinterStandIn::address() const {
    return host() + QLatin1Char(':') + QString::number(port());
}

void RawPrinterStandIn::onNewConnection() {
    while (QTcpSocket *socket = _server.nextPendingConnection()) {
        ++_connections;
        socket->setParent(this);
        if (_mode == Mode::Stall) {
            // Take nothing: the client's bytes pile up in the system's buffers.
            socket->setReadBufferSize(1);
            continue;
        }
        auto *buffer = new QByteArray;
        const Mode mode = _mode;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer, mode] {
            buffer->append(socket->readAll());
            if (mode == Mode::CloseMidJob && buffer->size() >= _closeAfter) {
                // Unread data left behind makes the system answer with a reset.
                socket->setReadBufferSize(1);
                socket->abort();
            }
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket, buffer, mode] {
            if (socket->isOpen()) buffer->append(socket->readAll());
            if (mode == Mode::Accept) {
                _jobs.append(*buffer);
                emit jobReceived();
            }
            delete buffer;
            socket->deleteLater();
        });
    }
}

bool RawPrinterStandIn::waitForJobs(int count, std::chrono::milliseconds timeout) {
    QDeadlineTimer deadline(timeout);
    while (_jobs.size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return _jobs.size() >= count;
}

quint16 RawPrinterStandIn::closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

}  // namespace kelu::testing

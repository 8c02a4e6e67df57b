#include "data/services/printing/network_print_job.h"

#ifdef Q_OS_LINUX
#include <linux/sockios.h>
#include <sys/ioctl.h>
#endif

namespace kelu {

namespace {

// The system tells nothing when the printer acknowledges bytes, so the queue is looked at.
constexpr std::chrono::milliseconds kDrainPoll{10};

// Bytes sent on the connection but not yet acknowledged by the other end; -1 when the system
// cannot tell.
qint64 unacknowledgedBytes(qintptr descriptor) {
#ifdef Q_OS_LINUX
    int queued = 0;
    if (descriptor >= 0 && ::ioctl(int(descriptor), SIOCOUTQ, &queued) == 0) return queued;
#else
    Q_UNUSED(descriptor);
#endif
    return -1;
}

}  // namespace

NetworkPrintJob::NetworkPrintJob(std::chrono::milliseconds connectTimeout, std::chrono::milliseconds stallTimeout)
    : _connectTimeout(connectTimeout), _stallTimeout(stallTimeout) {
    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, &NetworkPrintJob::onTimeout);
    _drainPoll.setInterval(kDrainPoll);
    connect(&_drainPoll, &QTimer::timeout, this, &NetworkPrintJob::checkDrained);
    connect(&_socket, &QTcpSocket::connected, this, &NetworkPrintJob::onConnected);
    connect(&_socket, &QTcpSocket::bytesWritten, this, &NetworkPrintJob::onBytesWritten);
    connect(&_socket, &QTcpSocket::errorOccurred, this, &NetworkPrintJob::onPeerGone);
    connect(&_socket, &QTcpSocket::disconnected, this, &NetworkPrintJob::onPeerGone);
}

void NetworkPrintJob::start(const QString &host, quint16 port) {
    _timer.start(_connectTimeout);
    _socket.connectToHost(host, port);
}

void NetworkPrintJob::append(const QByteArray &bytes) {
    if (_finished || _ended || bytes.isEmpty()) return;
    if (_connected) {
        _socket.write(bytes);
        _timer.start(_stallTimeout);
    } else {
        _pending.append(bytes);
    }
}

void NetworkPrintJob::endOfData() {
    if (_finished || _ended) return;
    _ended = true;
    if (_connected) onBytesWritten();
}

void NetworkPrintJob::fail(PrintResult result) {
    finish(std::move(result));
}

bool NetworkPrintJob::wantsData() const {
    return !_finished && !_ended && _pending.size() + _socket.bytesToWrite() < kLowWaterBytes;
}

void NetworkPrintJob::onConnected() {
    if (_finished) return;
    _connected = true;
    _timer.start(_stallTimeout);
    if (!_pending.isEmpty()) {
        _socket.write(_pending);
        _pending.clear();
    }
    onBytesWritten();
}

void NetworkPrintJob::onBytesWritten() {
    if (_finished || !_connected) return;
    if (!_draining) _timer.start(_stallTimeout);
    if (_ended && !_draining && _socket.bytesToWrite() == 0) {
        // Everything handed to the system: now wait for the printer to acknowledge it.
        _draining = true;
        _lastQueued = -1;
        _drainPoll.start();
        checkDrained();
    }
    if (!_finished) emit progressed();
}

void NetworkPrintJob::checkDrained() {
    if (_finished || !_draining) return;
    const qint64 queued = unacknowledgedBytes(_socket.socketDescriptor());
    if (queued > 0) {
        // Progress restarts the stall limit; a queue that stays put runs it out.
        if (_lastQueued < 0 || queued < _lastQueued) _timer.start(_stallTimeout);
        _lastQueued = queued;
        return;
    }
    _lastQueued = 0;
    // The printer has every byte (or the system cannot tell, and the bytes have left): close.
    finish(PrintResult::success());
}

void NetworkPrintJob::onPeerGone() {
    if (_finished) return;
    // A printer that closes once it has acknowledged every byte of a complete job ends it well.
    if (_draining) {
        const qint64 queued = unacknowledgedBytes(_socket.socketDescriptor());
        if (queued == 0 || (queued < 0 && _lastQueued == 0)) {
            finish(PrintResult::success());
            return;
        }
    }
    finish(socketFailure());
}

PrintResult NetworkPrintJob::socketFailure() const {
    QString text = _socket.errorString();
    if (_socket.error() == QAbstractSocket::UnknownSocketError || text.isEmpty())
        text = QStringLiteral("the printer closed the connection");
    return PrintResult::failure(PrintCode::networkUnreachable, text.toStdString());
}

void NetworkPrintJob::onTimeout() {
    if (_finished) return;
    const QString text = _connected ? QStringLiteral("the printer stopped taking data")
                                    : QStringLiteral("connection timed out");
    // The result is settled before the socket goes, so its disconnection cannot replace it.
    finish(PrintResult::failure(PrintCode::networkUnreachable, text.toStdString()));
}

void NetworkPrintJob::finish(PrintResult result) {
    if (_finished) return;
    _finished = true;
    _timer.stop();
    _drainPoll.stop();
    _pending.clear();
    _result = std::move(result);
    if (_socket.state() != QAbstractSocket::UnconnectedState) {
        // After a good job the connection is closed in order; otherwise it is dropped.
        if (_result.ok()) _socket.disconnectFromHost();
        if (_socket.state() != QAbstractSocket::UnconnectedState) _socket.abort();
    }
    emit finished();
}

}  // namespace kelu

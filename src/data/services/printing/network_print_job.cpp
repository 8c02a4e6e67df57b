#include "data/services/printing/network_print_job.h"

#include <QMetaObject>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <linux/sockios.h>
#include <sys/ioctl.h>
#endif

namespace kelu {

namespace {

// The system tells nothing when the printer acknowledges bytes, so the queue is looked at.
constexpr std::chrono::milliseconds kQueuePoll{10};

// Bytes sent on the connection but not yet acknowledged by the other end (our closing mark counts
// as one); -1 when the system cannot tell.
qint64 unacknowledgedBytes(int descriptor) {
#ifdef Q_OS_LINUX
    int queued = 0;
    if (descriptor >= 0 && ::ioctl(descriptor, SIOCOUTQ, &queued) == 0) return queued;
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
    _queuePoll.setInterval(kQueuePoll);
    connect(&_queuePoll, &QTimer::timeout, this, &NetworkPrintJob::checkQueue);
    connect(&_socket, &QTcpSocket::connected, this, &NetworkPrintJob::onConnected);
    connect(&_socket, &QTcpSocket::bytesWritten, this, &NetworkPrintJob::onBytesWritten);
    connect(&_socket, &QTcpSocket::errorOccurred, this, &NetworkPrintJob::onSocketGone);
    connect(&_socket, &QTcpSocket::disconnected, this, &NetworkPrintJob::onSocketGone);
}

NetworkPrintJob::~NetworkPrintJob() {
    _closeWatch.reset();
#ifdef Q_OS_UNIX
    if (_descriptor >= 0) ::close(_descriptor);
#endif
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
    if (_finished || !_connected || _closing) return;
    _timer.start(_stallTimeout);
    if (_ended && _socket.bytesToWrite() == 0) {
        // Every byte is with the system. The socket is let go outside its own signal.
        _closing = true;
        QMetaObject::invokeMethod(this, &NetworkPrintJob::awaitPrinterClose, Qt::QueuedConnection);
    }
    emit progressed();
}

void NetworkPrintJob::awaitPrinterClose() {
    if (_finished) return;
#ifdef Q_OS_UNIX
    // The connection is kept on a descriptor of our own and the socket object let go, so that
    // nothing reads from it but us.
    _descriptor = ::dup(int(_socket.socketDescriptor()));
    if (_descriptor < 0) {
        finish(PrintResult::failure(PrintCode::networkFailed, std::string("dup: ") + std::strerror(errno)));
        return;
    }
    _socket.disconnect(this);
    _socket.abort();
    // Our end of data: a printer that has read every byte sees it and closes its side.
    ::shutdown(_descriptor, SHUT_WR);
    _closeWatch = std::make_unique<QSocketNotifier>(qintptr(_descriptor), QSocketNotifier::Read);
    connect(_closeWatch.get(), &QSocketNotifier::activated, this, &NetworkPrintJob::onPrinterReadable);
    _lastQueued = -1;
    _timer.start(_stallTimeout);
    _queuePoll.start();
    onPrinterReadable();
#else
    // Without a descriptor of our own the printer's close cannot be told from a reset: the bytes
    // have left, which is as much as can be known.
    finish(PrintResult::success());
#endif
}

void NetworkPrintJob::onPrinterReadable() {
#ifdef Q_OS_UNIX
    if (_finished || _descriptor < 0) return;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(_descriptor, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) continue;  // status bytes the printer sends back: not asked for, dropped
        if (n == 0) {
            // An orderly close: the job is whole when the printer has acknowledged every byte.
            finish(unacknowledgedBytes(_descriptor) > 1 ? PrintResult::failure(PrintCode::networkDropped)
                                                        : PrintResult::success());
            return;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return;
        // A reset: the printer threw away what it had not read.
        finish(PrintResult::failure(PrintCode::networkDropped));
        return;
    }
#endif
}

void NetworkPrintJob::checkQueue() {
    if (_finished || _descriptor < 0) return;
    const qint64 queued = unacknowledgedBytes(_descriptor);
    // The printer taking bytes restarts the stall limit; once it has them all, it must close
    // within the limit.
    if (queued > 1 && (_lastQueued < 0 || queued < _lastQueued)) _timer.start(_stallTimeout);
    _lastQueued = queued;
}

void NetworkPrintJob::onSocketGone() {
    if (_finished) return;
    // Before our end of data a close by the printer, in order or not, loses the job.
    finish(_connected ? PrintResult::failure(PrintCode::networkDropped) : connectFailure());
}

PrintResult NetworkPrintJob::connectFailure() const {
    switch (_socket.error()) {
    case QAbstractSocket::ConnectionRefusedError: return PrintResult::failure(PrintCode::networkRefused);
    case QAbstractSocket::HostNotFoundError: return PrintResult::failure(PrintCode::networkNotFound);
    case QAbstractSocket::SocketTimeoutError: return PrintResult::failure(PrintCode::networkNoAnswer);
    default: return PrintResult::failure(PrintCode::networkUnreachable);
    }
}

void NetworkPrintJob::onTimeout() {
    if (_finished) return;
    // The result is settled before the socket goes, so its disconnection cannot replace it.
    if (!_connected) {
        finish(PrintResult::failure(PrintCode::networkNoAnswer));
        return;
    }
    // After our end of data, a printer that acknowledged every byte and did not close: the job
    // has reached it whole and may well have printed, which nothing here can tell.
    const qint64 queued = _descriptor >= 0 ? unacknowledgedBytes(_descriptor) : -1;
    finish(PrintResult::failure(queued >= 0 && queued <= 1 ? PrintCode::networkUnconfirmed : PrintCode::networkStalled));
}

void NetworkPrintJob::finish(PrintResult result) {
    if (_finished) return;
    _finished = true;
    _timer.stop();
    _queuePoll.stop();
    _pending.clear();
    _result = std::move(result);
    _closeWatch.reset();
#ifdef Q_OS_UNIX
    if (_descriptor >= 0) {
        ::close(_descriptor);
        _descriptor = -1;
    }
#endif
    if (_socket.state() != QAbstractSocket::UnconnectedState) {
        _socket.disconnect(this);
        // After a good job the connection is closed in order; otherwise it is dropped.
        if (_result.ok()) _socket.disconnectFromHost();
        if (_socket.state() != QAbstractSocket::UnconnectedState) _socket.abort();
    }
    emit finished();
}

}  // namespace kelu

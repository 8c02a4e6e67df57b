#include "data/services/printing/network_print_job.h"

namespace kelu {

namespace {
const char *const kSocketError = "تعذّر الاتصال بالطابعة الشبكية: ";
}

NetworkPrintJob::NetworkPrintJob(QByteArray bytes, std::chrono::milliseconds connectTimeout,
                                 std::chrono::milliseconds stallTimeout)
    : _bytes(std::move(bytes)), _connectTimeout(connectTimeout), _stallTimeout(stallTimeout) {
    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, &NetworkPrintJob::onTimeout);
    connect(&_socket, &QTcpSocket::connected, this, &NetworkPrintJob::onConnected);
    connect(&_socket, &QTcpSocket::bytesWritten, this, &NetworkPrintJob::onBytesWritten);
    connect(&_socket, &QTcpSocket::errorOccurred, this, &NetworkPrintJob::onError);
    connect(&_socket, &QTcpSocket::disconnected, this, [this] {
        if (_closing && _socket.bytesToWrite() == 0) finish(PrintResult::success());
        else if (!_finished)
            finish(PrintResult::failure(kSocketError + _socket.errorString().toStdString()));
    });
}

void NetworkPrintJob::start(const QString &host, quint16 port) {
    _timer.start(_connectTimeout);
    _socket.connectToHost(host, port);
}

void NetworkPrintJob::onConnected() {
    _connected = true;
    _socket.write(_bytes);
    _bytes.clear();
    _timer.start(_stallTimeout);
    onBytesWritten();
}

void NetworkPrintJob::onBytesWritten() {
    if (_finished || !_connected) return;
    _timer.start(_stallTimeout);
    if (_socket.bytesToWrite() > 0 || _closing) return;
    // Everything handed to the system: close our side; disconnected() ends the job.
    _closing = true;
    _socket.disconnectFromHost();
    if (_socket.state() == QAbstractSocket::UnconnectedState) finish(PrintResult::success());
}

void NetworkPrintJob::onError() {
    if (_finished) return;
    // The printer closing after it took every byte is the end of a good job.
    if (_closing && _socket.error() == QAbstractSocket::RemoteHostClosedError &&
        _socket.bytesToWrite() == 0) {
        finish(PrintResult::success());
        return;
    }
    finish(PrintResult::failure(kSocketError + _socket.errorString().toStdString()));
}

void NetworkPrintJob::onTimeout() {
    if (_finished) return;
    const QString text = _connected ? QStringLiteral("the printer stopped taking data")
                                    : QStringLiteral("connection timed out");
    _socket.abort();
    finish(PrintResult::failure(kSocketError + text.toStdString()));
}

void NetworkPrintJob::finish(PrintResult result) {
    if (_finished) return;
    _finished = true;
    _timer.stop();
    _result = std::move(result);
    if (_socket.state() != QAbstractSocket::UnconnectedState) _socket.abort();
    emit finished();
}

}  // namespace kelu

// One raw print job over TCP, driven by the socket's signals: connect, write everything, close.
#pragma once

#include "domain/printing/print_result.h"

#include <QByteArray>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>

#include <chrono>

namespace kelu {

class NetworkPrintJob : public QObject {
    Q_OBJECT
public:
    NetworkPrintJob(QByteArray bytes, std::chrono::milliseconds connectTimeout,
                    std::chrono::milliseconds stallTimeout);

    void start(const QString &host, quint16 port);
    bool isFinished() const { return _finished; }
    const PrintResult &result() const { return _result; }

signals:
    void finished();

private:
    void onConnected();
    void onBytesWritten();
    void onError();
    void onTimeout();
    void finish(PrintResult result);

    QByteArray _bytes;
    std::chrono::milliseconds _connectTimeout;
    std::chrono::milliseconds _stallTimeout;
    QTcpSocket _socket;
    QTimer _timer;
    bool _connected = false;
    bool _closing = false;
    bool _finished = false;
    PrintResult _result;
};

}  // namespace kelu

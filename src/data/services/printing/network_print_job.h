// One raw print job over TCP, driven by the socket's signals: connect, write the bytes as they
// are handed over, wait until the printer has acknowledged every one of them, close.
//
// The job succeeds only once the printer has taken the bytes: after the last one has left this
// program, the system's send queue for the connection must empty (the printer's acknowledgements)
// before the connection is closed. A reset or a close by the printer before that, or a queue that
// stops draining for the stall limit, fails the job with the socket's or the stall's message.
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
    // While fewer bytes than this wait to be sent, the job asks for more (wantsData()).
    static constexpr qint64 kLowWaterBytes = 512 * 1024;

    NetworkPrintJob(std::chrono::milliseconds connectTimeout, std::chrono::milliseconds stallTimeout);

    void start(const QString &host, quint16 port);
    // Adds bytes at the end of the job; they are written as the connection takes them.
    void append(const QByteArray &bytes);
    // No more bytes come: the job ends once the printer has acknowledged them all.
    void endOfData();
    // Fails the job (nothing more will come) with the given result.
    void fail(PrintResult result);

    // The job is running, has not been told the end, and is short of bytes to send.
    bool wantsData() const;
    bool isFinished() const { return _finished; }
    const PrintResult &result() const { return _result; }

signals:
    // Bytes were taken, or the job finished.
    void progressed();
    void finished();

private:
    void onConnected();
    void onBytesWritten();
    void onPeerGone();
    void onTimeout();
    void checkDrained();
    void finish(PrintResult result);
    PrintResult socketFailure() const;

    std::chrono::milliseconds _connectTimeout;
    std::chrono::milliseconds _stallTimeout;
    QTcpSocket _socket;
    QTimer _timer;
    QTimer _drainPoll;
    QByteArray _pending;  // handed over before the connection was made
    qint64 _lastQueued = -1;
    bool _connected = false;
    bool _ended = false;
    bool _draining = false;
    bool _finished = false;
    PrintResult _result;
};

}  // namespace kelu

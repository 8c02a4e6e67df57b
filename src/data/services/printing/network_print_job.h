// One raw print job over TCP, driven by the socket's signals: connect, write the bytes as they
// are handed over, then close our side and wait for the printer's.
//
// The job succeeds only once the printer has closed the connection in order after our end of
// data: every byte was taken off the connection by the printer itself, not only by its network
// stack (which takes a small job whole before the printer has read any of it). A reset or a close
// by the printer before that, or a printer that neither takes more bytes nor closes within the
// stall limit, fails the job, with a code that tells which of them happened.
#pragma once

#include "domain/printing/print_result.h"

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>

#include <chrono>
#include <memory>

namespace kelu {

class NetworkPrintJob : public QObject {
    Q_OBJECT
public:
    // While fewer bytes than this wait to be sent, the job asks for more (wantsData()).
    static constexpr qint64 kLowWaterBytes = 512 * 1024;

    NetworkPrintJob(std::chrono::milliseconds connectTimeout, std::chrono::milliseconds stallTimeout);
    ~NetworkPrintJob() override;

    void start(const QString &host, quint16 port);
    // Adds bytes at the end of the job; they are written as the connection takes them.
    void append(const QByteArray &bytes);
    // No more bytes come: the job ends once the printer has taken them all and closed.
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
    void onSocketGone();
    void onTimeout();
    void awaitPrinterClose();
    void onPrinterReadable();
    void checkQueue();
    void finish(PrintResult result);
    PrintResult connectFailure() const;

    std::chrono::milliseconds _connectTimeout;
    std::chrono::milliseconds _stallTimeout;
    QTcpSocket _socket;
    QTimer _timer;
    QTimer _queuePoll;
    QByteArray _pending;  // handed over before the connection was made
    // After our end of data the connection is watched on its own descriptor: the socket class
    // cannot tell the printer's orderly close from a reset.
    int _descriptor = -1;
    std::unique_ptr<QSocketNotifier> _closeWatch;
    qint64 _lastQueued = -1;
    bool _connected = false;
    bool _ended = false;
    bool _closing = false;
    bool _finished = false;
    PrintResult _result;
};

}  // namespace kelu

// A raw network printer on 127.0.0.1: a TCP listener on a free port that keeps every job it gets
// (one connection = one job) and can instead misbehave the ways real printers do: reset the
// connection, close it in the middle of a job, stop reading, or read every byte and never close.
//
// Except when it reads everything, the stand-in's connections have small system receive
// buffers, so that the system acknowledges little more than the stand-in has actually read; a
// job smaller than those buffers is still taken whole by the system before the stand-in fails
// it, as a real printer's network stack does. A job ends well only when the stand-in closes in
// order after the client's end of data.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>

#include <chrono>

namespace kelu::testing {

class RawPrinterStandIn : public QObject {
    Q_OBJECT
public:
    enum class Mode {
        Accept,       // read everything; a job ends when the client closes
        Stall,        // read `bytes`, then never read again (the connection stays open)
        CloseMidJob,  // read `bytes`, then close the connection with the rest unread
        Reset,        // reset the connection once `bytes` are read (0: as the job begins)
        Hold,         // read everything and never close, even after the client's end of data (no job kept)
    };

    explicit RawPrinterStandIn(Mode mode = Mode::Accept, qint64 bytes = 4096);
    ~RawPrinterStandIn() override;

    quint16 port() const { return _server.serverPort(); }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    // "127.0.0.1:<port>", the form of the printer address preference.
    QString address() const;
    void setMode(Mode mode, qint64 bytes = 4096);

    // The finished jobs, oldest first.
    const QList<QByteArray> &jobs() const { return _jobs; }
    void clearJobs() { _jobs.clear(); }
    int connections() const { return _connections; }
    // Runs the event loop until `count` jobs are finished or the time is up.
    bool waitForJobs(int count, std::chrono::milliseconds timeout = std::chrono::seconds(60));

    // A loopback port on which nothing listens (taken and released at once).
    static quint16 closedPort();

signals:
    void jobReceived();

private:
    void onNewConnection();
    void applyReceiveBuffer();

    Mode _mode;
    qint64 _bytes;
    QTcpServer _server;
    QList<QByteArray> _jobs;
    int _connections = 0;
    // Copies of the held connections' descriptors: the connection stays open while one is.
    QList<int> _held;
};

}  // namespace kelu::testing

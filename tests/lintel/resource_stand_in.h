// A web server on 127.0.0.1 for the documents under test: it notes every request with its time.
// Plain HTTP requests are answered 404 at once, except paths that begin with "/hang", which it
// never answers. An https request (a TLS handshake, noted with the path "tls") is never answered
// when the server hangs, and is dropped at once otherwise.
#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtNetwork/QTcpServer>

#include <vector>

namespace kelu {

class ResourceStandIn : public QObject {
    Q_OBJECT
public:
    enum class Tls { Hang, Drop };

    struct Request {
        QString path;
        qint64 atMs;  // on clock()
    };

    explicit ResourceStandIn(Tls tls = Tls::Hang);
    QString url(const QString &path) const;
    QString httpsUrl(const QString &path) const;
    const std::vector<Request> &requests() const { return _requests; }
    bool wasRequested(const QString &path) const;
    // When the first request of `path` came, on clock(); -1 when none came.
    qint64 requestedAt(const QString &path) const;
    const QElapsedTimer &clock() const { return _clock; }

signals:
    void requested(const QString &path);

private:
    void onConnection();
    void note(const QString &path);

    Tls _tls;
    QTcpServer _server;
    QElapsedTimer _clock;
    std::vector<Request> _requests;
};

}  // namespace kelu

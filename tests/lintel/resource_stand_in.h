// A web server on 127.0.0.1 for the documents under test: it notes every request with its time
// and answers 404 at once, except paths that begin with "/hang", which it never answers.
#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtNetwork/QTcpServer>

#include <vector>

class ResourceStandIn : public QObject {
    Q_OBJECT
public:
    struct Request {
        QString path;
        qint64 atMs;  // on clock()
    };

    ResourceStandIn();
    QString url(const QString &path) const;
    const std::vector<Request> &requests() const { return _requests; }
    bool wasRequested(const QString &path) const;
    const QElapsedTimer &clock() const { return _clock; }

private:
    void onConnection();

    QTcpServer _server;
    QElapsedTimer _clock;
    std::vector<Request> _requests;
};

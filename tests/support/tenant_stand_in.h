// TenantStandIn: the tenant API as a real HTTPS server on 127.0.0.1, for the tests and for the
// local demo tenant.
//
// It listens on a free port (or a given one) with a server certificate for 127.0.0.1 and
// localhost issued by its own CA, made at run time (`caCertificate()` is what a client must
// trust). It speaks HTTP/1.1 with persistent connections and answers from a route table of
// method + path to handler; paths may hold "{name}" segments, handed to the handler as params.
// A test can also queue replies for a method + path (`enqueue`), which are answered first, in
// order, before the route table is asked. Every request is recorded.
//
//     TenantStandIn api;
//     api.route("GET", "/api/v2/items/{id}", [](const StandInRequest &r) {
//         return StandInReply::ok({{"id", r.param("id")}});
//     });
//     api.enqueue("GET", "/api/v2/items/7", StandInReply::throttled(2));
//
// Unknown paths get a 404 error envelope with the code "ERR_NOT_FOUND". Of several matching
// routes the one with the fewest "{name}" segments answers. Request bodies must come with a
// Content-Length (as every client of this program sends them); chunked uploads are not read.
//
// Endpoints of further areas go into a function of their own beside this class (one per
// area, taking the stand-in and adding its routes), so the tests and the demo tenant's main
// can both install them.
#pragma once

#include "test_ca.h"

#include "base/json/json_utils.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSslCertificate>
#include <QString>

#include <deque>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QSslServer;
class QSslSocket;

namespace kelu {

struct StandInRequest {
    QByteArray method;
    QString path;   // without the query
    QString query;  // the text after "?", percent-encoded as received
    QList<QPair<QByteArray, QByteArray>> headers;  // names in lower case, in arrival order
    QByteArray body;
    QHash<QString, QString> params;  // the "{name}" segments of the matched route
    int connection = 0;              // serial number of the TCP connection it came on

    // The value of a header (name in any case), or none when absent.
    std::optional<QByteArray> header(const QByteArray &name) const;
    QString param(const QString &name) const { return params.value(name); }
    // The first value of the query's key, decoded as a form's field is ("+" is a space, then
    // the percent escapes); empty when absent.
    QString queryValue(const QString &key) const;
    // The body read as JSON; null when it is empty or no JSON.
    Json json() const;
};

// A slow link for the body of a reply: its speed can change while the body goes out (0: as fast
// as the client takes it), and it counts the body's bytes sent so far.
struct StandInLink {
    std::atomic<qint64> bytesPerSecond{0};
    std::atomic<qint64> sent{0};
};

struct StandInReply {
    enum class Drop {
        None,   // answer normally
        Close,  // close the connection without an answer
        Reset,  // reset the connection (TCP RST) without an answer
        Cut,    // send the status line, the headers and half the body, then close
    };

    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QByteArray contentType = "application/json";
    int delayMs = 0;  // wait this long before answering (or dropping)
    Drop drop = Drop::None;
    // A body of this many bytes made piece by piece while the client reads it (never held whole);
    // `body` is not sent then. Declared by Content-Length, or sent chunked when declareLength is
    // false.
    qint64 generatedBytes = 0;
    bool declareLength = true;
    // When set, the body goes out over a link of the speed the test sets, even while it is
    // being sent (see StandInLink).
    std::shared_ptr<StandInLink> link;

    // {"success": true, "data": data}
    static StandInReply ok(const Json &data = Json::object(), int status = 200);
    // {"success": true, "data": [...], "pagination": {...}}
    static StandInReply page(const Json &items, int currentPage, int perPage, int total,
                             int lastPage);
    // {"success": false, "code": code, "message": message, "context": ..., "errors": ...}
    static StandInReply error(int status, const QString &code, const QString &message = {},
                              const Json &context = Json::object(),
                              const Json &errors = Json());
    // Any JSON body with any status.
    static StandInReply json(int status, const Json &body);
    // A raw body with the given content type.
    static StandInReply raw(int status, const QByteArray &body,
                            const QByteArray &contentType = "text/plain");
    // HTTP 429; with a Retry-After header when retryAfter is given.
    static StandInReply throttled(std::optional<QByteArray> retryAfter = std::nullopt);
    static StandInReply dropped(Drop how = Drop::Close);
    // A 200 reply of `size` generated bytes (see generatedBytes).
    static StandInReply generated(qint64 size, bool declareLength, const QByteArray &contentType = "image/png");
    // A redirect to the given absolute URL.
    static StandInReply redirect(const QString &location, int status = 302);

    StandInReply &over(std::shared_ptr<StandInLink> slowLink) {
        link = std::move(slowLink);
        return *this;
    }
    StandInReply &after(int ms) {
        delayMs = ms;
        return *this;
    }
    StandInReply &withHeader(const QByteArray &name, const QByteArray &value) {
        headers.append({name, value});
        return *this;
    }
};

using StandInHandler = std::function<StandInReply(const StandInRequest &)>;

class TenantStandIn : public QObject {
    Q_OBJECT
public:
    // A stand-in with its own new CA and a server certificate from it.
    explicit TenantStandIn(QObject *parent = nullptr);
    // A stand-in that presents the given certificate, key and chain (for certificate tests).
    TenantStandIn(const TestCa::Issued &identity, QObject *parent = nullptr);
    ~TenantStandIn() override;

    // Starts listening on 127.0.0.1; port 0 takes a free port. Returns false when the port
    // cannot be bound.
    bool listen(quint16 port = 0);
    quint16 port() const;
    // "https://127.0.0.1:<port>" (host "localhost" when useLocalhostName).
    QString origin(bool useLocalhostName = false) const;
    // origin() + "/api/v2"
    QString baseUrl() const;

    // The root the clients must trust (the stand-in's own CA).
    QSslCertificate caCertificate() const;
    const TestCa *ca() const { return _ca.get(); }

    // Adds or replaces the handler of a method + path pattern.
    void route(const QByteArray &method, const QString &pathPattern, StandInHandler handler);
    // The handler of a method + path pattern; empty when there is none.
    StandInHandler handler(const QByteArray &method, const QString &pathPattern) const;
    // Queues replies for a method + exact path; each request takes the next one.
    void enqueue(const QByteArray &method, const QString &path, StandInReply reply);
    void enqueue(const QByteArray &method, const QString &path, QList<StandInReply> replies);

    const QList<StandInRequest> &requests() const { return _requests; }
    QList<StandInRequest> requestsTo(const QByteArray &method, const QString &path) const;
    void clearRequests() { _requests.clear(); }
    int connectionCount() const { return _connectionSerial; }

    // The envelope bodies the demo and the tests share.
    static Json okEnvelope(const Json &data);

Q_SIGNALS:
    void requestReceived(const StandInRequest &request);

private:
    struct Connection;
    struct Route {
        QByteArray method;
        QStringList segments;
        StandInHandler handler;
    };

    void setUp(const TestCa::Issued &identity);
    void onConnection();
    void onReadable(QSslSocket *socket);
    void handle(QSslSocket *socket, StandInRequest request);
    void answer(QSslSocket *socket, const StandInReply &reply);
    StandInReply dispatch(StandInRequest &request);

    std::unique_ptr<TestCa> _ca;
    QSslServer *_server = nullptr;
    QList<Route> _routes;
    QMap<QPair<QByteArray, QString>, std::deque<StandInReply>> _queued;
    QList<StandInRequest> _requests;
    QHash<QSslSocket *, std::shared_ptr<Connection>> _connections;
    int _connectionSerial = 0;
};

}  // namespace kelu

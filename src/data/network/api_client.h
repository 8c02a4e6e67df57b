// ApiClient: the one HTTP client of the program, for the tenant's REST API and the vendor's web
// service.
//
// It holds the TLS trust anchors (TrustStore), the cashier and device tokens and the callback
// for a refused cashier token. Every attempt of a request gets its headers anew ("Accept",
// "Content-Type", "X-Locale" and, as the call asks, "Idempotency-Key", "X-Device-Token" and the
// bearer token). HTTP 429 is sent again up to five times after the wait of retryDelay. A reply
// with a status below 500 is returned whatever its status; a transport failure, a status of 500
// or more or none becomes the ApiException of mapTransportError.
//
// Redirects are followed (at most five) only within the same origin, so the tokens never reach
// another host; a redirect elsewhere fails the request like a connection error.
//
// A reply that does not arrive whole (the connection ends inside it) is a transport failure,
// whatever its status line said. A POST without an idempotency key is not safe to repeat: when
// its connection dies after the request went out, it fails as a transport failure instead of
// being sent again by the network layer behind the caller's back.
#pragma once

#include "base/json/json_utils.h"
#include "data/network/api_response.h"
#include "data/network/client_tls.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace kelu {

struct ApiTimeouts {
    std::chrono::milliseconds connect{15000};
    std::chrono::milliseconds send{20000};
    std::chrono::milliseconds sendFile{60000};  // postFile
    std::chrono::milliseconds receive{60000};
    std::chrono::milliseconds receiveBytes{90000};  // getBytes
};

struct ApiClientOptions {
    // Trusted roots beyond the system's and the embedded ones (only self-signed CAs count).
    QList<QSslCertificate> extraRoots;
    bool withSystemRoots = true;
    ApiTimeouts timeouts;
    // How a retry waits; empty waits on a timer. Tests pass one that records the waits.
    std::function<QCoro::Task<void>(std::chrono::milliseconds)> retryWait;
};

// How one call sends its tokens and key.
struct ApiCallOptions {
    bool withCashier = false;
    bool withDevice = false;
    // With withCashier: a 401 runs onUnauthorized.
    bool reportUnauthorized = true;
    // Sent as "Idempotency-Key" when not empty (post only; put takes its own).
    QString idempotencyKey;
    // get only: the body is kept as bytes (ApiResponse::bytes) and not decoded, for a reader
    // that parses it as a stream.
    bool keepBytes = false;
    // get only: a body with a status of 200 to 299 is handed on in chunks as it arrives and not
    // kept (ApiResponse::bytes stays empty); any other status keeps its body as bytes. A chunk
    // answered false stops the download, and the call fails as a transport failure. A body cut
    // off after some chunks went out is never asked for again.
    std::function<bool(QByteArray)> onChunk;
    // With onChunk: whether the reader can take more now. While it cannot, the body stays in the
    // network layer, whose buffer is bounded, so the server is held back, and the time-out for
    // receiving does not run; the reader calls the function it was given (from any thread) when
    // it can take more again.
    std::function<bool(std::function<void()> resume)> hasRoom;
    // get only: when not zero, the whole call is given up after this long, as a time-out (never
    // sooner).
    std::chrono::milliseconds total{0};
};

class ApiClient {
public:
    // The program's client: no tokens, no callback, the default settings, trusting also the
    // roots of the build's extra roots file (ApiConfig::extraRootsFile) when there is one.
    static std::shared_ptr<ApiClient> create();
    // A client with the given settings (tests, tools).
    static std::shared_ptr<ApiClient> create(ApiClientOptions options);

    ~ApiClient();
    ApiClient(const ApiClient &) = delete;
    ApiClient &operator=(const ApiClient &) = delete;

    // Sets both tokens; an omitted one becomes absent.
    void setTokens(std::optional<QString> cashierToken = std::nullopt,
                   std::optional<QString> deviceToken = std::nullopt);
    const std::optional<QString> &cashierToken() const { return _cashierToken; }
    const std::optional<QString> &deviceToken() const { return _deviceToken; }

    // Run (and not awaited) when a call that reports it is answered 401.
    void setOnUnauthorized(std::function<void()> callback) { _onUnauthorized = std::move(callback); }

    // The target of every call is base + path, joined as they are.
    QCoro::Task<ApiResponse> get(QString base, QString path, ApiCallOptions options = {});
    QCoro::Task<ApiResponse> post(QString base, QString path, std::optional<Json> body = {},
                                  ApiCallOptions options = {});
    // Always with the cashier token; a 401 always reports.
    QCoro::Task<ApiResponse> put(QString base, QString path, Json body, bool withDevice,
                                 QString idempotencyKey = {});
    QCoro::Task<ApiResponse> del(QString base, QString path, bool withDevice);
    // GET whose body is kept as bytes (ApiResponse::bytes).
    QCoro::Task<ApiResponse> getBytes(QString base, QString path);
    // POST of a multipart form with the one part "image" holding the file. A file that cannot
    // be read fails with std::runtime_error before anything is sent.
    QCoro::Task<ApiResponse> postFile(QString base, QString path, QString filePath);

    const QList<QSslCertificate> &trustAnchors() const { return _tls.anchors(); }

private:
    struct Call;
    explicit ApiClient(ApiClientOptions options);

    QCoro::Task<ApiResponse> _send(Call call);
    // No answer when the call may go once more: its connection closed before any reply byte.
    QCoro::Task<std::optional<ApiResponse>> _attempt(const Call &call);
    QNetworkAccessManager &_manager();

    ApiClientOptions _options;
    // Made by the first request (or trustAnchors()).
    ClientTls _tls;
    std::unique_ptr<QNetworkAccessManager> _network;  // made on the first request
    std::optional<QString> _deviceToken;
    std::optional<QString> _cashierToken;
    std::function<void()> _onUnauthorized;
};

}  // namespace kelu

#include "data/network/api_client.h"

#include "core/i18n/current_language_code.h"
#include "core/utils/validators.h"
#include "core/services/api_config.h"
#include "data/network/retry_delay.h"
#include "data/network/transport_failure.h"
#include "data/network/trust_store.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTimer>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace kelu {

struct ApiClient::Call {
    QByteArray verb;
    QUrl url;
    std::optional<QByteArray> jsonBody;  // with a JSON content type
    QString filePath;                    // postFile: the multipart form's file
    bool withCashier = false;
    bool withDevice = false;
    bool reportsUnauthorized = false;
    bool keepBytes = false;
    std::function<bool(QByteArray)> onChunk;
    std::function<bool(std::function<void()>)> hasRoom;
    std::chrono::milliseconds total{0};
    // The body goes out once: the network layer may not send it again on its own.
    bool sendOnce = false;
    QString idempotencyKey;
    std::chrono::milliseconds send{0};
    std::chrono::milliseconds receive{0};
    // A GET may go once more on a new try when its connection closed before any reply byte.
    bool mayGoAgain = false;
};

namespace {

// What a held-back download leaves in the network layer at most, and the most handed on at once.
constexpr qint64 kHeldBackBytes = qint64(1) << 20;

struct ReplyDeleter {
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};

QByteArray jsonBytes(const Json &body) { return QByteArray::fromStdString(body.dump()); }

// Whether the reply's headers are in and give a status of 200 to 299.
bool isSuccess(const QNetworkReply &reply) {
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 200 && status <= 299;
}

// A request body that can be read once. The network layer sends a request again by itself when
// a kept-alive connection dies after the request went out; it rewinds the body for that, and a
// body that refuses to rewind turns the silent second send into an error of the reply.
class SendOnceBody : public QIODevice {
public:
    SendOnceBody(QByteArray data, QObject *parent) : QIODevice(parent), _data(std::move(data)) {
        open(QIODevice::ReadOnly);
    }
    qint64 size() const override { return _data.size(); }
    bool reset() override { return pos() == 0; }
    bool seek(qint64 position) override { return position == pos() && QIODevice::seek(position); }

protected:
    qint64 readData(char *out, qint64 max) override {
        const qint64 n = std::min<qint64>(max, _data.size() - pos());
        if (n <= 0) return 0;
        std::memcpy(out, _data.constData() + pos(), size_t(n));
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray _data;
};

bool isJsonContentType(const QByteArray &type) {
    return type.toLower().contains("json");
}

// The transport failure a finished reply stands for, or none when it is a reply to return.
std::optional<std::pair<TransportFailure, QString>> failureOf(QNetworkReply &reply, int status,
                                                               bool timedOut) {
    using F = TransportFailure;
    const QNetworkReply::NetworkError error = reply.error();
    if (timedOut || error == QNetworkReply::TimeoutError) return {{F::timeout, {}}};
    switch (error) {
    case QNetworkReply::OperationCanceledError:
        return {{F::cancelled, {}}};
    case QNetworkReply::SslHandshakeFailedError:
        return {{F::certificate, reply.errorString()}};
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::TooManyRedirectsError:
        return {{F::connection, reply.errorString()}};
    case QNetworkReply::ProtocolFailure:
        return {{F::badResponse, {}}};
    case QNetworkReply::ContentReSendError:
        // The connection died after a request that may not go out twice had been sent.
        return {{F::connection, QStringLiteral("the connection closed before the reply")}};
    default:
        break;
    }
    // A connection or proxy failure after the status line: the reply did not arrive whole.
    if (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) {
        return {{F::connection, reply.errorString()}};
    }
    if (status >= 500) return {{F::badResponse, {}}};
    if (status > 0) return std::nullopt;
    if (error == QNetworkReply::NoError) return {{F::badResponse, {}}};
    return {{F::connection, reply.errorString()}};
}

}  // namespace

// ---- making ---------------------------------------------------------------------------------

ApiClient::ApiClient(ApiClientOptions options)
    : _options(std::move(options)),
      _tls(_options.extraRoots, _options.withSystemRoots) {}

ApiClient::~ApiClient() = default;

std::shared_ptr<ApiClient> ApiClient::create(ApiClientOptions options) {
    return std::shared_ptr<ApiClient>(new ApiClient(std::move(options)));
}

std::shared_ptr<ApiClient> ApiClient::create() {
    ApiClientOptions options;
    options.extraRoots = TrustStore::readPemFile(ApiConfig::extraRootsFile());
    return create(std::move(options));
}

void ApiClient::setTokens(std::optional<QString> cashierToken,
                          std::optional<QString> deviceToken) {
    _cashierToken = std::move(cashierToken);
    _deviceToken = std::move(deviceToken);
}

QNetworkAccessManager &ApiClient::_manager() {
    if (!_network) _network = std::make_unique<QNetworkAccessManager>();
    return *_network;
}

// ---- operations -----------------------------------------------------------------------------

QCoro::Task<ApiResponse> ApiClient::get(QString base, QString path, ApiCallOptions options) {
    Call call;
    call.verb = "GET";
    call.url = QUrl(base + path);
    call.withCashier = options.withCashier;
    call.withDevice = options.withDevice;
    call.reportsUnauthorized = options.withCashier && options.reportUnauthorized;
    call.keepBytes = options.keepBytes || bool(options.onChunk);
    call.onChunk = std::move(options.onChunk);
    call.hasRoom = std::move(options.hasRoom);
    call.total = options.total;
    call.send = _options.timeouts.send;
    call.receive = _options.timeouts.receive;
    call.mayGoAgain = true;
    co_return co_await _send(std::move(call));
}

QCoro::Task<ApiResponse> ApiClient::post(QString base, QString path, std::optional<Json> body,
                                         ApiCallOptions options) {
    Call call;
    call.verb = "POST";
    call.url = QUrl(base + path);
    call.jsonBody = body ? jsonBytes(*body) : QByteArray();
    call.withCashier = options.withCashier;
    call.withDevice = options.withDevice;
    call.reportsUnauthorized = options.withCashier && options.reportUnauthorized;
    call.idempotencyKey = options.idempotencyKey;
    call.sendOnce = options.idempotencyKey.isEmpty();
    call.send = _options.timeouts.send;
    call.receive = _options.timeouts.receive;
    co_return co_await _send(std::move(call));
}

QCoro::Task<ApiResponse> ApiClient::put(QString base, QString path, Json body, bool withDevice,
                                        QString idempotencyKey) {
    Call call;
    call.verb = "PUT";
    call.url = QUrl(base + path);
    call.jsonBody = jsonBytes(body);
    call.withCashier = true;
    call.withDevice = withDevice;
    call.reportsUnauthorized = true;
    call.idempotencyKey = idempotencyKey;
    call.send = _options.timeouts.send;
    call.receive = _options.timeouts.receive;
    co_return co_await _send(std::move(call));
}

QCoro::Task<ApiResponse> ApiClient::del(QString base, QString path, bool withDevice) {
    Call call;
    call.verb = "DELETE";
    call.url = QUrl(base + path);
    call.jsonBody = QByteArray();
    call.withCashier = true;
    call.withDevice = withDevice;
    call.reportsUnauthorized = true;
    call.send = _options.timeouts.send;
    call.receive = _options.timeouts.receive;
    co_return co_await _send(std::move(call));
}

QCoro::Task<ApiResponse> ApiClient::getBytes(QString base, QString path) {
    Call call;
    call.verb = "GET";
    call.url = QUrl(base + path);
    call.withCashier = true;
    call.reportsUnauthorized = true;
    call.keepBytes = true;
    call.send = _options.timeouts.send;
    call.receive = _options.timeouts.receiveBytes;
    call.mayGoAgain = true;
    co_return co_await _send(std::move(call));
}

QCoro::Task<ApiResponse> ApiClient::postFile(QString base, QString path, QString filePath) {
    const QFileInfo info(filePath);
    if (!info.isFile() || !info.isReadable()) {
        throw std::runtime_error("cannot read the file to upload: " + filePath.toStdString());
    }
    Call call;
    call.verb = "POST";
    call.url = QUrl(base + path);
    call.filePath = filePath;
    call.withCashier = true;
    call.reportsUnauthorized = true;
    call.send = _options.timeouts.sendFile;
    call.receive = _options.timeouts.receive;
    co_return co_await _send(std::move(call));
}

// ---- sending --------------------------------------------------------------------------------

QCoro::Task<ApiResponse> ApiClient::_send(Call call) {
    for (int attempt = 0;; ++attempt) {
        // The token this attempt goes out with (it reads the tokens before its first wait).
        const std::optional<QString> sentWith = _cashierToken;
        std::optional<ApiResponse> answered = co_await _attempt(call);
        if (!answered) {
            // The network layer sends a request again by itself when a kept-alive connection
            // closes before the reply, but only a few times for as long as it has not finished
            // a reply on that connection's slot: after an earlier failure it gives up at once.
            call.mayGoAgain = false;
            continue;
        }
        ApiResponse response = std::move(*answered);
        if (response.statusCode == 429 && attempt < 5) {
            const std::optional<QByteArray> header = response.header("retry-after");
            std::optional<std::string_view> value;
            if (header) value = std::string_view(header->constData(), size_t(header->size()));
            const std::chrono::milliseconds wait = retryDelay(value, attempt);
            if (_options.retryWait) {
                co_await _options.retryWait(wait);
            } else {
                QTimer timer;
                timer.setTimerType(Qt::PreciseTimer);  // never shorter than asked
                timer.setSingleShot(true);
                timer.start(wait);
                co_await &timer;
            }
            continue;
        }
        // A 401 to a request sent under an earlier token says nothing of the session signed in
        // since: only a refusal of the token still held ends it.
        if (call.reportsUnauthorized && response.statusCode == 401 && _onUnauthorized && sentWith == _cashierToken) {
            _onUnauthorized();
        }
        co_return response;
    }
}

QCoro::Task<std::optional<ApiResponse>> ApiClient::_attempt(const Call &call) {
    QNetworkRequest request(call.url);
    request.setSslConfiguration(_tls.configuration());
    // Only same-origin redirects: the headers below (the tokens among them) go along with one.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);

    // The headers of this attempt, from the tokens and the language of this moment.
    request.setRawHeader("Accept", "application/json");
    if (call.filePath.isEmpty()) request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("X-Locale", currentLanguageCode().toUtf8());
    if (!call.idempotencyKey.isEmpty()) {
        request.setRawHeader("Idempotency-Key", call.idempotencyKey.toUtf8());
    }
    if (call.withDevice && _deviceToken) request.setRawHeader("X-Device-Token", _deviceToken->toUtf8());
    if (call.withCashier && _cashierToken) {
        request.setRawHeader("Authorization", "Bearer " + _cashierToken->toUtf8());
    }

    QNetworkAccessManager &manager = _manager();
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply;
    if (!call.filePath.isEmpty()) {
        auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        auto *file = new QFile(call.filePath, form);
        if (!file->open(QIODevice::ReadOnly)) {
            delete form;
            throw std::runtime_error("cannot read the file to upload: " +
                                     call.filePath.toStdString());
        }
        const QFileInfo info(call.filePath);
        QHttpPart part;
        QString fileName = info.fileName();
        fileName.replace(QLatin1Char('"'), QLatin1Char('_'));
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"image\"; filename=\"%1\"").arg(fileName));
        part.setHeader(QNetworkRequest::ContentTypeHeader,
                       QMimeDatabase().mimeTypeForFile(info).name());
        part.setBodyDevice(file);
        form->append(part);
        reply.reset(manager.post(request, form));
        form->setParent(reply.get());
    } else if (call.verb == "GET") {
        reply.reset(manager.get(request));
    } else if (call.verb == "POST" && call.sendOnce) {
        auto *body = new SendOnceBody(call.jsonBody.value_or(QByteArray()), nullptr);
        request.setHeader(QNetworkRequest::ContentLengthHeader, body->size());
        reply.reset(manager.post(request, body));
        body->setParent(reply.get());
    } else if (call.verb == "POST") {
        reply.reset(manager.post(request, call.jsonBody.value_or(QByteArray())));
    } else if (call.verb == "PUT") {
        reply.reset(manager.put(request, call.jsonBody.value_or(QByteArray())));
    } else {
        reply.reset(manager.sendCustomRequest(request, call.verb,
                                              call.jsonBody.value_or(QByteArray())));
    }

    // Time-outs: connecting (until the TLS session or the request is under way), sending (no
    // progress of the upload for that long), receiving (no reply bytes for that long).
    bool timedOut = false;
    auto *watchdog = new QTimer(reply.get());
    watchdog->setSingleShot(true);
    QNetworkReply *raw = reply.get();
    QObject::connect(watchdog, &QTimer::timeout, raw, [raw, &timedOut] {
        timedOut = true;
        raw->abort();
    });
    enum class Phase { connecting, sending, receiving };
    auto phase = std::make_shared<Phase>(Phase::connecting);
    const auto toSending = [watchdog, phase, send = call.send] {
        if (*phase == Phase::receiving) return;
        *phase = Phase::sending;
        watchdog->start(send);
    };
    const auto toReceiving = [watchdog, phase, receive = call.receive] {
        *phase = Phase::receiving;
        watchdog->start(receive);
    };
    QObject::connect(raw, &QNetworkReply::encrypted, watchdog, toSending);
    QObject::connect(raw, &QNetworkReply::uploadProgress, watchdog,
                     [toSending](qint64 sent, qint64) {
                         if (sent > 0) toSending();
                     });
    QObject::connect(raw, &QNetworkReply::requestSent, watchdog, toReceiving);
    QObject::connect(raw, &QNetworkReply::metaDataChanged, watchdog, toReceiving);
    QObject::connect(raw, &QNetworkReply::downloadProgress, watchdog, toReceiving);
    watchdog->start(_options.timeouts.connect);

    // A body kept as bytes (a big download) is taken as it arrives into one buffer, sized from
    // the announced length, so it is never held twice.
    auto collected = std::make_shared<QByteArray>();
    if (call.keepBytes) {
        QObject::connect(raw, &QNetworkReply::metaDataChanged, watchdog, [raw, collected, streamed = bool(call.onChunk)] {
            if (streamed && isSuccess(*raw)) return;
            const qint64 length = raw->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            if (length > 0 && length < (qint64(1) << 31)) collected->reserve(qsizetype(length));
        });
        const std::function<bool(QByteArray)> *onChunk = call.onChunk ? &call.onChunk : nullptr;
        const std::function<bool(std::function<void()>)> *hasRoom = call.hasRoom ? &call.hasRoom : nullptr;
        if (onChunk && hasRoom) raw->setReadBufferSize(kHeldBackBytes);
        // Hands on what has arrived while the reader has room; otherwise leaves it in the reply
        // (and so in the socket) until the reader calls back.
        auto pump = std::make_shared<std::function<void()>>();
        *pump = [raw, collected, onChunk, hasRoom, watchdog, weakPump = std::weak_ptr(pump), toReceiving] {
            if (!(onChunk && isSuccess(*raw))) {
                collected->append(raw->readAll());
                return;
            }
            while (raw->bytesAvailable() > 0) {
                if (hasRoom) {
                    QPointer<QNetworkReply> alive(raw);
                    const auto resume = [alive, weakPump] {
                        QMetaObject::invokeMethod(qApp, [alive, weakPump] {
                            if (!alive) return;
                            if (const auto again = weakPump.lock()) (*again)();
                        }, Qt::QueuedConnection);
                    };
                    if (!(*hasRoom)(resume)) {
                        watchdog->stop();  // the wait is ours, not the server's
                        return;
                    }
                    toReceiving();
                }
                // Asked for no more than it holds, the reply hands over a block it keeps whole
                // as it is, without a copy; and the chunk is no larger than its bytes.
                if (!(*onChunk)(raw->read(std::min(raw->bytesAvailable(), kHeldBackBytes)))) {
                    raw->abort();
                    return;
                }
            }
        };
        QObject::connect(raw, &QIODevice::readyRead, watchdog, [pump] { (*pump)(); });  // kept as long as the reply
    }
    if (call.total > std::chrono::milliseconds(0)) {
        auto *limit = new QTimer(raw);
        limit->setSingleShot(true);
        // Never early (a coarse timer may fire 5 % before its time): a caller that finds the
        // limit passed when the call fails knows it was the limit.
        limit->setTimerType(Qt::PreciseTimer);
        QObject::connect(limit, &QTimer::timeout, raw, [raw, &timedOut] {
            timedOut = true;
            raw->abort();
        });
        limit->start(call.total);
    }

    co_await raw;
    watchdog->stop();

    const QVariant statusAttribute = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    if (const auto failure = failureOf(*raw, status, timedOut)) {
        if (call.mayGoAgain && status == 0 && raw->error() == QNetworkReply::RemoteHostClosedError) {
            co_return std::nullopt;
        }
        throw mapTransportError(failure->first, failure->second);
    }

    ApiResponse response;
    response.statusCode = status;
    response.headers = raw->rawHeaderPairs();
    if (call.onChunk && isSuccess(*raw)) {
        // What the reply still holds is at most its bounded buffer.
        const QByteArray rest = raw->readAll();
        if (!rest.isEmpty()) call.onChunk(rest);
        co_return response;
    }
    if (call.keepBytes) collected->append(raw->readAll());
    response.bytes = call.keepBytes ? std::move(*collected) : raw->readAll();
    if (call.keepBytes || response.bytes.isEmpty()) co_return response;
    const QByteArray contentType = response.header("content-type").value_or(QByteArray());
    if (isJsonContentType(contentType)) {
        Json decoded = Json::parse(response.bytes.constBegin(), response.bytes.constEnd(),
                                   nullptr, false);
        if (!decoded.is_discarded()) {
            response.body = std::move(decoded);
            response.bodyIsJson = true;
            co_return response;
        }
    }
    response.body = QString::fromUtf8(response.bytes).toStdString();
    co_return response;
}

}  // namespace kelu

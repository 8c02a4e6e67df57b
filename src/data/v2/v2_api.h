// V2Api: the tenant's REST API ("/api/v2") as the rest of the program sees it.
//
// Each verb sends through ApiClient for the signed-in user and unwraps the reply envelope
// {"success", "data", "pagination", "code", "message", "context", "errors"} into its data, or
// throws ApiException with the text of the error table. POST and PUT carry an
// "Idempotency-Key" (newKey unless the caller gives its own), kept through the client's retries.
// Every verb but publicPost fails at once, sending nothing, while no base URL is set.
#pragma once

#include "base/json/json_utils.h"
#include "data/network/api_client.h"
#include "data/network/api_exception.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kelu {

struct V2PostOptions {
    bool device = false;
    // Empty: a new key for this call.
    QString idempotencyKey;
    bool reportUnauthorized = true;
};

class V2Api {
public:
    explicit V2Api(std::shared_ptr<ApiClient> client, std::optional<QString> baseUrl = {});

    const std::optional<QString> &baseUrl() const { return _baseUrl; }
    void setBaseUrl(std::optional<QString> baseUrl) { _baseUrl = std::move(baseUrl); }
    ApiClient &client() const { return *_client; }

    // query: a JSON object of parameters (null or an empty object for none); see withQuery.
    QCoro::Task<Json> get(QString path, Json query = Json(), bool device = false);
    // The whole envelope (data and pagination), for Paginated::fromBody.
    QCoro::Task<Json> getEnvelope(QString path, Json query = Json(), bool device = false);
    // The reply of a GET with a status of 200 to 299, its body kept as bytes, not decoded, for a
    // reader that parses it as it goes (StreamedEnvelope); any other status throws the
    // ApiException of its envelope.
    QCoro::Task<ApiResponse> getRaw(QString path, Json query = Json(), bool device = false);
    // getRaw whose body of a 200 to 299 goes to onChunk as it arrives (ApiCallOptions::onChunk)
    // instead of being kept; hasRoom holds the body back while the reader cannot take more, and
    // a total other than zero limits the whole call (ApiCallOptions::hasRoom and total).
    QCoro::Task<ApiResponse> getStreamed(QString path, Json query, bool device,
                                         std::function<bool(QByteArray)> onChunk,
                                         std::function<bool(std::function<void()>)> hasRoom = {},
                                         std::chrono::milliseconds total = std::chrono::milliseconds(0));
    QCoro::Task<Json> post(QString path, std::optional<Json> body = {}, V2PostOptions options = {});
    // idempotencyKey: empty: a new key for this call.
    QCoro::Task<Json> put(QString path, Json body, bool device = false, QString idempotencyKey = {});
    QCoro::Task<Json> del(QString path);
    QCoro::Task<Json> postFile(QString path, QString filePath);
    // The bytes of a server PDF.
    QCoro::Task<QByteArray> pdf(QString path, Json query = Json());
    // A post on the given base URL without the cashier token, without a key and without 401
    // reporting (sign-in, device registration).
    QCoro::Task<Json> publicPost(QString baseUrl, QString path, Json body, bool device = false);

    // The envelope's data, or the ApiException the reply stands for.
    static Json unwrap(std::optional<int> status, const Json &body);
    // A new random UUID v4 in lower case.
    static QString newKey();
    // The path with the query's entries appended ("?" or "&"), each as key=value encoded as a
    // query component; entries whose value is null or whose text is empty are left out.
    static QString withQuery(const QString &path, const Json &query);

private:
    QString _base() const;
    static Json _unwrapEnvelope(std::optional<int> status, const Json &body, bool whole);

    std::shared_ptr<ApiClient> _client;
    std::optional<QString> _baseUrl;
};

}  // namespace kelu

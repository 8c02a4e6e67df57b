/*
 * Sends requests through the shared client and turns each reply into data or an ApiException. The
 * verbs that use the stored address copy it from _base first, so a missing one throws before the
 * client is called. JSON replies then go to _unwrapEnvelope, which asks for both a 2xx status and
 * a true "success" before it returns data. The byte replies of getStreamed and pdf are judged by
 * status alone.
 */
#include "data/v2/v2_api.h"

#include "data/v2/erp_error_message.h"

#include <QRandomGenerator>
#include <QUrl>

namespace kelu {

namespace {

const char *const kNoAccount = "لم يُضبط حساب المتجر بعد";
const char *const kPdfForbidden = "لا تملك صلاحية طباعة هذا المستند";
const char *const kPdfFailed = "تعذّر تجهيز ملف PDF";

QString text(const std::string &utf8) { return QString::fromStdString(utf8); }

// A scalar's text form; none for null, lists and maps, which an envelope never uses for the
// code or the message.
std::optional<std::string> scalarText(const Json &value) {
    if (value.is_string() || value.is_number() || value.is_boolean()) return asString(value);
    return std::nullopt;
}

// 401 and 403 are tested first, or they would fall under the "below 500" rule. A missing status
// counts as unknown, as does 404 or 422; 500 and up is server.
ApiErrorKind kindOf(std::optional<int> status) {
    if (status == 401 || status == 403) return ApiErrorKind::auth;
    if (!status || *status < 500) return ApiErrorKind::unknown;
    return ApiErrorKind::server;
}

// Both signs must agree: a 200 whose "success" is missing, false or the text "true" is still a
// failure, and so is a 500 that says true.
bool isSuccess(std::optional<int> status, const Json &envelope) {
    if (!status || *status < 200 || *status > 299) return false;
    const Json &success = jsonField(envelope, "success");
    return success.is_boolean() && success.get<bool>();
}

QString queryComponent(const std::string &value) {
    QByteArray encoded = QUrl::toPercentEncoding(QString::fromStdString(value));
    // A real plus sign is already %2B at this point, so turning %20 into "+" stays unambiguous: "a
    // b+c" becomes "a+b%2Bc".
    encoded.replace("%20", "+");
    return QString::fromLatin1(encoded);
}

ApiCallOptions cashierCall(bool device) {
    ApiCallOptions call;
    call.withCashier = true;
    call.withDevice = device;
    return call;
}

}  // namespace

V2Api::V2Api(std::shared_ptr<ApiClient> client, std::optional<QString> baseUrl)
    : _client(std::move(client)), _baseUrl(std::move(baseUrl)) {}

// Returns a copy, which each verb keeps in its coroutine frame: a setBaseUrl during the wait does
// not change the address of a call under way. As the verbs are coroutines, the exception reaches
// the caller when the task is awaited.
QString V2Api::_base() const {
    if (!_baseUrl || _baseUrl->isEmpty()) {
        throw ApiException(QString::fromUtf8(kNoAccount), std::nullopt, ApiErrorKind::unknown);
    }
    return *_baseUrl;
}

QCoro::Task<Json> V2Api::get(QString path, Json query, bool device) {
    const QString base = _base();
    const ApiResponse response =
        co_await _client->get(base, withQuery(path, query), cashierCall(device));
    co_return unwrap(response.statusCode, response.body);
}

QCoro::Task<Json> V2Api::getEnvelope(QString path, Json query, bool device) {
    const QString base = _base();
    const ApiResponse response =
        co_await _client->get(base, withQuery(path, query), cashierCall(device));
    co_return _unwrapEnvelope(response.statusCode, response.body, true);
}

QCoro::Task<ApiResponse> V2Api::getRaw(QString path, Json query, bool device) {
    // Left empty on purpose: without a chunk sink the body stays in the response's bytes.
    std::function<bool(QByteArray)> kept;
    ApiResponse response = co_await getStreamed(std::move(path), std::move(query), device, std::move(kept));
    co_return response;
}

QCoro::Task<ApiResponse> V2Api::getStreamed(QString path, Json query, bool device,
                                            std::function<bool(QByteArray)> onChunk,
                                            std::function<bool(std::function<void()>)> hasRoom,
                                            std::chrono::milliseconds total) {
    const QString base = _base();
    ApiCallOptions call = cashierCall(device);
    call.keepBytes = true;
    call.onChunk = std::move(onChunk);
    call.hasRoom = std::move(hasRoom);
    call.total = total;
    ApiResponse response = co_await _client->get(base, withQuery(path, query), call);
    // An error body is small JSON rather than the expected stream, so it is parsed here from the
    // kept bytes. Parsing does not throw; malformed text becomes a null Json, which unwrap reads
    // as an empty envelope. With a status outside 200 to 299 unwrap always throws, so the return
    // below is reached only on success.
    if (response.statusCode < 200 || response.statusCode > 299) {
        const Json body = Json::parse(response.bytes.constBegin(), response.bytes.constEnd(), nullptr, false);
        unwrap(response.statusCode, body.is_discarded() ? Json() : body);
    }
    co_return response;
}

QCoro::Task<Json> V2Api::post(QString path, std::optional<Json> body, V2PostOptions options) {
    const QString base = _base();
    // The key is fixed before sending. A caller that repeats a post on its own must pass the same
    // key again, since an empty one gets a fresh UUID on each call.
    const QString key = options.idempotencyKey.isEmpty() ? newKey() : options.idempotencyKey;
    ApiCallOptions call = cashierCall(options.device);
    call.reportUnauthorized = options.reportUnauthorized;
    call.idempotencyKey = key;
    const ApiResponse response = co_await _client->post(base, path, std::move(body), call);
    co_return unwrap(response.statusCode, response.body);
}

QCoro::Task<Json> V2Api::put(QString path, Json body, bool device, QString idempotencyKey) {
    const QString base = _base();
    const QString key = idempotencyKey.isEmpty() ? newKey() : idempotencyKey;
    const ApiResponse response = co_await _client->put(base, path, std::move(body), device, key);
    co_return unwrap(response.statusCode, response.body);
}

QCoro::Task<Json> V2Api::del(QString path) {
    const QString base = _base();
    const ApiResponse response = co_await _client->del(base, path, false);
    co_return unwrap(response.statusCode, response.body);
}

QCoro::Task<Json> V2Api::postFile(QString path, QString filePath) {
    const QString base = _base();
    const ApiResponse response = co_await _client->postFile(base, path, filePath);
    co_return unwrap(response.statusCode, response.body);
}

QCoro::Task<QByteArray> V2Api::pdf(QString path, Json query) {
    const QString base = _base();
    const ApiResponse response = co_await _client->getBytes(base, withQuery(path, query));
    const int status = response.statusCode;
    if (status >= 200 && status <= 299) co_return response.bytes;
    // The body of a failed PDF call is not read as an envelope, so the text is one of two fixed
    // ones. A 401 gets the general text, though its kind is still auth.
    throw ApiException(QString::fromUtf8(status == 403 ? kPdfForbidden : kPdfFailed), status,
                       kindOf(status));
}

QCoro::Task<Json> V2Api::publicPost(QString baseUrl, QString path, Json body, bool device) {
    ApiCallOptions call;
    call.withDevice = device;
    call.reportUnauthorized = false;
    const ApiResponse response = co_await _client->post(baseUrl, path, std::move(body), call);
    co_return unwrap(response.statusCode, response.body);
}

Json V2Api::unwrap(std::optional<int> status, const Json &body) {
    return _unwrapEnvelope(status, body, false);
}

// With `whole` the success result is the full envelope, otherwise its "data". Each failure leaves
// by the throw at the end, so callers never get an error envelope back as a value.
Json V2Api::_unwrapEnvelope(std::optional<int> status, const Json &body, bool whole) {
    static const Json kNoEnvelope = Json::object();
    // A body that is no object (null, a list, a bare text) is treated as an empty envelope: it
    // cannot pass isSuccess and ends with the fallback message, whatever the status.
    const Json &envelope = body.is_object() ? body : kNoEnvelope;
    if (isSuccess(status, envelope)) return whole ? envelope : jsonField(envelope, "data");

    // A "code" or "message" of another JSON type than text is read for its text form.
    const std::optional<std::string> code = scalarText(jsonField(envelope, "code"));
    const std::optional<std::string> serverMessage = scalarText(jsonField(envelope, "message"));
    const Json context = asMap(jsonField(envelope, "context"));

    ApiFieldErrors fieldErrors;
    const Json &errors = jsonField(envelope, "errors");
    if (errors.is_object()) {
        // A field may carry a list of messages or a single one; both end up as a list. {"name":
        // ["a", "b"], "qty": "c"} gives two messages for name and one for qty.
        for (const auto &[field, value] : errors.items()) {
            QStringList messages;
            if (value.is_array()) {
                for (const Json &item : value) messages << text(asString(item));
            } else {
                messages << text(asString(value));
            }
            fieldErrors.emplace_back(text(field), messages);
        }
    }

    std::string message;
    // Without a code there is nothing to look up, so the server's own message is used, then the
    // fallback. With a code, the lookup also gets the context and the server's message.
    if (!code) {
        message = serverMessage ? *serverMessage : std::string(kErpFallbackMessage);
    } else {
        message = erpErrorMessage(*code, context, serverMessage);
    }
    throw ApiException(text(message), status, kindOf(status),
                       code ? std::optional<QString>(text(*code)) : std::nullopt,
                       std::move(fieldErrors), envelope);
}

QString V2Api::newKey() {
    unsigned char bytes[16];
    QRandomGenerator *random = QRandomGenerator::system();
    for (unsigned char &byte : bytes) byte = static_cast<unsigned char>(random->bounded(256));
    // Byte 6 keeps its low half and gets 4 as its high half, the UUID version: 0xAB becomes 0x4B.
    // Byte 8 gets the top bits 10, the variant, so its first hex digit is 8, 9, a or b: 0xFF
    // becomes 0xBF.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    const QByteArray hex = QByteArray(reinterpret_cast<const char *>(bytes), 16).toHex();
    return QString::fromLatin1(hex.mid(0, 8) + '-' + hex.mid(8, 4) + '-' + hex.mid(12, 4) + '-' +
                               hex.mid(16, 4) + '-' + hex.mid(20, 12));
}

QString V2Api::withQuery(const QString &path, const Json &query) {
    if (!query.is_object() || query.empty()) return path;
    QStringList entries;
    for (const auto &[key, value] : query.items()) {
        if (value.is_null()) continue;
        const std::string valueText = asString(value);
        if (valueText.empty()) continue;
        entries << queryComponent(key) + QLatin1Char('=') + queryComponent(valueText);
    }
    // When every entry was skipped the path stays as it was, with no bare "?" at its end.
    // Otherwise "/items?x=1" with {"q": "a b", "page": null} gives "/items?x=1&q=a+b".
    if (entries.isEmpty()) return path;
    return path + (path.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) +
           entries.join(QLatin1Char('&'));
}

}  // namespace kelu

/*
 * Turns one REST call of the settings into an RstApiResult that holds status, data and failure
 * together. The four verb methods pass their arguments to one shared coroutine, which asks for the
 * base URL anew at each call, sends the request, takes "data" out of the reply and grades the
 * status. Exceptions thrown while sending or reading the reply end there as result values, so
 * callers branch on ok() instead of catching.
 */
#include "features/rst_settings/rst_settings_api.h"

#include "base/json/json_utils.h"

#include "data/network/api_client.h"
#include "data/network/api_exception.h"
#include "restaurant/domain/rst_json_readers.h"

#include <QUuid>

namespace kelu {

using Json = nlohmann::ordered_json;

namespace {

using J = RstJsonReaders;

}  // namespace

Json RstApiResult::map() const { return data ? J::map(*data) : Json::object(); }

Json RstApiResult::list() const { return data ? J::mapList(*data) : Json::array(); }

RstSettingsApi::RstSettingsApi(std::shared_ptr<ApiClient> client, std::function<std::optional<QString>()> baseUrl)
    : _client(std::move(client)), _baseUrl(std::move(baseUrl)) {}

std::optional<QString> RstSettingsApi::base() const {
    // An empty std::function throws when called, so it is tested first. A blank URL counts as
    // none; any other is returned untrimmed.
    std::optional<QString> base = _baseUrl ? _baseUrl() : std::nullopt;
    if (base && base->trimmed().isEmpty()) return std::nullopt;
    return base;
}

QString RstSettingsApi::newKey() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

RstApiOutcome RstSettingsApi::replyFailure(const Json &body, int status) {
    // ordered_json keeps the server's order of fields, so {"errors": {"name": ["Taken", "Too
    // long"]}, "message": "Invalid"} gives "Taken". Only that first entry is tried: when it has no
    // text, "message" is next, not the second error.
    const Json errors = J::map(jsonField(body, "errors"));
    if (!errors.empty()) {
        Json first = errors.begin().value();
        if (first.is_array() && !first.empty()) first = Json(first.front());
        const std::string text = J::string(first);
        if (!text.empty()) return RstApiOutcome::answered(RstApiFailure::refused, text);
    }
    const std::string message = J::string(jsonField(body, "message"));
    if (!message.empty()) return RstApiOutcome::answered(RstApiFailure::refused, message);
    return RstApiOutcome::failure(RstApiFailure::refused, std::to_string(status));
}

QCoro::Task<RstApiResult> RstSettingsApi::get(QString path) const {
    // Path, body and key are parameters by value, so the coroutine's frame owns them while it
    // waits; the RstSettingsApi itself is only pointed to.
    QCoro::Task<RstApiResult> run = _run(Verb::get, std::move(path), std::nullopt, QString());
    co_return co_await std::move(run);
}

QCoro::Task<RstApiResult> RstSettingsApi::post(QString path, std::optional<Json> body, QString idempotencyKey) const {
    QCoro::Task<RstApiResult> run = _run(Verb::post, std::move(path), std::move(body), std::move(idempotencyKey));
    co_return co_await std::move(run);
}

QCoro::Task<RstApiResult> RstSettingsApi::put(QString path, Json body) const {
    QCoro::Task<RstApiResult> run = _run(Verb::put, std::move(path), std::move(body), QString());
    co_return co_await std::move(run);
}

QCoro::Task<RstApiResult> RstSettingsApi::del(QString path) const {
    QCoro::Task<RstApiResult> run = _run(Verb::del, std::move(path), std::nullopt, QString());
    co_return co_await std::move(run);
}

QCoro::Task<RstApiResult> RstSettingsApi::_run(Verb verb, QString path, std::optional<Json> body, QString key) const {
    RstApiResult result;
    const RstApiOutcome offline = RstApiOutcome::failure(RstApiFailure::offline);
    const std::optional<QString> base = this->base();
    if (!base || !_client) {
        result.failure = offline;
        co_return result;
    }
    try {
        ApiCallOptions options;
        options.withDevice = true;
        options.withCashier = true;
        options.idempotencyKey = key;
        ApiResponse reply;
        if (verb == Verb::get) {
            QCoro::Task<ApiResponse> asking = _client->get(*base, path, options);
            reply = co_await std::move(asking);
        } else if (verb == Verb::post) {
            QCoro::Task<ApiResponse> asking = _client->post(*base, path, body, options);
            reply = co_await std::move(asking);
        } else if (verb == Verb::put) {
            QCoro::Task<ApiResponse> asking = _client->put(*base, path, body.value_or(Json::object()), true, key);
            reply = co_await std::move(asking);
        } else {
            QCoro::Task<ApiResponse> asking = _client->del(*base, path, true);
            reply = co_await std::move(asking);
        }
        // The status has to be stored before ok() is asked below, since ok() reads it.
        result.status = reply.statusCode;
        const Json envelope = J::map(reply.body);
        const auto data = envelope.find("data");
        // A reply without "data" stores a null value, so `data` is engaged after every reply and
        // empty only when the call failed in the client.
        result.data = data != envelope.end() ? *data : Json();
        result.failure = result.ok() ? RstApiOutcome::success() : replyFailure(envelope, result.status);
    } catch (const ApiException &e) {
        // The status is kept even when the failure becomes offline: a 503 without words gives
        // status 503 with the code offline.
        result.status = e.statusCode().value_or(0);
        result.data.reset();
        const std::optional<QString> words = e.words();
        result.failure = result.status != 0 && words && !words->isEmpty()
                             ? RstApiOutcome::answered(RstApiFailure::refused, words->toStdString())
                             : offline;
    } catch (...) {
        // The status may already be set when reading the reply throws, so it is cleared: a 200
        // left here would make ok() true beside a failure.
        result.status = 0;
        result.data.reset();
        result.failure = offline;
    }
    co_return result;
}

}  // namespace kelu

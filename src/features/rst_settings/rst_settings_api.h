// RstSettingsApi: the restaurant settings' calls to the tenant's REST API, each giving an
// RstApiResult and never throwing. GET and POST carry the device header and the cashier's token,
// PUT and DELETE the device header (the client always adds the cashier's token to those). A POST
// that creates something carries the user action's idempotency key, the same for every retry.
//
// A result is successful for a status of 200 to 299; any other result tells its failure as a code
// with the server's words where the reply carried them, and the screen words it (settingsFailureText).
// Without a base URL nothing is sent and the result is status 0, offline; a failure of the client
// (no connection, a time-out, a certificate, a status of 500 or more) is offline too unless it
// has a status and words, which it then gives as refused. A refused reply's words are the first
// message of its "errors" map (the first element when that is a list), else its "message"; a
// reply with neither is refused with its status as the argument.
#pragma once

#include "base/outcome/outcome.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace kelu {

class ApiClient;

// How a settings call failed, before any words.
enum class RstApiFailure {
    ok,
    offline,  // nothing was sent, or no reply came
    refused,  // a reply outside 200 to 299: its words, else its status as the argument
    unclear,  // what became of it is not known (a result no call filled)
};

using RstApiOutcome = CodedOutcome<RstApiFailure>;

struct RstApiResult {
    using Json = nlohmann::ordered_json;

    int status = 0;  // 0: no reply, or nothing was sent
    std::optional<Json> data;  // the reply's "data" as it came
    RstApiOutcome failure{RstApiFailure::unclear};  // ok exactly when the status is 200 to 299

    bool ok() const { return status >= 200 && status <= 299; }
    // "data" as a map (empty when it is none), and the maps of "data" as a list.
    Json map() const;
    Json list() const;
};

class RstSettingsApi {
public:
    using Json = nlohmann::ordered_json;

    RstSettingsApi(std::shared_ptr<ApiClient> client, std::function<std::optional<QString>()> baseUrl);

    std::optional<QString> base() const;

    QCoro::Task<RstApiResult> get(QString path) const;
    QCoro::Task<RstApiResult> post(QString path, std::optional<Json> body = std::nullopt, QString idempotencyKey = {}) const;
    QCoro::Task<RstApiResult> put(QString path, Json body) const;
    QCoro::Task<RstApiResult> del(QString path) const;

    // The failure of a refused reply's body.
    static RstApiOutcome replyFailure(const Json &body, int status);
    // A new idempotency key for one user action.
    static QString newKey();

private:
    enum class Verb { get, post, put, del };
    QCoro::Task<RstApiResult> _run(Verb verb, QString path, std::optional<Json> body, QString key) const;

    std::shared_ptr<ApiClient> _client;
    std::function<std::optional<QString>()> _baseUrl;
};

}  // namespace kelu

// RstSettingsApi: the restaurant settings' calls to the tenant's REST API, each giving an
// RstApiResult and never throwing. GET and POST carry the device header and the cashier's token,
// PUT and DELETE the device header (the client always adds the cashier's token to those). A POST
// that creates something carries the user action's idempotency key, the same for every retry.
//
// A result is successful for a status of 200 to 299. Without a base URL nothing is sent and the
// result is status 0 with the "offline" text; a failure of the client (no connection, a time-out,
// a certificate, a status of 500 or more) gives its status and message, or "offline" when it has
// no status or no message. A refused reply's error is the first message of its "errors" map (the
// first element when that is a list), else its "message", else "err_generic" with "(HTTP n)".
#pragma once

#include "features/rst_settings/rst_settings_strings.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace kelu {

class ApiClient;

struct RstApiResult {
    using Json = nlohmann::ordered_json;

    int status = 0;  // 0: no reply, or nothing was sent
    std::optional<Json> data;  // the reply's "data" as it came
    std::optional<QString> error;  // set whenever the status is outside 200 to 299

    bool ok() const { return status >= 200 && status <= 299; }
    // "data" as a map (empty when it is none), and the maps of "data" as a list.
    Json map() const;
    Json list() const;
};

class RstSettingsApi {
public:
    using Json = nlohmann::ordered_json;

    RstSettingsApi(std::shared_ptr<ApiClient> client, std::function<std::optional<QString>()> baseUrl,
                   const RstSettingsStrings &strings);

    std::optional<QString> base() const;

    QCoro::Task<RstApiResult> get(QString path) const;
    QCoro::Task<RstApiResult> post(QString path, std::optional<Json> body = std::nullopt, QString idempotencyKey = {}) const;
    QCoro::Task<RstApiResult> put(QString path, Json body) const;
    QCoro::Task<RstApiResult> del(QString path) const;

    // The error text of a refused reply's body.
    static QString replyError(const Json &body, int status, const RstSettingsStrings &strings);
    // A new idempotency key for one user action.
    static QString newKey();

private:
    enum class Verb { get, post, put, del };
    QCoro::Task<RstApiResult> _run(Verb verb, QString path, std::optional<Json> body, QString key) const;

    std::shared_ptr<ApiClient> _client;
    std::function<std::optional<QString>()> _baseUrl;
    const RstSettingsStrings *_strings;
};

}  // namespace kelu

/*
 * Runs the sign-up and password-reset requests as coroutines over one HTTP client and one origin.
 * Each method builds a path from encoded parts, awaits the reply and takes a typed value or text
 * out of it; most replies pass through V2Api::unwrap first. The UUID that start returns is what
 * verify, resend and status need, and the caller has to keep it, since nothing is stored here
 * between calls.
 */
#include "data/services/signup_service.h"

#include "data/network/api_client.h"
#include "core/services/api_config.h"
#include "data/network/api_exception.h"
#include "data/v2/v2_api.h"

#include <QUrl>

namespace kelu {

namespace {

// Percent-encoding leaves only ASCII, so the Latin-1 conversion loses nothing. A text such as
// "a&b" becomes "a%26b" and cannot start another query parameter.
QString encoded(const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

}  // namespace

SignupService::SignupService(std::shared_ptr<ApiClient> client, LanguageCode languageCode,
                             QString platform, QString webOrigin)
    : _client(std::move(client)),
      _languageCode(std::move(languageCode)),
      _platform(std::move(platform)),
      _origin(webOrigin.isEmpty() ? ApiConfig::webOrigin() : std::move(webOrigin)) {}

// Begins with "?", so it must directly follow the path, and further parameters are joined with "&"
// as options does. Without a language callback the parameter is still sent, with an empty value.
QString SignupService::_locale() const {
    const QString code = _languageCode ? _languageCode() : QString();
    return QStringLiteral("?locale=") + encoded(code);
}

QString SignupService::_signupPath(const QString &uuid, const QString &tail) {
    // The UUID comes from the server: encoded, it can only ever be one segment of the path.
    return QStringLiteral("/app-signup/") + encoded(uuid) + tail;
}

QCoro::Task<rest::SignupOptions> SignupService::options() {
    const QString path = QStringLiteral("/app-signup/options") + _locale() +
                         QStringLiteral("&platform=") + encoded(_platform);
    const ApiResponse response = co_await _client->get(_origin, path);
    const Json data = V2Api::unwrap(response.statusCode, response.body);
    if (!data.is_object()) throw ApiException(RequestFailure::unexpected);
    co_return rest::SignupOptions::fromJson(data);
}

QCoro::Task<QString> SignupService::start(Json form) {
    const QString path = QStringLiteral("/app-signup") + _locale();
    const ApiResponse response = co_await _client->post(_origin, path, std::move(form));
    const Json data = V2Api::unwrap(response.statusCode, response.body);
    co_return QString::fromStdString(asString(jsonField(data, "uuid")));
}

QCoro::Task<void> SignupService::verify(QString uuid, QString code) {
    Json body = Json::object();
    body["code"] = code.toStdString();
    const QString path = _signupPath(uuid, QStringLiteral("/verify")) + _locale();
    const ApiResponse response = co_await _client->post(_origin, path, std::move(body));
    // The returned data is dropped: the call stands here only for its check of the status and
    // body.
    V2Api::unwrap(response.statusCode, response.body);
}

QCoro::Task<void> SignupService::resend(QString uuid) {
    const QString path = _signupPath(uuid, QStringLiteral("/resend")) + _locale();
    const ApiResponse response = co_await _client->post(_origin, path);
    V2Api::unwrap(response.statusCode, response.body);
}

QCoro::Task<rest::SignupStatus> SignupService::status(QString uuid) {
    const ApiResponse response =
        co_await _client->get(_origin, _signupPath(uuid, QStringLiteral("/status")));
    const Json data = V2Api::unwrap(response.statusCode, response.body);
    co_return rest::SignupStatus::fromJson(data);
}

QCoro::Task<bool> SignupService::subdomainAvailable(QString subdomain) {
    const QString path = QStringLiteral("/signup/check-subdomain?subdomain=") + encoded(subdomain);
    const ApiResponse response = co_await _client->get(_origin, path);
    // Read from the raw body, without unwrap. A missing or non-boolean "available" counts as not
    // free, so an unclear answer never offers the name.
    const Json &available = jsonField(response.body, "available");
    co_return response.body.is_object() && available.is_boolean() && available.get<bool>();
}

QCoro::Task<QString> SignupService::forgotPassword(QString email) {
    Json body = Json::object();
    body["email"] = email.toStdString();
    const QString path = QStringLiteral("/app-auth/forgot") + _locale();
    const ApiResponse response = co_await _client->post(_origin, path, std::move(body));
    V2Api::unwrap(response.statusCode, response.body);
    // The text is taken from the whole body, not from the data unwrap returns, so the unwrap above
    // serves only as the check. A null message gives an empty string.
    const Json &message = jsonField(response.body, "message");
    co_return message.is_null() ? QString() : QString::fromStdString(asString(message));
}

}  // namespace kelu

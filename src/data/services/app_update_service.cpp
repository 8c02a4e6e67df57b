/*
 * Sends the program's version, build and language to the web origin and turns the answer into an
 * update offer or none. Failures surface as exceptions, so "no update" and "could not ask" stay
 * apart for the caller.
 */
#include "data/services/app_update_service.h"

#include "data/network/api_client.h"
#include "core/services/api_config.h"
#include "data/network/api_exception.h"
#include "data/v2/v2_api.h"

#include <QCoreApplication>
#include <QUrl>

namespace kelu {

namespace {

// Percent-encodes a query value, so that "&" or "+" inside it is not read as query syntax: "a+b"
// becomes "a%2Bb".
QString encoded(const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

}  // namespace

AppVersion AppVersion::current() {
    const QString full = QCoreApplication::applicationVersion();
    const qsizetype plus = full.indexOf(QLatin1Char('+'));
    if (plus < 0) return {full, QStringLiteral("0")};
    // The split is at the first "+", so "1.0+2+3" gives version "1.0" and build "2+3".
    return {full.left(plus), full.mid(plus + 1)};
}

AppUpdateService::AppUpdateService(std::shared_ptr<ApiClient> client, LanguageCode languageCode,
                                   AppVersion version, QString webOrigin)
    : _client(std::move(client)),
      _languageCode(std::move(languageCode)),
      _version(std::move(version)),
      _origin(webOrigin.isEmpty() ? ApiConfig::webOrigin() : std::move(webOrigin)) {}

QCoro::Task<std::optional<rest::AppUpdateInfo>> AppUpdateService::check() {
    // Asked at each check, so a language changed since construction is used.
    const QString locale = _languageCode ? _languageCode() : QString();
    const QString path = QStringLiteral("/app-releases/check?platform=windows&version=") +
                         encoded(_version.version) + QStringLiteral("&build=") +
                         encoded(_version.build) + QStringLiteral("&locale=") + encoded(locale);
    const ApiResponse response = co_await _client->get(_origin, path);
    const Json data = V2Api::unwrap(response.statusCode, response.body);
    if (!data.is_object()) throw ApiException(RequestFailure::unexpected);
    const Json &available = jsonField(data, "update_available");
    // A missing flag, or one that is not a boolean such as the text "true", counts as no update.
    if (!available.is_boolean() || !available.get<bool>()) co_return std::nullopt;
    co_return rest::AppUpdateInfo::fromJson(data);
}

}  // namespace kelu

/*
 * Sends the desk's cloud requests and words their refusals. Both calls go through the ApiClient
 * with the same token options and hand back whatever reply came, so a status the screen cannot
 * take is the caller's to check. The caller turns such a reply into text with rstCloudRefusalText.
 * The client is taken by reference and must outlive the awaited task.
 */
#include "features/rst_desk/rst_desk_cloud.h"

#include "data/network/api_client.h"

#include <QRegularExpression>

namespace kelu {

namespace {

ApiCallOptions rstCloudTokens() {
    ApiCallOptions options;
    options.withDevice = true;
    options.withCashier = true;
    return options;
}

}  // namespace

// A 409 whose message is "Closed" gives "Closed (409)"; a 502 with no object body gives "HTTP 502
// (502)".
QString rstCloudRefusalText(const ApiResponse &reply) {
    QString message;
    if (reply.body.is_object()) {
        const auto found = reply.body.find("message");
        if (found != reply.body.end() && found->is_string()) message = QString::fromStdString(found->get<std::string>());
    }
    const QString status = QString::number(reply.statusCode);
    if (message.isEmpty()) message = QStringLiteral("HTTP ") + status;
    return message + QStringLiteral(" (") + status + QLatin1Char(')');
}

QCoro::Task<ApiResponse> rstCloudGet(ApiClient &api, QString base, QString path) {
    QCoro::Task<ApiResponse> asking = api.get(std::move(base), std::move(path), rstCloudTokens());
    ApiResponse reply = co_await std::move(asking);
    co_return reply;
}

QCoro::Task<ApiResponse> rstCloudPost(ApiClient &api, QString base, QString path) {
    QCoro::Task<ApiResponse> asking = api.post(std::move(base), std::move(path), std::nullopt, rstCloudTokens());
    ApiResponse reply = co_await std::move(asking);
    co_return reply;
}

bool rstIsUuid(const QString &text) {
    // Static, so the pattern is built once; a UUID in braces does not match.
    static const QRegularExpression shape(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    return shape.match(text).hasMatch();
}

}  // namespace kelu

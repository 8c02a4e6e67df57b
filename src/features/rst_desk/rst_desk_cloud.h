// The cloud calls of the desk's online screens (the reports and the live monitor): a GET or a
// POST to the tenant's API with the device's and the cashier's tokens and no idempotency key,
// and the text of a refused reply: the reply's "message" (else "HTTP " and the status), then the
// status in parentheses.
#pragma once

#include "data/network/api_response.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <stdexcept>

namespace kelu {

class ApiClient;

// A reply that came with a status the screen does not take; what() is its text.
class RstCloudRefusal : public std::runtime_error {
public:
    explicit RstCloudRefusal(const QString &text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

QString rstCloudRefusalText(const ApiResponse &reply);

QCoro::Task<ApiResponse> rstCloudGet(ApiClient &api, QString base, QString path);
QCoro::Task<ApiResponse> rstCloudPost(ApiClient &api, QString base, QString path);

// Whether the text is a UUID in its usual form (8-4-4-4-12 hex digits): the only ids the cloud
// screens put into a request path.
bool rstIsUuid(const QString &text);

}  // namespace kelu

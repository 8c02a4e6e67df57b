#include "data/network/api_exception.h"

namespace kelu {

ApiException::ApiException(QString message, std::optional<int> statusCode,
                           std::optional<ApiErrorKind> kind, std::optional<QString> code,
                           ApiFieldErrors fieldErrors, std::optional<Json> body)
    : _message(std::move(message)),
      _statusCode(statusCode),
      _kind(kind),
      _code(std::move(code)),
      _fieldErrors(std::move(fieldErrors)),
      _body(std::move(body)) {
    _what = toString().toStdString();
}

std::optional<QString> ApiException::fieldError(const QString &field) const {
    for (const auto &[name, messages] : _fieldErrors) {
        if (name == field) {
            if (messages.isEmpty()) return std::nullopt;
            return messages.first();
        }
    }
    return std::nullopt;
}

bool ApiException::isSessionConflict() const {
    return _code == QStringLiteral("OTHER_SESSION_ACTIVE") ||
           _code == QStringLiteral("ERR_OTHER_SESSION");
}

QString ApiException::toString() const {
    const QString status = _statusCode ? QString::number(*_statusCode) : QStringLiteral("null");
    return QStringLiteral("ApiException(") + status + QStringLiteral(", ") + _message +
           QLatin1Char(')');
}

}  // namespace kelu

/*
 * Builds the error of a failed call and words it. Both constructors store a RequestOutcome, either
 * with words or with a code alone, and then fix the what() text; message() takes the stored words
 * or falls back to ConnectionTexts, and toString() joins that to the status.
 */
#include "data/network/api_exception.h"

#include "core/l10n/connection_texts.h"

namespace kelu {

ApiException::ApiException(QString message, std::optional<int> statusCode,
                           std::optional<ApiErrorKind> kind, std::optional<QString> code,
                           ApiFieldErrors fieldErrors, std::optional<Json> body)
    : _failure(RequestOutcome::answered(RequestFailure::answered, message.toStdString())),
      _statusCode(statusCode),
      _kind(kind),
      _code(std::move(code)),
      _fieldErrors(std::move(fieldErrors)),
      _body(std::move(body)) {
    // Comes last because toString() reads _failure and _statusCode; what() keeps this text even if
    // the language changes later.
    _what = toString().toStdString();
}

ApiException::ApiException(RequestFailure failure, std::optional<ApiErrorKind> kind)
    : _failure(RequestOutcome::failure(failure)), _kind(kind) {
    _what = toString().toStdString();
}

std::optional<QString> ApiException::words() const {
    if (!_failure.message) return std::nullopt;
    return QString::fromStdString(*_failure.message);
}

QString ApiException::message() const {
    if (std::optional<QString> told = words()) return *told;
    return ConnectionTexts::of(_failure.code);
}

// The first entry with the name decides: if its list is empty, a later duplicate is not looked at.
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
    // An absent code equals neither text, so the answer is then false.
    return _code == QStringLiteral("OTHER_SESSION_ACTIVE") ||
           _code == QStringLiteral("ERR_OTHER_SESSION");
}

QString ApiException::toString() const {
    const QString status = _statusCode ? QString::number(*_statusCode) : QStringLiteral("null");
    return QStringLiteral("ApiException(") + status + QStringLiteral(", ") + message() +
           QLatin1Char(')');
}

}  // namespace kelu

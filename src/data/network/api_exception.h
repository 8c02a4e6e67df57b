// ApiException: the one error of every REST call, from the transport (ApiClient) or from the
// reply envelope (V2Api).
#pragma once

#include "base/json/json_utils.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelu {

enum class ApiErrorKind {
    auth,     // HTTP 401 and 403
    network,  // transport failures: no connection, time-outs, refused certificates
    server,   // HTTP 500 and above
    unknown,  // everything else, a missing status included
};

// The field errors of a validation reply, per field name in the order the server gave them.
using ApiFieldErrors = std::vector<std::pair<QString, QStringList>>;

class ApiException : public std::exception {
public:
    explicit ApiException(QString message, std::optional<int> statusCode = std::nullopt,
                          std::optional<ApiErrorKind> kind = std::nullopt,
                          std::optional<QString> code = std::nullopt,
                          ApiFieldErrors fieldErrors = {}, std::optional<Json> body = std::nullopt);

    const QString &message() const { return _message; }
    std::optional<int> statusCode() const { return _statusCode; }
    std::optional<ApiErrorKind> kind() const { return _kind; }
    const std::optional<QString> &code() const { return _code; }
    const ApiFieldErrors &fieldErrors() const { return _fieldErrors; }
    // The whole reply envelope, as an object.
    const std::optional<Json> &body() const { return _body; }

    // The first message of the field, or none when it has none.
    std::optional<QString> fieldError(const QString &field) const;
    // True for the codes "OTHER_SESSION_ACTIVE" and "ERR_OTHER_SESSION".
    bool isSessionConflict() const;
    // "ApiException(<status or null>, <message>)"
    QString toString() const;
    const char *what() const noexcept override { return _what.c_str(); }

private:
    QString _message;
    std::optional<int> _statusCode;
    std::optional<ApiErrorKind> _kind;
    std::optional<QString> _code;
    ApiFieldErrors _fieldErrors;
    std::optional<Json> _body;
    std::string _what;
};

}  // namespace kelu

// ApiException: the one error of every REST call, from the transport (ApiClient) or from the
// reply envelope (V2Api). It tells its failure in the one shape of failures (`failure()`: a code
// and, where the failure was told in words, the words: the server's own, or a service's speaking
// for it), beside the status, the kind, the server's code, the field errors and the envelope.
// The transport gives no words, only the code, and so does a service whose failure is one of
// those codes; a screen words any failure with failureText (presentation/kit/failure_text.h).
#pragma once

#include "base/json/json_utils.h"
#include "base/outcome/request_failure.h"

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
    // A failure told in words.
    explicit ApiException(QString message, std::optional<int> statusCode = std::nullopt,
                          std::optional<ApiErrorKind> kind = std::nullopt,
                          std::optional<QString> code = std::nullopt,
                          ApiFieldErrors fieldErrors = {}, std::optional<Json> body = std::nullopt);
    // A failure without words (never `ok` nor `answered`), without a status.
    explicit ApiException(RequestFailure failure, std::optional<ApiErrorKind> kind = std::nullopt);

    // The code, and the words as the message when it was told in words.
    const RequestOutcome &failure() const { return _failure; }
    // The words it was told in; none for a failure without words.
    std::optional<QString> words() const;
    // The failure in words for the log and for the records kept of it (an outbox row's error, a
    // sync's outcome): the words, else ConnectionTexts::of the code in the current language.
    QString message() const;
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
    RequestOutcome _failure;
    std::optional<int> _statusCode;
    std::optional<ApiErrorKind> _kind;
    std::optional<QString> _code;
    ApiFieldErrors _fieldErrors;
    std::optional<Json> _body;
    std::string _what;
};

}  // namespace kelu

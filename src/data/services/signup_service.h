// SignupService: the calls to the vendor's own web service made before the device belongs to
// an account — the sign-up options, the sign-up with its e-mail code and the wait while the
// account is made, whether an account ID is still free, and the password reset mail. No call
// carries a token or an idempotency key.
#pragma once

#include "base/json/json_utils.h"
#include "data/models/signup/signup_options.h"
#include "data/models/signup/signup_status.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace kelu {

class ApiClient;

class SignupService {
public:
    // The current interface language code ("ar", "en").
    using LanguageCode = std::function<QString()>;

    // webOrigin empty: the configured vendor origin (ApiConfig::webOrigin).
    SignupService(std::shared_ptr<ApiClient> client, LanguageCode languageCode, QString platform,
                  QString webOrigin = {});

    // Fails (ApiException) when the reply's data is no object.
    QCoro::Task<rest::SignupOptions> options();
    // Sends the sign-up form unchanged; answers the sign-up's UUID.
    QCoro::Task<QString> start(Json form);
    QCoro::Task<void> verify(QString uuid, QString code);
    QCoro::Task<void> resend(QString uuid);
    QCoro::Task<rest::SignupStatus> status(QString uuid);
    // True only when the server answers an object whose "available" is true; a refusal answers
    // false, a transport failure or a status of 500 or more fails.
    QCoro::Task<bool> subdomainAvailable(QString subdomain);
    // The server's message (empty when it sends none).
    QCoro::Task<QString> forgotPassword(QString email);

private:
    QString _locale() const;
    // "/app-signup/" + the UUID as one path segment + tail.
    static QString _signupPath(const QString &uuid, const QString &tail);

    std::shared_ptr<ApiClient> _client;
    LanguageCode _languageCode;
    QString _platform;
    QString _origin;
};

}  // namespace kelu

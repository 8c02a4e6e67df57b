// AccountSetupController: the rules of the account setup screen without its widgets. The typed
// account ID (only a–z, 0–9 and "-" get in), the check of the account at submit (the health
// check of AuthService::setupAccount) and the way to a new account through the vendor's sign-up
// options: the in-app wizard, the browser, or the note where to go. Busy flags make the screen's
// fields and actions inactive; an answer that comes after the controller has gone touches
// nothing.
#pragma once

#include "data/services/signup_service.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace kelu {

class ApiClient;
class AuthService;
class TaskLauncher;

struct AccountSetupActions {
    // Run once the account is stored (the session moves on to sign-in).
    std::function<void()> accountConfigured;
    // Turns this computer into a LAN terminal; not awaited.
    std::function<QCoro::Task<void>()> lanTerminal;
    // Opens a web address in the browser; false when it could not.
    std::function<bool(const QUrl &)> openUrl;
    // Shows the sign-up wizard over the screen and completes when it has closed.
    std::function<QCoro::Task<void>(std::shared_ptr<SignupService>)> openWizard;
    // The interface language code at the moment of each request.
    SignupService::LanguageCode languageCode;
    // The vendor's root web origin; empty: the configured one.
    QString webOrigin;
};

class AccountSetupController : public QObject {
    Q_OBJECT
public:
    AccountSetupController(AuthService &auth, std::shared_ptr<ApiClient> client, AccountSetupActions actions,
                           QObject *parent = nullptr);

    const QString &accountId() const { return _accountId; }
    bool busy() const { return _busy; }
    bool signupBusy() const { return _signupBusy; }
    // The failure of the last check, shown under the field.
    const std::optional<QString> &error() const { return _error; }
    // The validation message of the last submit; stays until the next submit.
    const std::optional<QString> &fieldError() const { return _fieldError; }
    const std::optional<QString> &info() const { return _info; }
    bool actionsEnabled() const { return !_busy && !_signupBusy; }

    // The typed text with the characters the field refuses dropped; returns what the field holds.
    QString setAccountId(const QString &typed);
    void submit();
    void createAccount();
    void pairLanTerminal();

signals:
    void changed();

private:
    QCoro::Task<void> _check(QString id);
    QCoro::Task<void> _signUp();

    AuthService &_auth;
    std::shared_ptr<ApiClient> _client;
    AccountSetupActions _actions;
    TaskLauncher *_launcher;
    QString _accountId;
    bool _busy = false;
    bool _signupBusy = false;
    std::optional<QString> _error;
    std::optional<QString> _fieldError;
    std::optional<QString> _info;
};

}  // namespace kelu

// LoginController: the rules of the sign-in screen without its widgets: the remembered user and
// the expired notice on opening, the form's checks, the sign-in through the session controller,
// and the conflict with a session elsewhere, which asks the user and, on yes, signs in again with
// force. A refusal of the server shows its message; anything else the generic text. An answer
// that comes after the controller has gone touches nothing.
#pragma once

#include "data/network/api_exception.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace kelu {

class SessionController;
class TaskLauncher;

struct LoginActions {
    // Asks whether to end the other sessions; false for no or a dismissed question.
    std::function<QCoro::Task<bool>(ApiException)> confirmForce;
    // Enrols this computer as a LAN terminal, then, while the screen is still shown, turns the
    // device mode on.
    std::function<QCoro::Task<void>()> pairDevice;
    std::function<void()> deviceModeOn;
    // Runs once the sign-in went through, before the router leaves the screen.
    std::function<void()> signedIn;
};

class LoginController : public QObject {
    Q_OBJECT
public:
    // rememberedUsername: the stored user name, if any; expired: the last sign-out was forced.
    LoginController(SessionController &session, std::optional<QString> rememberedUsername, bool expired,
                    LoginActions actions, QObject *parent = nullptr);

    const QString &username() const { return _username; }
    const QString &password() const { return _password; }
    bool remember() const { return _remember; }
    bool passwordHidden() const { return _passwordHidden; }
    bool busy() const { return _busy; }
    const std::optional<QString> &error() const { return _error; }
    const std::optional<QString> &usernameError() const { return _usernameError; }
    const std::optional<QString> &passwordError() const { return _passwordError; }

    void setUsername(const QString &text) { _username = text; }
    void setPassword(const QString &text) { _password = text; }
    void toggleRemember();
    void togglePasswordHidden();
    void submit();
    void changeAccount();
    void pairDevice();

signals:
    void changed();

private:
    QCoro::Task<void> _submit(bool force);

    SessionController &_session;
    LoginActions _actions;
    TaskLauncher *_launcher;
    QString _username;
    QString _password;
    bool _remember = false;
    bool _passwordHidden = true;
    bool _busy = false;
    std::optional<QString> _error;
    std::optional<QString> _usernameError;
    std::optional<QString> _passwordError;
};

}  // namespace kelu

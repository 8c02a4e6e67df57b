// LoginPage: the sign-in form of a device with an account ("/login"). It signs in through the
// session controller and never navigates: the router follows the session. It also changes the
// account, opens the forgot-password dialog and pairs this computer as a LAN terminal.
#pragma once

#include "features/sign_in/auth_page.h"
#include "features/sign_in/login_controller.h"

#include <memory>
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kelu {

class ApiClient;
class InlineMessage;
class PrimaryButton;

struct LoginScreenSetup {
    SessionController *session = nullptr;
    LocaleController *locale = nullptr;
    ThemeController *theme = nullptr;
    std::shared_ptr<ApiClient> client;
    std::optional<QString> rememberedUsername;
    // Enrols the computer as a LAN terminal; then the device mode goes on.
    std::function<QCoro::Task<void>()> pairDevice;
    std::function<void()> deviceModeOn;
    // True once when the sign-in details cannot be kept on this computer (told after signing in).
    std::function<bool()> takeSecretsNotice;
    QString webOrigin;
};

class LoginPage : public AuthPage {
    Q_OBJECT
public:
    explicit LoginPage(LoginScreenSetup setup, QWidget *parent = nullptr);

    LoginController &controller() const { return *_controller; }
    QLineEdit *usernameField() const { return _username; }
    QLineEdit *passwordField() const { return _password; }
    QPushButton *eyeButton() const { return _eye; }
    QCheckBox *rememberBox() const { return _remember; }
    PrimaryButton *signInButton() const { return _signIn; }
    QPushButton *changeAccountButton() const { return _change; }
    QPushButton *forgotButton() const { return _forgot; }
    QPushButton *lanButton() const { return _lan; }
    InlineMessage *errorBox() const { return _errorBox; }
    QLabel *usernameError() const { return _usernameError; }
    QLabel *passwordError() const { return _passwordError; }
    QLabel *accountLine() const { return _account; }

protected:
    QWidget *buildForm() override;
    QWidget *firstField() const override;
    void sync() override;

private:
    void _openForgot();

    LoginScreenSetup _setup;
    LoginController *_controller;
    QLabel *_account = nullptr;
    QPushButton *_change = nullptr;
    QLineEdit *_username = nullptr;
    QLabel *_usernameError = nullptr;
    QLineEdit *_password = nullptr;
    QPushButton *_eye = nullptr;
    QLabel *_passwordError = nullptr;
    QCheckBox *_remember = nullptr;
    QVBoxLayout *_errorSlot = nullptr;
    InlineMessage *_errorBox = nullptr;
    PrimaryButton *_signIn = nullptr;
    QPushButton *_forgot = nullptr;
    QPushButton *_lan = nullptr;
};

}  // namespace kelu

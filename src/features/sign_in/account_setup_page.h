// AccountSetupPage: the first screen of a device without an account ("/setup"). The account ID
// is typed once and checked against the account's server; success is reported through the
// account-configured callback (the router follows the session). It also leads to a new account
// (the in-app wizard, over this screen, or the browser) and to the LAN-terminal pairing.
#pragma once

#include "features/sign_in/account_setup_controller.h"
#include "features/sign_in/auth_page.h"
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kelu {

class InlineMessage;
class PrimaryButton;

struct AccountSetupScreenSetup {
    AuthService *auth = nullptr;
    std::shared_ptr<ApiClient> client;
    LocaleController *locale = nullptr;
    ThemeController *theme = nullptr;
    std::function<void()> accountConfigured;
    std::function<QCoro::Task<void>()> lanTerminal;
    // Default: the system's browser launcher.
    std::function<bool(const QUrl &)> openUrl;
    QString webOrigin;
};

class AccountSetupPage : public AuthPage {
    Q_OBJECT
public:
    explicit AccountSetupPage(AccountSetupScreenSetup setup, QWidget *parent = nullptr);

    AccountSetupController &controller() const { return *_controller; }
    QLineEdit *accountField() const { return _field; }
    PrimaryButton *startButton() const { return _start; }
    QPushButton *createButton() const { return _create; }
    QPushButton *lanButton() const { return _lan; }
    InlineMessage *errorBox() const { return _errorBox; }
    QLabel *fieldErrorLabel() const { return _fieldError; }
    QLabel *infoLabel() const { return _info; }

protected:
    QWidget *buildForm() override;
    QWidget *firstField() const override;
    void sync() override;

private:
    QCoro::Task<void> _openWizard(std::shared_ptr<SignupService> service);

    AccountSetupScreenSetup _setup;
    AccountSetupController *_controller;
    QLineEdit *_field = nullptr;
    QLabel *_fieldError = nullptr;
    QVBoxLayout *_errorSlot = nullptr;
    InlineMessage *_errorBox = nullptr;
    PrimaryButton *_start = nullptr;
    QPushButton *_create = nullptr;
    QLabel *_info = nullptr;
    QPushButton *_lan = nullptr;
};

}  // namespace kelu

// SignupPage: the sign-up wizard, a full page over the account setup screen. It shows the
// step of its controller inside AuthLayout and leaves by popping its own page: by the back arrow
// of the details step, by Escape on any step but provisioning, or once the new account is set
// up on this device.
#pragma once

#include "features/sign_in/auth_page.h"
#include "features/sign_in/signup_controller.h"

#include <map>
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kelu {

class InlineMessage;
class PrimaryButton;

struct SignupScreenSetup {
    AuthService *auth = nullptr;
    LocaleController *locale = nullptr;
    ThemeController *theme = nullptr;
    std::function<void()> accountConfigured;
    std::shared_ptr<SignupService> service;
    SignupTiming timing;
};

class SignupPage : public AuthPage {
    Q_OBJECT
public:
    explicit SignupPage(SignupScreenSetup setup, QWidget *parent = nullptr);

    SignupController &controller() const { return *_controller; }
    QLineEdit *field(SignupField field) const;
    QLineEdit *codeField() const { return _code; }
    QComboBox *countryBox() const { return _country; }
    QComboBox *currencyBox() const { return _currency; }
    QCheckBox *termsBox() const { return _terms; }
    PrimaryButton *primaryButton() const { return _primary; }
    QPushButton *backButton() const { return _back; }
    QPushButton *resendButton() const { return _resend; }
    QLabel *availabilityLabel() const { return _availability; }
    InlineMessage *errorBox() const { return _errorBox; }
    QLabel *infoLabel() const { return _info; }
    QLabel *titleLabel() const { return _title; }
    // Leaves the wizard when the step allows it; false when it does not.
    bool leave();

protected:
    QWidget *buildForm() override;
    void sync() override;

private:
    void _stepChanged();
    QWidget *_detailsStep();
    QWidget *_verifyStep();
    QWidget *_waitStep();
    QWidget *_readyStep();
    QWidget *_endStep(const QString &message);

    SignupScreenSetup _setup;
    SignupController *_controller;
    SignupStep _shownStep = SignupStep::details;
    bool _shownOptions = false;
    bool _shownBusy = false;
    std::map<SignupField, QLineEdit *> _fields;
    std::map<SignupField, QLabel *> _fieldErrors;
    QLineEdit *_code = nullptr;
    QComboBox *_country = nullptr;
    QComboBox *_currency = nullptr;
    QCheckBox *_terms = nullptr;
    PrimaryButton *_primary = nullptr;
    QPushButton *_back = nullptr;
    QPushButton *_resend = nullptr;
    QLabel *_availability = nullptr;
    QLabel *_title = nullptr;
    QLabel *_info = nullptr;
    QVBoxLayout *_errorSlot = nullptr;
    InlineMessage *_errorBox = nullptr;
};

}  // namespace kelu

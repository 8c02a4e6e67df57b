// ForgotPasswordDialog: the account owner asks for a link to set a new password; every other user
// is told to ask the company's administrator. After a request that did not fail the dialog turns
// into a confirmation that never tells whether the address was known. Escape or a click outside
// close it at any time; a request still running is then dropped.
#pragma once

#include "data/services/signup_service.h"

#include <QDialog>

#include <memory>
#include <optional>
class QLabel;
class QLineEdit;
class QStackedLayout;

namespace kelu {

class ApiClient;
class DialogActionButton;
class TaskLauncher;

// The dialog's state and its one request.
class ForgotPasswordController : public QObject {
    Q_OBJECT
public:
    ForgotPasswordController(std::shared_ptr<ApiClient> client, SignupService::LanguageCode language,
                             QString webOrigin = {}, QObject *parent = nullptr);

    void setEmail(const QString &text);
    const QString &email() const { return _email; }
    bool valid() const;
    bool busy() const { return _busy; }
    bool sent() const { return _sent; }
    const std::optional<QString> &error() const { return _error; }
    void send();

signals:
    void changed();

private:
    SignupService _service;
    TaskLauncher *_launcher;
    QString _email;
    bool _busy = false;
    bool _sent = false;
    std::optional<QString> _error;
};

class ForgotPasswordDialog : public QDialog {
    Q_OBJECT
public:
    ForgotPasswordDialog(std::shared_ptr<ApiClient> client, SignupService::LanguageCode language,
                         QString webOrigin = {}, QWidget *parent = nullptr);

    ForgotPasswordController &controller() const { return *_controller; }
    QLineEdit *emailField() const { return _email; }
    DialogActionButton *sendButton() const { return _send; }
    DialogActionButton *cancelButton() const { return _cancel; }
    DialogActionButton *confirmButton() const { return _confirm; }
    QLabel *errorLabel() const { return _error; }

private:
    void _sync();
    ForgotPasswordController *_controller;
    QStackedLayout *_views;
    QLineEdit *_email;
    QLabel *_error;
    DialogActionButton *_cancel;
    DialogActionButton *_send;
    DialogActionButton *_confirm;
};

}  // namespace kelu

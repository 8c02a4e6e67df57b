/*
 * Runs a password reset request, with the state in a controller and the dialog as its view. Edits
 * and Enter go to setEmail() and send(); every change of state emits changed(), and _sync()
 * redraws the dialog from the controller. A request leads from the form through busy either to the
 * confirmation, which has no way back, or to the form again with an error.
 */
#include "features/sign_in/forgot_password_dialog.h"

#include "core/l10n/connection_texts.h"
#include "core/l10n/home_texts.h"
#include "core/theme/app_tokens.h"
#include "features/sign_in/sign_up_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/utils/validators.h"
#include "features/sign_in/auth_form_style.h"
#include "features/sign_in/auth_icons.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"
#include "presentation/kit/task_launcher.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace kelu {

ForgotPasswordController::ForgotPasswordController(std::shared_ptr<ApiClient> client,
                                                   SignupService::LanguageCode language, QString webOrigin,
                                                   QObject *parent)
    : QObject(parent), _service(std::move(client), std::move(language), QString(), std::move(webOrigin)),
      _launcher(new TaskLauncher(this, QStringLiteral("password reset"))) {}

// Leaves an earlier error standing while the person types; the next send() clears it.
void ForgotPasswordController::setEmail(const QString &text) {
    _email = text;
    emit changed();
}

// Trims just as send() does, so an address with stray spaces around it passes and goes out without
// them, while _email keeps the raw text.
bool ForgotPasswordController::valid() const { return Validators::isEmail(_email.trimmed()); }

void ForgotPasswordController::send() {
    // The disabled button is not enough of a guard: Enter in the field calls this directly. _sent
    // stops a second request after a success.
    if (!valid() || _busy || _sent) return;
    // Set and announced before the task starts, so the field and the buttons are locked while it
    // runs and the callbacks have the last word on the state.
    _busy = true;
    _error.reset();
    emit changed();
    // The reply's text is ignored; reaching this callback is itself the sign of success.
    _launcher->start(_service.forgotPassword(_email.trimmed()), [this](const QString &) {
        _busy = false;
        _sent = true;
        emit changed();
    }, [this](std::exception_ptr error) {
        // _sent stays false, so the guard in send() lets the person try again.
        _busy = false;
        _error = TaskLauncher::messageOf(error, ConnectionTexts::genericError());
        emit changed();
    });
}

ForgotPasswordDialog::ForgotPasswordDialog(std::shared_ptr<ApiClient> client, SignupService::LanguageCode language,
                                           QString webOrigin, QWidget *parent)
    : QDialog(parent),
      _controller(new ForgotPasswordController(std::move(client), std::move(language), std::move(webOrigin), this)) {
    setObjectName(QStringLiteral("forgotPasswordDialog"));
    setWindowTitle(SignUpTexts::fpTitle());
    // The order of addWidget() fixes the indexes _sync() uses: 0 is the form, 1 the confirmation.
    _views = new QStackedLayout(this);

    // The form.
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(AppSpace::xxl, AppSpace::xlPlus, AppSpace::xxl, AppSpace::lPlus);
    column->setSpacing(AppSpace::m);
    auto *title = new QLabel(SignUpTexts::fpTitle());
    AppStyle::setLook(title, {.size = TextSize::title, .weight = TextWeight::bold});
    column->addWidget(title);
    auto *owner = new QLabel(SignUpTexts::fpOwner());
    owner->setWordWrap(true);
    // Wrapped text has no one natural width; fixing it settles the number of lines. The
    // confirmation text uses the same 380, so its wrapping width matches.
    owner->setFixedWidth(380);
    column->addWidget(owner);
    _email = AuthForm::latinField(SignUpTexts::suEmail());
    _email->setObjectName(QStringLiteral("emailField"));
    _email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoPredictiveText);
    // The flow is one way: _sync() never writes text back into the field, so an edit cannot loop.
    connect(_email, &QLineEdit::textChanged, _controller, &ForgotPasswordController::setEmail);
    connect(_email, &QLineEdit::returnPressed, _controller, &ForgotPasswordController::send);
    column->addWidget(_email);
    _error = new QLabel;
    _error->setObjectName(QStringLiteral("errorText"));
    _error->setWordWrap(true);
    _error->setProperty("role", QStringLiteral("signInError"));
    column->addWidget(_error);
    auto *other = new QLabel(SignUpTexts::fpOther());
    other->setObjectName(QStringLiteral("otherUsersNote"));
    other->setWordWrap(true);
    AppStyle::setLook(other, {.size = TextSize::caption, .tone = TextTone::secondary});
    column->addWidget(other);
    _cancel = DialogActionButton::cancel();
    _send = new DialogActionButton(SignUpTexts::fpSend(), [this] { _controller->send(); });
    column->addWidget(new DialogActionsRow({_cancel, _send}));
    _views->addWidget(form);

    // The confirmation.
    auto *done = new QWidget;
    auto *doneColumn = new QVBoxLayout(done);
    doneColumn->setContentsMargins(AppSpace::xxl, AppSpace::xxl, AppSpace::xxl, AppSpace::lPlus);
    doneColumn->setSpacing(AppSpace::ml);
    auto *icon = new QLabel;
    icon->setPixmap(authIcon(AuthIcon::letterChecked, 40, AppColor::success));
    icon->setAlignment(Qt::AlignCenter);
    doneColumn->addWidget(icon);
    auto *sent = new QLabel(SignUpTexts::fpSent());
    sent->setObjectName(QStringLiteral("sentText"));
    sent->setWordWrap(true);
    sent->setAlignment(Qt::AlignCenter);
    sent->setFixedWidth(380);
    doneColumn->addWidget(sent);
    _confirm = new DialogActionButton(HomeTexts::confirm(), [this] { accept(); });
    doneColumn->addWidget(new DialogActionsRow({_confirm}));
    _views->addWidget(done);

    // Enter in the field sends (when the address is valid); it never presses a button of the
    // form for it. The confirmation's one button is the default once it shows.
    _cancel->setAutoDefault(false);
    _send->setAutoDefault(false);
    _confirm->setAutoDefault(false);
    _confirm->setDefault(true);
    // Connected last because _sync() touches widgets of both views. The direct call after it sets
    // the starting state: error hidden and, with no address yet, Send disabled.
    connect(_controller, &ForgotPasswordController::changed, this, &ForgotPasswordDialog::_sync);
    _sync();
    _email->setFocus();
}

void ForgotPasswordDialog::_sync() {
    const ForgotPasswordController &c = *_controller;
    _views->setCurrentIndex(c.sent() ? 1 : 0);
    // Never set back, since nothing turns sent() false again.
    if (c.sent()) setWindowTitle(QString());
    _email->setEnabled(!c.busy());
    _error->setText(c.error().value_or(QString()));
    // A hidden label takes no room in the column, so no gap shows where the error would be.
    _error->setVisible(c.error().has_value());
    _cancel->setEnabled(!c.busy());
    _send->setEnabled(c.valid() && !c.busy());
    _send->setBusy(c.busy());
}

}  // namespace kelu

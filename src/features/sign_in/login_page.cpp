/*
 * Builds the sign-in form and binds it to a LoginController, which holds the state. Typing and
 * clicks go to the controller; its changed signal, like the session's, leads to sync(), which
 * writes the state back into the widgets. The constructor has to create the controller before
 * build(), because buildForm() reads it and connects to it. Enter in the password field and the
 * sign-in button share one path to submit(). The callbacks given to the controller hold the page
 * through a guarded pointer, as they can run after a wait.
 */
#include "features/sign_in/login_page.h"

#include "core/i18n/current_language_code.h"
#include "core/l10n/lan_strings.h"
#include "core/l10n/sign_in_texts.h"
#include "core/services/api_config.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_tokens.h"
#include "features/sign_in/auth_form_style.h"
#include "features/sign_in/auth_icons.h"
#include "features/sign_in/field_label.h"
#include "features/sign_in/forgot_password_dialog.h"
#include "features/sign_in/inline_message.h"
#include "features/sign_in/line_check_box.h"
#include "features/sign_in/primary_button.h"
#include "features/sign_in/session_conflict_dialog.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/navigation/session_controller.h"

#include <QCheckBox>
#include <QIcon>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelu {

// The base is initialised before _setup, so setup is still whole when locale and theme are
// dereferenced; the move comes afterwards. Both pointers, and session, must be set.
LoginPage::LoginPage(LoginScreenSetup setup, QWidget *parent)
    : AuthPage(*setup.locale, *setup.theme, parent), _setup(std::move(setup)) {
    setObjectName(QStringLiteral("loginScreen"));
    LoginActions actions;
    QPointer<LoginPage> self(this);
    actions.confirmForce = [self](ApiException error) -> QCoro::Task<bool> {
        // If the page has gone, the question still opens, only without a parent window.
        return askSessionTakeOver(self ? self.data() : nullptr, error.body());
    };
    actions.pairDevice = _setup.pairDevice;
    actions.deviceModeOn = _setup.deviceModeOn;
    actions.signedIn = [self] {
        // The call comes last in the chain because it uses the notice up: it must not run when the
        // page is gone and nothing could be shown.
        if (!self || !self->_setup.takeSecretsNotice || !self->_setup.takeSecretsNotice()) return;
        // On the window, so it outlives this screen.
        showInfo(self->window(), SignInTexts::secretsNotKept());
    };
    const SessionState &state = _setup.session->state();
    _controller = new LoginController(*_setup.session, _setup.rememberedUsername, state.expired,
                                      std::move(actions), this);
    connect(_controller, &LoginController::changed, this, &LoginPage::sync);
    // The account line follows the session.
    connect(_setup.session, &SessionController::changed, this, &LoginPage::sync);
    build();
    (_username->text().isEmpty() ? _username : _password)->setFocus();
}

QWidget *LoginPage::buildForm() {
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::s);

    // The account strip.
    auto *strip = new QFrame;
    strip->setObjectName(QStringLiteral("accountStrip"));
    auto *stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(AppSpace::sm, AppSpace::xs, AppSpace::xs, AppSpace::xs);
    stripRow->addWidget(new QLabel(SignInTexts::accountChip() + QStringLiteral(": ")));
    _account = new QLabel;
    _account->setObjectName(QStringLiteral("accountHost"));
    // A host name reads left to right in Arabic and Hebrew too.
    _account->setLayoutDirection(Qt::LeftToRight);
    stripRow->addWidget(_account, 1);
    _change = AuthForm::link(SignInTexts::changeAccount());
    _change->setObjectName(QStringLiteral("changeAccountButton"));
    connect(_change, &QPushButton::clicked, _controller, &LoginController::changeAccount);
    stripRow->addWidget(_change);
    column->addWidget(strip);
    column->addSpacing(AppSpace::xs);
    column->addWidget(AuthForm::title(SignInTexts::loginTitle()));
    column->addSpacing(AppSpace::xs);

    const auto errorLine = [] {
        auto *label = new QLabel;
        label->setWordWrap(true);
        label->setProperty("role", QStringLiteral("signInError"));
        AppStyle::setSize(label, TextSize::caption);
        return label;
    };
    column->addWidget(new FieldLabel(SignInTexts::usernameLabel()));
    _username = AuthForm::field();
    _username->setObjectName(QStringLiteral("usernameField"));
    // The text goes in before textChanged is connected, so the remembered name is not sent back to
    // the controller.
    _username->setText(_controller->username());
    connect(_username, &QLineEdit::textChanged, _controller, &LoginController::setUsername);
    column->addWidget(_username);
    _usernameError = errorLine();
    column->addWidget(_usernameError);

    column->addWidget(new FieldLabel(SignInTexts::passwordLabel()));
    auto *passwordRow = new QHBoxLayout;
    _password = AuthForm::field();
    _password->setObjectName(QStringLiteral("passwordField"));
    _password->setText(_controller->password());
    connect(_password, &QLineEdit::textChanged, _controller, &LoginController::setPassword);
    // Enter moves on from the name to the password and submits only from there; qOverload picks
    // the setFocus() without arguments.
    connect(_username, &QLineEdit::returnPressed, _password, qOverload<>(&QWidget::setFocus));
    passwordRow->addWidget(_password, 1);
    _eye = AuthForm::link(QString());
    _eye->setObjectName(QStringLiteral("eyeButton"));
    // Without focus of its own the button leaves the cursor in the password field when pressed,
    // and Tab skips it.
    _eye->setFocusPolicy(Qt::NoFocus);
    connect(_eye, &QPushButton::clicked, _controller, &LoginController::togglePasswordHidden);
    passwordRow->addWidget(_eye);
    column->addLayout(passwordRow);
    _passwordError = errorLine();
    column->addWidget(_passwordError);

    _remember = new LineCheckBox(SignInTexts::rememberMe());
    _remember->setObjectName(QStringLiteral("rememberBox"));
    // clicked, unlike toggled, is not emitted by setChecked(), so sync() can set the box without
    // flipping the controller's value again. A press flips the box and the controller together,
    // which keeps the two equal.
    connect(_remember, &QCheckBox::clicked, _controller, &LoginController::toggleRemember);
    column->addWidget(_remember);

    // An empty layout marks the place of the error box, between the remember box and the button,
    // until a message arrives.
    _errorSlot = new QVBoxLayout;
    _errorSlot->setContentsMargins(0, 0, 0, 0);
    _errorBox = nullptr;
    column->addLayout(_errorSlot);
    // The fields give up the focus before the sign-in runs.
    const auto submit = [this] {
        _username->clearFocus();
        _password->clearFocus();
        _controller->submit();
    };
    connect(_password, &QLineEdit::returnPressed, this, submit);
    _signIn = new PrimaryButton(SignInTexts::loginAction(), submit);
    _signIn->setObjectName(QStringLiteral("signInButton"));
    column->addWidget(_signIn);
    _forgot = AuthForm::link(SignInTexts::fpLink());
    _forgot->setObjectName(QStringLiteral("forgotButton"));
    connect(_forgot, &QPushButton::clicked, this, &LoginPage::_openForgot);
    column->addWidget(_forgot, 0, Qt::AlignHCenter);
    _lan = AuthForm::wrappingLink(LanStrings::of(currentLanguageCode())[QStringLiteral("pair_offline")]);
    _lan->setObjectName(QStringLiteral("lanTerminalButton"));
    connect(_lan, &QPushButton::clicked, _controller, &LoginController::pairDevice);
    column->addWidget(_lan);
    return form;
}

// Needs the widgets from buildForm(), and may then run as often as needed, since it changes
// nothing in the controller. The texts of the two fields are left alone: they flow only from the
// field to the controller.
void LoginPage::sync() {
    const LoginController &c = *_controller;
    const bool busy = c.busy();
    _account->setText(_setup.session->state().subdomain.value_or(QString()) + QLatin1Char('.') + ApiConfig::apiDomain());
    _change->setEnabled(!busy);
    _username->setEnabled(!busy);
    _password->setEnabled(!busy);
    _password->setEchoMode(c.passwordHidden() ? QLineEdit::Password : QLineEdit::Normal);
    _password->setLayoutDirection(Qt::LeftToRight);
    // An open eye while the text is masked, a crossed-out one while it shows.
    _eye->setIcon(QIcon(authIcon(c.passwordHidden() ? AuthIcon::eye : AuthIcon::eyeOff, 22,
                                 AppColors::paletteOf(nullptr).textSecondary)));
    _eye->setIconSize(QSize(22, 22));
    _remember->setChecked(c.remember());
    _remember->setEnabled(!busy);
    // Without an error the line is hidden as well as emptied, so it takes no room in the column.
    _usernameError->setText(c.usernameError().value_or(QString()));
    _usernameError->setVisible(c.usernameError().has_value());
    _passwordError->setText(c.passwordError().value_or(QString()));
    _passwordError->setVisible(c.passwordError().has_value());
    // _errorBox goes in by reference, so that follow() can replace it; it is null while there is
    // no message, and callers of errorBox() must check for that.
    InlineMessage::follow(_errorSlot, _errorBox, c.error());
    _signIn->setBusy(busy);
    _forgot->setEnabled(!busy);
    _lan->setEnabled(!busy);
}

void LoginPage::_openForgot() {
    if (_controller->busy()) return;
    auto *dialog = new ForgotPasswordDialog(_setup.client, &currentLanguageCode, _setup.webOrigin, window());
    // Each opening gets its own launcher, a child of the page, which is removed when the dialog is
    // done; deleteLater() is used because the callback is run by that same launcher.
    auto *launcher = new TaskLauncher(this, QStringLiteral("forgot password"));
    launcher->start(runModal(dialog), [launcher](int) { launcher->deleteLater(); });
}

// Picks the user name while it is empty, otherwise the password. Before buildForm() has run both
// pointers are null and so is the result.
QWidget *LoginPage::firstField() const {
    if (_username && _username->text().isEmpty()) return _username;
    return _password;
}

}  // namespace kelu

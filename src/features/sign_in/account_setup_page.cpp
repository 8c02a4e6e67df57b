/*
 * Lays the account form over an AccountSetupController and keeps the two in step. User input goes
 * from the widgets to the controller, and each changed() signal brings its state back through
 * sync(), which rewrites the messages and the enabled states. The page also supplies what the
 * controller cannot do without widgets: opening the browser and showing the sign-up wizard.
 */
#include "features/sign_in/account_setup_page.h"

#include "core/i18n/current_language_code.h"
#include "core/l10n/account_setup_texts.h"
#include "core/l10n/lan_strings.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_tokens.h"
#include "features/sign_in/auth_form_style.h"
#include "features/sign_in/field_label.h"
#include "features/sign_in/inline_message.h"
#include "features/sign_in/primary_button.h"
#include "features/sign_in/signup_page.h"
#include "presentation/navigation/page_stack.h"

#include <QCoro/QCoroSignal>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelu {

// The base class is initialised before the members, so it reads locale and theme while setup is
// still whole; only then is setup moved into _setup. Both pointers, and auth further down, are
// dereferenced unchecked and must not be null.
AccountSetupPage::AccountSetupPage(AccountSetupScreenSetup setup, QWidget *parent)
    : AuthPage(*setup.locale, *setup.theme, parent), _setup(std::move(setup)) {
    setObjectName(QStringLiteral("accountSetupScreen"));
    AccountSetupActions actions;
    actions.accountConfigured = _setup.accountConfigured;
    actions.lanTerminal = _setup.lanTerminal;
    actions.openUrl = _setup.openUrl ? _setup.openUrl : [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    actions.openWizard = [this](std::shared_ptr<SignupService> service) { return _openWizard(std::move(service)); };
    actions.languageCode = &currentLanguageCode;
    actions.webOrigin = _setup.webOrigin;
    _controller = new AccountSetupController(*_setup.auth, _setup.client, std::move(actions), this);
    connect(_controller, &AccountSetupController::changed, this, &AccountSetupPage::sync);
    // The controller has to exist by now, because buildForm() reads the account ID from it and
    // connects the widgets to it. The focus call follows because the field is made in buildForm().
    build();
    _field->setFocus();
}

QWidget *AccountSetupPage::buildForm() {
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::sm);
    column->addWidget(AuthForm::title(AccountSetupTexts::accountSetupTitle()));
    column->addWidget(AuthForm::note(AccountSetupTexts::accountSetupSubtitle(), false));
    column->addSpacing(AppSpace::s);
    column->addWidget(new FieldLabel(AccountSetupTexts::accountIdLabel()));
    _field = AuthForm::latinField(QStringLiteral("mystore"));
    _field->setObjectName(QStringLiteral("accountIdField"));
    _field->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
    // The text comes from the controller, so a form built again shows the ID typed so far.
    _field->setText(_controller->accountId());
    // QLineEdit emits textEdited for the user's edits only, so the setText() below does not run
    // this handler again.
    connect(_field, &QLineEdit::textEdited, this, [this](const QString &typed) {
        const QString kept = _controller->setAccountId(typed);
        if (kept != typed) {
            // The cursor moves back by the number of characters dropped: "my store" with the
            // cursor at 3, just after the space, becomes "mystore" with the cursor at 2. It is
            // read before setText(), which moves it to the end.
            const int cursor = _field->cursorPosition() - int(typed.size() - kept.size());
            _field->setText(kept);
            _field->setCursorPosition(std::max(0, cursor));
        }
    });
    connect(_field, &QLineEdit::returnPressed, _controller, &AccountSetupController::submit);
    column->addWidget(_field);
    _fieldError = new QLabel;
    _fieldError->setObjectName(QStringLiteral("fieldError"));
    _fieldError->setWordWrap(true);
    _fieldError->setProperty("role", QStringLiteral("signInError"));
    AppStyle::setSize(_fieldError, TextSize::caption);
    column->addWidget(_fieldError);
    column->addWidget(AuthForm::note(AccountSetupTexts::accountDomainHint()));
    _errorSlot = new QVBoxLayout;
    _errorSlot->setContentsMargins(0, 0, 0, 0);
    // The new slot is empty, so a pointer to a box from an earlier form must not reach sync(),
    // which hands both to InlineMessage::follow.
    _errorBox = nullptr;
    column->addLayout(_errorSlot);
    _start = new PrimaryButton(AccountSetupTexts::startNow(), [this] { _controller->submit(); });
    _start->setObjectName(QStringLiteral("startButton"));
    column->addWidget(_start);

    // The way to a new account.
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("signupBox"));
    auto *boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(AppSpace::m, AppSpace::m, AppSpace::m, AppSpace::m);
    QLabel *noAccount = AuthForm::note(AccountSetupTexts::suNoAccount(), false);
    noAccount->setAlignment(Qt::AlignCenter);
    boxColumn->addWidget(noAccount);
    _create = new QPushButton(AccountSetupTexts::suCreateAccount());
    _create->setObjectName(QStringLiteral("createAccountButton"));
    _create->setCursor(Qt::PointingHandCursor);
    connect(_create, &QPushButton::clicked, _controller, &AccountSetupController::createAccount);
    boxColumn->addWidget(_create, 0, Qt::AlignHCenter);
    _info = AuthForm::note(QString(), false);
    _info->setObjectName(QStringLiteral("infoText"));
    _info->setAlignment(Qt::AlignCenter);
    boxColumn->addWidget(_info);
    column->addWidget(box);

    _lan = AuthForm::wrappingLink(LanStrings::of(currentLanguageCode())[QStringLiteral("pair_offline")]);
    _lan->setObjectName(QStringLiteral("lanTerminalButton"));
    connect(_lan, &QPushButton::clicked, _controller, &AccountSetupController::pairLanTerminal);
    column->addWidget(_lan);
    QLabel *footer = AuthForm::note(AccountSetupTexts::accountSetupFooter());
    footer->setAlignment(Qt::AlignCenter);
    column->addWidget(footer);
    return form;
}

void AccountSetupPage::sync() {
    const AccountSetupController &c = *_controller;
    // Only the account check locks the field. During a sign-up it stays open for typing, while the
    // create and LAN buttons follow both flags through actionsEnabled(); a submit in that time is
    // turned away by the controller itself.
    _field->setEnabled(!c.busy());
    _fieldError->setText(c.fieldError().value_or(QString()));
    _fieldError->setVisible(c.fieldError().has_value());
    InlineMessage::follow(_errorSlot, _errorBox, c.error());
    _start->setBusy(c.busy());
    _create->setEnabled(c.actionsEnabled());
    _lan->setEnabled(c.actionsEnabled());
    _info->setText(c.info().value_or(QString()));
    _info->setVisible(c.info().has_value());
    // The field gave up the keyboard while the check ran; a refused ID is corrected by typing.
    if (!c.busy() && isVisible()) focusFirstField();
}

// Completes when the wizard has been destroyed. The controller awaits this task and keeps its
// sign-up flag set meanwhile, so a wizard that was closed but never deleted would leave this
// screen's actions inactive.
QCoro::Task<void> AccountSetupPage::_openWizard(std::shared_ptr<SignupService> service) {
    SignupScreenSetup setup;
    setup.auth = _setup.auth;
    setup.locale = &locale();
    setup.theme = &theme();
    setup.accountConfigured = _setup.accountConfigured;
    setup.service = std::move(service);
    // A QPointer, because the wizard may already be gone by the time the wait below is reached.
    QPointer<SignupPage> wizard = new SignupPage(std::move(setup));
    PageStack *stack = PageStack::around(this);
    if (stack) {
        stack->push(wizard);
    } else {
        // Without a page stack around it the wizard is a window of its own. Closing a widget
        // normally just hides it; this attribute makes closing delete it, which ends the wait
        // below.
        wizard->setAttribute(Qt::WA_DeleteOnClose);
        wizard->show();
    }
    // With the wizard already gone there would be no signal left to wait for, so the wait is
    // skipped. Nothing of the page is touched afterwards, as it may have been destroyed in the
    // meantime.
    if (wizard) co_await qCoro(wizard.data(), &QObject::destroyed);
}

QWidget *AccountSetupPage::firstField() const {
    return _field;
}

}  // namespace kelu

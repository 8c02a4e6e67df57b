/*
 * Draws the sign-up wizard and passes what the user does to SignupController, which holds the
 * texts, choices and step. When the controller sends changed(), the page either builds the form
 * anew, if the step or the loading state differs from what buildForm recorded, or lets sync()
 * bring the existing widgets up to date. Because the state lives in the controller, a rebuilt form
 * is filled from it again. buildForm clears the widget pointers first and the step functions set
 * those their step has, so sync() tests the optional ones before use.
 */
#include "features/sign_in/signup_page.h"

#include "core/l10n/account_texts.h"
#include "core/l10n/home_texts.h"
#include "core/theme/app_tokens.h"
#include "features/sign_in/sign_up_texts.h"
#include "core/services/api_config.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "features/sign_in/auth_form_style.h"
#include "features/sign_in/field_label.h"
#include "features/sign_in/inline_message.h"
#include "features/sign_in/line_check_box.h"
#include "features/sign_in/primary_button.h"
#include "presentation/navigation/busy_spinner.h"
#include "presentation/navigation/page_stack.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelu {

namespace {

// Made hidden and without a parent; the column it is added to adopts it, and sync() shows it when
// its field has a message.
QLabel *errorLine() {
    auto *label = new QLabel;
    label->setWordWrap(true);
    label->setProperty("role", QStringLiteral("signInError"));
    AppStyle::setSize(label, TextSize::caption);
    label->hide();
    return label;
}

// The two steps that end without an account share the general title, and their message tells them
// apart. There is no default case, so a compiler can warn when a new step lacks a title.
QString titleOf(SignupStep step) {
    switch (step) {
    case SignupStep::details: return SignUpTexts::suStepDetails();
    case SignupStep::verify: return SignUpTexts::suStepVerify();
    case SignupStep::provisioning: return SignUpTexts::suProvisioning();
    case SignupStep::ready: return SignUpTexts::suReady();
    case SignupStep::failed:
    case SignupStep::timedOut: return SignUpTexts::suTitle();
    }
    return {};
}

QLabel *centredNote(const QString &text, bool muted) {
    QLabel *label = AuthForm::note(text, muted);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

// The base takes the locale and theme from `setup` before _setup moves it away: bases are
// initialised before members. Locale, theme and auth are dereferenced here and must not be null.
SignupPage::SignupPage(SignupScreenSetup setup, QWidget *parent)
    : AuthPage(*setup.locale, *setup.theme, parent), _setup(std::move(setup)) {
    setObjectName(QStringLiteral("signupScreen"));
    // The page is the controller's parent, so the controller is destroyed with it.
    _controller = new SignupController(*_setup.auth, _setup.service, _setup.accountConfigured, _setup.timing, this);
    connect(_controller, &SignupController::changed, this, [this] {
        // Before the options arrive, spinner and retry differ only by busy(), so a change of it
        // needs a rebuild. On opening, the first build records false, load() sets true and the
        // spinner replaces the retry; a failed load turns it back to false and the retry returns.
        // Once the options are there, busy() is handled by sync().
        const bool loading = !_controller->options() && _controller->busy() != _shownBusy;
        if (_controller->step() != _shownStep || _controller->options().has_value() != _shownOptions || loading) {
            build();
            // _code is set only in the verify step, so the user can type the code as soon as that
            // step appears.
            if (_code) _code->setFocus();
        } else {
            sync();
        }
    });
    connect(_controller, &SignupController::finished, this, [this] {
        setProperty("refusesPop", false);
        // A page outside a stack is closed as a widget of its own.
        if (PageStack *stack = PageStack::around(this)) {
            stack->pop();
        } else {
            close();
        }
    });
    // Must come before load(), which sends changed() at once: the handler compares with the values
    // buildForm records and may call sync() on its widgets.
    build();
    _controller->load();
}

// Tells whether the page was really left: false while the account is being made, else the result
// of the stack or of close().
bool SignupPage::leave() {
    if (!_controller->canLeave()) return false;
    if (PageStack *stack = PageStack::around(this)) return stack->pop();
    return close();
}

// Null when the step now shown has no such field.
QLineEdit *SignupPage::field(SignupField which) const {
    const auto found = _fields.find(which);
    return found == _fields.end() ? nullptr : found->second;
}

QWidget *SignupPage::buildForm() {
    // These three values are what the changed() handler compares with to choose between a rebuild
    // and sync().
    _shownStep = _controller->step();
    _shownOptions = _controller->options().has_value();
    _shownBusy = _controller->busy();
    // The old form's widgets must not be reached through these members any more. _title, _info and
    // _errorSlot need no reset, as every build assigns them below.
    _fields.clear();
    _fieldErrors.clear();
    _code = nullptr;
    _country = _currency = nullptr;
    _terms = nullptr;
    _primary = nullptr;
    _back = _resend = nullptr;
    _availability = nullptr;
    _errorBox = nullptr;

    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::sm);
    auto *titleRow = new QHBoxLayout;
    // Only the details step gets a back link; its arrow points towards the side where reading
    // starts, right in Arabic and Hebrew.
    if (_shownStep == SignupStep::details) {
        _back = AuthForm::link(layoutDirection() == Qt::RightToLeft ? QStringLiteral("→") : QStringLiteral("←"));
        _back->setObjectName(QStringLiteral("backButton"));
        _back->setToolTip(AccountTexts::back());
        connect(_back, &QPushButton::clicked, this, &SignupPage::leave);
        titleRow->addWidget(_back);
    }
    _title = AuthForm::title(titleOf(_shownStep));
    titleRow->addWidget(_title, 1);
    column->addLayout(titleRow);

    QWidget *content = nullptr;
    switch (_shownStep) {
    case SignupStep::details: content = _detailsStep(); break;
    case SignupStep::verify: content = _verifyStep(); break;
    case SignupStep::provisioning: content = _waitStep(); break;
    case SignupStep::ready: content = _readyStep(); break;
    case SignupStep::failed: content = _endStep(SignUpTexts::suFailed()); break;
    case SignupStep::timedOut: content = _endStep(SignUpTexts::suTimedOut()); break;
    }
    column->addWidget(content);
    // Stays empty here; sync() fills it, for instance after a code was sent again.
    _info = centredNote(QString(), false);
    _info->setObjectName(QStringLiteral("infoText"));
    _info->setProperty("role", QStringLiteral("signInSuccess"));
    AppStyle::setWeight(_info, TextWeight::semibold);
    column->addWidget(_info);
    // An empty place at the end of the form, into which InlineMessage::follow puts the general
    // error.
    _errorSlot = new QVBoxLayout;
    _errorSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(_errorSlot);
    return form;
}

QWidget *SignupPage::_detailsStep() {
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::xs);
    // The country and currency boxes are filled from the options, so the form waits for them.
    if (!_controller->options()) {
        // Until the options are there: a spinner while they load, else a retry.
        if (_controller->busy()) {
            column->addWidget(new BusySpinner(32), 0, Qt::AlignHCenter);
        } else {
            // The retry takes the place of the main button, so sync() treats it like the others.
            _primary = new PrimaryButton(HomeTexts::retry(), [this] { _controller->load(); });
            _primary->setObjectName(QStringLiteral("retryButton"));
            column->addWidget(_primary);
        }
        return box;
    }
    // Adds the label, the field and its hidden error line in this order and enters field and line
    // in the maps sync() walks through. The text comes from the controller, so what was typed
    // survives a rebuild.
    const auto addField = [&](SignupField which, const QString &label, QLineEdit *edit, const char *name) {
        column->addWidget(new FieldLabel(label));
        edit->setObjectName(QLatin1String(name));
        edit->setText(_controller->text(which));
        column->addWidget(edit);
        _fields[which] = edit;
        QLabel *error = errorLine();
        column->addWidget(error);
        _fieldErrors[which] = error;
        return edit;
    };
    QLineEdit *store = addField(SignupField::storeName, SignUpTexts::suStoreName(), AuthForm::field(), "storeNameField");
    // textEdited reports typing only. With textChanged, a suggestion written into the ID field by
    // sync() would count as the user's own edit and end the suggestions.
    connect(store, &QLineEdit::textEdited, _controller, &SignupController::setStoreName);

    QLineEdit *sub = AuthForm::latinField(QStringLiteral("mystore"));
    sub->setTextMargins(0, 0, 0, 0);
    addField(SignupField::subdomain, SignUpTexts::suSubdomain(), sub, "subdomainField");
    // The host the ID makes, after the field.
    auto *suffix = new QLabel(QLatin1Char('.') + ApiConfig::apiDomain());
    suffix->setLayoutDirection(Qt::LeftToRight);
    AppStyle::setTone(suffix, TextTone::secondary);
    // addField has already put the error line below the field, so suffix and availability are
    // inserted between them: field, host, availability, error.
    column->insertWidget(column->indexOf(sub) + 1, suffix, 0, Qt::AlignLeft);
    connect(sub, &QLineEdit::textEdited, this, [this, sub](const QString &typed) {
        const QString kept = _controller->setSubdomain(typed);
        if (kept != typed) {
            const int cursor = sub->cursorPosition() - int(typed.size() - kept.size());
            sub->setText(kept);
            sub->setCursorPosition(std::max(0, cursor));
        }
    });
    _availability = new QLabel;
    _availability->setObjectName(QStringLiteral("availability"));
    column->insertWidget(column->indexOf(suffix) + 1, _availability);

    QLineEdit *name = addField(SignupField::name, SignUpTexts::suYourName(), AuthForm::field(), "nameField");
    QLineEdit *email = addField(SignupField::email, SignUpTexts::suEmail(), AuthForm::latinField(), "emailField");
    QLineEdit *phone = addField(SignupField::phone, SignUpTexts::suPhone(), AuthForm::latinField(), "phoneField");
    QLineEdit *password = addField(SignupField::password, SignUpTexts::suPassword(), AuthForm::latinField(), "passwordField");
    password->setEchoMode(QLineEdit::Password);
    email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    for (const auto &[which, edit] : {std::pair{SignupField::name, name}, std::pair{SignupField::email, email},
                                      std::pair{SignupField::phone, phone}, std::pair{SignupField::password, password}}) {
        // The lambda keeps its own copy of the key, as the pair of this pass is gone by the time
        // the user types.
        const SignupField key = which;
        connect(edit, &QLineEdit::textEdited, this, [this, key](const QString &text) { _controller->setText(key, text); });
    }
    // Return in the store name moves on to the ID and does not send the form.
    connect(store, &QLineEdit::returnPressed, sub, qOverload<>(&QWidget::setFocus));

    // Country and currency, side by side.
    auto *pickers = new QHBoxLayout;
    const rest::SignupOptions &options = *_controller->options();
    auto *countryColumn = new QVBoxLayout;
    countryColumn->addWidget(new FieldLabel(SignUpTexts::suCountry()));
    _country = new QComboBox;
    _country->setObjectName(QStringLiteral("countryBox"));
    // A long country name must not widen the form past a narrow window.
    _country->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    _country->setMinimumContentsLength(6);
    // The name is shown and the code is kept as item data; later lookups go by the code, so names
    // may repeat or be translated.
    for (const rest::SignupCountry &country : options.countries) _country->addItem(country.name, country.code);
    // findData gives -1 for a code that is not offered, which leaves the box without a selection.
    _country->setCurrentIndex(_country->findData(_controller->country()));
    // activated comes from the user's choice only, so setting the index in code does not call
    // chooseCountry, which might replace a currency the user picked.
    connect(_country, &QComboBox::activated, this, [this](int index) {
        _controller->chooseCountry(_country->itemData(index).toString());
    });
    countryColumn->addWidget(_country);
    auto *currencyColumn = new QVBoxLayout;
    currencyColumn->addWidget(new FieldLabel(SignUpTexts::suCurrency()));
    _currency = new QComboBox;
    _currency->setObjectName(QStringLiteral("currencyBox"));
    _currency->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    _currency->setMinimumContentsLength(6);
    for (const auto &[code, currencyName] : options.currencies) {
        _currency->addItem(currencyName + QStringLiteral(" (") + code + QLatin1Char(')'), code);
    }
    connect(_currency, &QComboBox::activated, this, [this](int index) {
        _controller->chooseCurrency(_currency->itemData(index).toString());
    });
    currencyColumn->addWidget(_currency);
    pickers->addLayout(countryColumn, 1);
    pickers->addLayout(currencyColumn, 1);
    column->addLayout(pickers);

    _terms = new LineCheckBox(SignUpTexts::suTerms());
    _terms->setObjectName(QStringLiteral("termsBox"));
    // Its one line never widens the form past a narrow window (the text then ends at the edge).
    _terms->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    _terms->setToolTip(SignUpTexts::suTerms());
    // Restored before the signal is connected, so a rebuild does not report a change of the terms.
    _terms->setChecked(_controller->termsAccepted());
    connect(_terms, &QCheckBox::toggled, _controller, &SignupController::setTermsAccepted);
    column->addWidget(_terms);
    _primary = new PrimaryButton(SignUpTexts::suCreate(), [this] { _controller->submitDetails(); });
    _primary->setObjectName(QStringLiteral("createButton"));
    column->addWidget(_primary);
    return box;
}

QWidget *SignupPage::_verifyStep() {
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::sm);
    // Shows the address trimmed, just as submitDetails sent it.
    QString sent = SignUpTexts::suCodeSent();
    sent.replace(QStringLiteral("{e}"), _controller->text(SignupField::email).trimmed());
    column->addWidget(AuthForm::note(sent, false));
    column->addWidget(new FieldLabel(SignUpTexts::suCode()));
    _code = AuthForm::latinField(QStringLiteral("••••••"));
    _code->setObjectName(QStringLiteral("codeField"));
    _code->setAlignment(Qt::AlignCenter);
    // The same length setCode keeps and verify asks for.
    _code->setMaxLength(6);
    _code->setInputMethodHints(Qt::ImhDigitsOnly);
    QFont font = _code->font();
    font.setPixelSize(AppTokens::px(TextSize::figureLarge));
    font.setLetterSpacing(QFont::AbsoluteSpacing, 8);
    _code->setFont(font);
    _code->setText(_controller->code());
    connect(_code, &QLineEdit::textEdited, this, [this](const QString &typed) {
        const QString kept = _controller->setCode(typed);
        // The sixth digit starts the verification inside setCode. Should that finish at once, the
        // form has been rebuilt for the next step and _code is null by now, hence the test.
        if (_code && kept != _code->text()) _code->setText(kept);
    });
    column->addWidget(_code);
    _primary = new PrimaryButton(SignUpTexts::suVerify(), [this] { _controller->verify(); });
    _primary->setObjectName(QStringLiteral("verifyButton"));
    column->addWidget(_primary);
    _resend = AuthForm::link(SignUpTexts::suResend());
    _resend->setObjectName(QStringLiteral("resendButton"));
    connect(_resend, &QPushButton::clicked, _controller, &SignupController::resend);
    column->addWidget(_resend, 0, Qt::AlignHCenter);
    column->addWidget(centredNote(SignUpTexts::suSpam(), true));
    return box;
}

// Offers no control at all: the step ends by an answer to the polling or by the time limit.
QWidget *SignupPage::_waitStep() {
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->addWidget(new BusySpinner(40), 0, Qt::AlignHCenter);
    column->addWidget(centredNote(SignUpTexts::suProvisioningHint(), false));
    return box;
}

QWidget *SignupPage::_readyStep() {
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setSpacing(AppSpace::m);
    auto *check = new QLabel(QStringLiteral("✔"));
    check->setAlignment(Qt::AlignCenter);
    check->setProperty("role", QStringLiteral("signInSuccess"));
    AppStyle::setSize(check, TextSize::heroLarge);
    column->addWidget(check);
    // The account's host, the ID trimmed as it was sent plus the domain. It is laid out left to
    // right so that the right-to-left languages do not reorder its parts.
    auto *host = new QLabel(_controller->text(SignupField::subdomain).trimmed() + QLatin1Char('.') + ApiConfig::apiDomain());
    host->setObjectName(QStringLiteral("newHost"));
    host->setLayoutDirection(Qt::LeftToRight);
    host->setAlignment(Qt::AlignCenter);
    column->addWidget(host);
    column->addWidget(centredNote(SignUpTexts::suReadyHint(), false));
    _primary = new PrimaryButton(SignUpTexts::suGoLogin(), [this] { _controller->enter(); });
    _primary->setObjectName(QStringLiteral("goLoginButton"));
    column->addWidget(_primary);
    return box;
}

// Serves the failed and the timed-out step; it has a message but no main button, so _primary stays
// null.
QWidget *SignupPage::_endStep(const QString &message) {
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new InlineMessage(message));
    return box;
}

void SignupPage::sync() {
    const SignupController &c = *_controller;
    // True only in the provisioning step, matching what leave() refuses.
    setProperty("refusesPop", !c.canLeave());
    const bool busy = c.busy();
    for (const auto &[which, edit] : _fields) edit->setEnabled(!busy);
    for (const auto &[which, label] : _fieldErrors) {
        // A field without a message gets an empty, hidden line, so messages of an earlier create
        // disappear.
        const std::optional<QString> message = c.fieldError(which);
        label->setText(message.value_or(QString()));
        label->setVisible(message.has_value());
    }
    // Written only when it differs, as happens with a new suggestion: setText moves the cursor to
    // the end, which would disturb typing in the middle of the ID.
    if (QLineEdit *sub = field(SignupField::subdomain); sub && sub->text() != c.text(SignupField::subdomain)) {
        sub->setText(c.text(SignupField::subdomain));
    }
    if (_availability) {
        switch (c.availability()) {
        case SubdomainAvailability::unknown:
            _availability->setText(QStringLiteral("🔗 ") + SignUpTexts::suSubdomainHint());
            AppStyle::mark(_availability, "availability", QStringLiteral("unknown"));
            break;
        case SubdomainAvailability::available:
            _availability->setText(QStringLiteral("✓ ") + SignUpTexts::suSubdomainFree());
            // The mark for available is "free"; a style rule has to use that word.
            AppStyle::mark(_availability, "availability", QStringLiteral("free"));
            break;
        case SubdomainAvailability::taken:
            _availability->setText(QStringLiteral("✗ ") + SignUpTexts::suSubdomainTaken());
            AppStyle::mark(_availability, "availability", QStringLiteral("taken"));
            break;
        }
    }
    if (_country) {
        _country->setEnabled(!busy);
        _country->setCurrentIndex(_country->findData(c.country()));
    }
    if (_currency) {
        _currency->setEnabled(!busy);
        // This is how a currency that chooseCountry changed reaches the box.
        _currency->setCurrentIndex(_currency->findData(c.baseCurrency()));
    }
    if (_terms) _terms->setEnabled(!busy);
    if (_code) _code->setEnabled(!busy);
    if (_back) _back->setEnabled(!busy);
    if (_resend) _resend->setEnabled(!busy);
    if (_primary) _primary->setBusy(busy);
    // _info and _errorSlot are used without a test because buildForm makes them in every step.
    _info->setText(c.info().value_or(QString()));
    _info->setVisible(c.info().has_value());
    InlineMessage::follow(_errorSlot, _errorBox, c.error());
}

}  // namespace kelu

/*
 * Runs two guarded flows, the account check and the sign-up, as coroutines on one launcher. A
 * public method refuses while either busy flag is set, then sets its own flag and emits changed()
 * before the coroutine starts; the coroutine clears the flag, stores its outcome and emits again.
 * Listeners read the state back through the getters, so state is written before each signal.
 */
#include "features/sign_in/account_setup_controller.h"

#include "base/text/subdomain_text.h"
#include "core/l10n/account_setup_texts.h"
#include "core/l10n/connection_texts.h"
#include "core/l10n/text_table.h"
#include "core/utils/validators.h"
#include "data/network/api_exception.h"
#include "data/services/auth_service.h"
#include "presentation/kit/failure_text.h"
#include "presentation/kit/task_launcher.h"

#include <QPointer>

namespace kelu {

AccountSetupController::AccountSetupController(AuthService &auth, std::shared_ptr<ApiClient> client,
                                               AccountSetupActions actions, QObject *parent)
    : QObject(parent), _auth(auth), _client(std::move(client)), _actions(std::move(actions)),
      _launcher(new TaskLauncher(this, QStringLiteral("account setup"))) {}

QString AccountSetupController::setAccountId(const QString &typed) {
    const QString kept = QString::fromStdString(SubdomainText::allowedOnly(typed.toStdString()));
    // An old failure goes only when the held text really changes: with "shop" held, typing "shop!"
    // still keeps "shop", and the message stays.
    const bool clears = _error.has_value() && kept != _accountId;
    _accountId = kept;
    if (clears) {
        _error.reset();
        emit changed();
    }
    return kept;
}

void AccountSetupController::submit() {
    if (!actionsEnabled()) return;
    _error.reset();
    _fieldError = Validators::subdomainError(_accountId);
    if (_fieldError) {
        emit changed();
        return;
    }
    _busy = true;
    emit changed();
    _launcher->start(_check(_accountId.trimmed()), [] {});
}

QCoro::Task<void> AccountSetupController::_check(QString id) {
    // The controller can be destroyed during the await, so the outcome waits in a local and
    // members are touched only after the check of self.
    QPointer<AccountSetupController> self(this);
    std::optional<QString> failure;
    try {
        co_await _auth.setupAccount(id);
    } catch (const ApiException &error) {
        failure = failureText(error);
    } catch (...) {
        failure = ConnectionTexts::genericError();
    }
    if (!self) co_return;
    _busy = false;
    _error = failure;
    emit changed();
    // This comes last because the callback may take the screen away.
    if (!failure && _actions.accountConfigured) _actions.accountConfigured();
}

void AccountSetupController::createAccount() {
    if (!actionsEnabled()) return;
    _signupBusy = true;
    _error.reset();
    _info.reset();
    emit changed();
    _launcher->start(_signUp(), [] {});
}

QCoro::Task<void> AccountSetupController::_signUp() {
    QPointer<AccountSetupController> self(this);
    auto service = std::make_shared<SignupService>(_client, _actions.languageCode, QStringLiteral("windows"),
                                                   _actions.webOrigin);
    std::optional<rest::SignupOptions> options;
    try {
        options = co_await service->options();
    } catch (...) {
    }
    if (!self) co_return;
    std::optional<QString> info;
    // A failed request leaves options empty and ends in the same note as the hidden mode.
    if (!options || options->mode == rest::SignupMode::hidden) {
        info = AccountSetupTexts::suVisitSite();
    } else if (options->mode == rest::SignupMode::native) {
        if (_actions.openWizard) {
            // The sign-up flag stays set until the wizard has closed, hence a second check of
            // self.
            co_await _actions.openWizard(service);
            if (!self) co_return;
        }
    } else {
        const QUrl url(options->webUrl, QUrl::StrictMode);
        // Only a secure web page is handed to the browser.
        const bool usable = url.isValid() && url.scheme() == QStringLiteral("https") && !url.host().isEmpty();
        if (!usable) {
            info = AccountSetupTexts::suVisitSite();
        } else {
            // A missing openUrl counts as a failed opening.
            const bool opened = _actions.openUrl && _actions.openUrl(url);
            info = opened ? AccountSetupTexts::suAfterWeb() : AccountSetupTexts::suOpenFailed();
        }
    }
    _info = info;
    _signupBusy = false;
    emit changed();
}

void AccountSetupController::pairLanTerminal() {
    if (!actionsEnabled() || !_actions.lanTerminal) return;
    _launcher->start(_actions.lanTerminal(), [] {});
}

}  // namespace kelu

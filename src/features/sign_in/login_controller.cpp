/*
 * Runs one sign-in at a time and keeps what the form shows about it. submit() checks the fields
 * and starts _submit(), which sets _busy, waits for the session controller and turns the outcome
 * into an error text, a question or the signedIn callback. A listener to changed() only has to
 * read the getters again. Setting the user name or the password emits nothing.
 */
#include "features/sign_in/login_controller.h"

#include "core/l10n/connection_texts.h"
#include "core/l10n/sign_in_texts.h"
#include "core/logging/app_logger.h"
#include "data/services/auth_service.h"
#include "presentation/kit/failure_text.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/navigation/session_controller.h"

#include <QPointer>

namespace kelu {

LoginController::LoginController(SessionController &session, std::optional<QString> rememberedUsername,
                                 bool expired, LoginActions actions, QObject *parent)
    : QObject(parent), _session(session), _actions(std::move(actions)),
      _launcher(new TaskLauncher(this, QStringLiteral("sign-in"))) {
    if (rememberedUsername && !rememberedUsername->isEmpty()) {
        _username = *rememberedUsername;
        _remember = true;
    }
    if (expired) _error = SignInTexts::sessionExpiredBody();
}

void LoginController::toggleRemember() {
    if (_busy) return;
    _remember = !_remember;
    emit changed();
}

void LoginController::togglePasswordHidden() {
    _passwordHidden = !_passwordHidden;
    emit changed();
}

void LoginController::submit() {
    if (_busy) return;
    _error.reset();
    _usernameError.reset();
    _passwordError.reset();
    if (_username.trimmed().isEmpty()) _usernameError = SignInTexts::usernameRequired();
    if (_password.trimmed().isEmpty()) _passwordError = SignInTexts::passwordRequired();
    // Both fields are checked before returning, so two empty fields show both messages at once.
    if (_usernameError || _passwordError) {
        emit changed();
        return;
    }
    _launcher->start(_submit(false), [] {});
}

QCoro::Task<void> LoginController::_submit(bool force) {
    // The controller may be destroyed while the coroutine waits, so a co_await that is followed by
    // member access needs a new check of this pointer.
    QPointer<LoginController> self(this);
    _error.reset();
    _busy = true;
    emit changed();
    LoginRequest request;
    // The name loses its outer spaces, but the password is sent as typed, since spaces may belong
    // to it.
    request.username = _username.trimmed();
    request.password = _password;
    request.remember = _remember;
    request.force = force;
    std::optional<ApiException> refused;
    bool failed = false;
    try {
        co_await _session.login(request);
    } catch (const ApiException &error) {
        // The refusal is copied out because co_await is not allowed inside a catch handler, and
        // the conflict question below has to wait for an answer.
        refused = error;
    } catch (const std::exception &error) {
        failed = true;
        AppLogger::instance().error(LogCategory::app, "sign-in failed", error.what());
    } catch (...) {
        failed = true;
        AppLogger::instance().error(LogCategory::app, "sign-in failed");
    }
    if (!self) co_return;
    _busy = false;
    if (refused && refused->isSessionConflict() && _actions.confirmForce) {
        // _busy is already false here, so the form shows as idle while the question is open; a no
        // leaves it without an error.
        emit changed();
        const ApiException conflict = *refused;
        const bool takeOver = co_await _actions.confirmForce(conflict);
        if (!self) co_return;
        if (takeOver) co_await _submit(true);
        co_return;
    }
    if (refused) _error = failureText(*refused);
    if (failed) _error = ConnectionTexts::genericError();
    if (!refused && !failed && _actions.signedIn) _actions.signedIn();
    emit changed();
}

void LoginController::changeAccount() {
    if (_busy) return;
    _launcher->start(_session.changeAccount(), [] {});
}

void LoginController::pairDevice() {
    if (_busy || !_actions.pairDevice) return;
    _launcher->start(_actions.pairDevice(), [this] {
        if (_actions.deviceModeOn) _actions.deviceModeOn();
    });
}

}  // namespace kelu

/*
 * Turns what the AuthService reports into the session state that listeners read. An operation
 * builds a fresh SessionState and hands it to _set(), which stores and announces it; refresh()
 * alone starts from a copy of the present one. The coroutines can outlive the controller, so after
 * an await they check a QPointer to it before they change the state. start() must have run for a
 * 401 reported by the client to sign the user out.
 */
#include "presentation/navigation/session_controller.h"

#include "core/logging/app_logger.h"
#include "base/money/money_format.h"
#include "core/services/storage_service.h"
#include "data/network/api_client.h"
#include "data/network/api_exception.h"
#include "data/repositories/product_repository.h"
#include "data/services/auth_service.h"
#include "presentation/kit/failure_text.h"
#include "presentation/kit/task_launcher.h"

#include <QPointer>
#include <QTimer>

#include <exception>

namespace kelu {

namespace {

// Runs a task nobody waits for; a failure of it goes unseen.
QCoro::Task<void> quietly(QCoro::Task<void> task) {
    try {
        co_await std::move(task);
    } catch (...) {
    }
}

}  // namespace

SessionController::SessionController(AuthService &auth, ApiClient &client,
                                     StorageService &storage, ProductRepository &products,
                                     QObject *parent)
    : QObject(parent), _auth(auth), _client(client), _storage(storage), _products(products) {}

// Only a started controller has put its callback into the client, so only then is it taken out;
// the client must still exist here.
SessionController::~SessionController() {
    if (_started) _client.setOnUnauthorized({});
}

void SessionController::start() {
    if (_started) return;
    _started = true;
    QPointer<SessionController> self(this);
    _client.setOnUnauthorized([self] {
        if (self) self->forceLogout();
    });
    // The zero timer lets start() return first, so listeners connected right after it still hear
    // how the bootstrap ends. With this as context, the timer does nothing once the controller is
    // gone.
    QTimer::singleShot(0, this, [this] {
        auto run = bootstrap();
        (void)run;
    });
}

std::optional<QString> SessionController::_storedSubdomain() const { return _storage.subdomain(); }

void SessionController::_set(SessionState next) {
    // Stored before the signal, since slots called by changed() read the new value through
    // state().
    _state = std::move(next);
    emit changed();
}

void SessionController::_applyStore(const AppSession &session) {
    MoneyFormat::setCurrencySymbol(session.settings.currencySymbol);
}

QCoro::Task<void> SessionController::bootstrap() {
    QPointer<SessionController> self(this);
    std::optional<StartDestination> destination;
    std::optional<BootstrapFailure> failure;
    // Every way out of this block fills either the destination or the failure, which is why the
    // switch below can read *destination unchecked.
    try {
        destination = co_await _auth.bootstrap();
    } catch (const ApiException &error) {
        failure = BootstrapFailure{failureText(error)};
        AppLogger::instance().error(LogCategory::app, "session bootstrap failed",
                                    error.message().toStdString());
    } catch (const std::exception &error) {
        failure = BootstrapFailure{};
        AppLogger::instance().error(LogCategory::app, "session bootstrap failed", error.what());
    } catch (...) {
        failure = BootstrapFailure{};
        AppLogger::instance().error(LogCategory::app, "session bootstrap failed");
    }
    if (!self) co_return;
    if (failure) {
        // Recorded before the signal: the splash reads bootstrapFailure() inside its slot.
        _failure = std::move(failure);
        emit bootstrapFailed();
        co_return;
    }
    _failure.reset();

    SessionState next;
    next.subdomain = _storedSubdomain();
    switch (*destination) {
    case StartDestination::home: {
        const std::optional<AppSession> session = _auth.session();
        if (!session) {
            // The stored session went away meanwhile: sign in again.
            next.status = SessionStatus::unauthenticated;
            _set(std::move(next));
            co_return;
        }
        // The currency symbol is set before changed() goes out, so amounts drawn in answer to it
        // already use it.
        _applyStore(*session);
        next.status = SessionStatus::authenticated;
        next.session = session;
        // refresh() returns at once unless the state is authenticated, so this has to come before
        // it is started.
        _set(std::move(next));
        // The refresh runs on; its failure is logged, never lost.
        (new TaskLauncher(this, QStringLiteral("session refresh")))->start(refresh(), [] {});
        co_return;
    }
    case StartDestination::login:
        next.status = SessionStatus::unauthenticated;
        break;
    case StartDestination::accountSetup:
        next.status = SessionStatus::needsAccount;
        break;
    }
    _set(std::move(next));
}

QCoro::Task<AppSession> SessionController::login(LoginRequest request) {
    QPointer<SessionController> self(this);
    const AppSession session = co_await _auth.login(std::move(request));
    // The caller gets its session even when the controller has gone; only the state change is
    // skipped.
    if (self) {
        _applyStore(session);
        SessionState next;
        next.status = SessionStatus::authenticated;
        next.session = session;
        next.subdomain = _storedSubdomain();
        _set(std::move(next));
    }
    co_return session;
}

QCoro::Task<void> SessionController::logout() {
    QPointer<SessionController> self(this);
    co_await _auth.logout();
    if (!self) co_return;
    SessionState next;
    next.status = SessionStatus::unauthenticated;
    next.subdomain = _storedSubdomain();
    _set(std::move(next));
}

QCoro::Task<void> SessionController::refresh() {
    if (_state.status != SessionStatus::authenticated || !_state.session) co_return;
    QPointer<SessionController> self(this);
    std::optional<AppSession> fresh;
    bool unauthorized = false;
    try {
        fresh = co_await _auth.refreshSession();
    } catch (const ApiException &error) {
        unauthorized = error.statusCode() == 401;
    } catch (...) {
        // A refresh that fails keeps the session in force.
    }
    if (!self) co_return;
    // The client's own 401 reaction may already have signed the user out; forceLogout() then finds
    // another status and does nothing.
    if (unauthorized) {
        forceLogout();
        co_return;
    }
    // A sign-out that happened meanwhile keeps its state: a session belongs only to a signed-in one.
    if (!fresh || _state.status != SessionStatus::authenticated) co_return;
    _applyStore(*fresh);
    _set(_state.copyWith(*fresh));
}

QCoro::Task<void> SessionController::changeAccount() {
    QPointer<SessionController> self(this);
    // The state moves only after both steps: an exception from either reaches the caller and skips
    // the change to needsAccount.
    co_await _products.clearCatalog();
    co_await _auth.changeAccount();
    if (!self) co_return;
    SessionState next;
    next.status = SessionStatus::needsAccount;
    _set(std::move(next));
}

void SessionController::accountConfigured() {
    SessionState next;
    next.status = SessionStatus::unauthenticated;
    next.subdomain = _storedSubdomain();
    _set(std::move(next));
}

void SessionController::markLoggedOut() {
    // Already signed out: returning here also keeps the expired mark that a forced sign-out set.
    if (_state.status == SessionStatus::unauthenticated) return;
    SessionState next;
    next.status = SessionStatus::unauthenticated;
    next.subdomain = _storedSubdomain();
    _set(std::move(next));
}

void SessionController::forceLogout() {
    // Several requests can meet a 401 together: the first one changes the status and the others
    // stop here, so the sign-out is announced once.
    if (_state.status != SessionStatus::authenticated) return;
    auto clearing = quietly(_auth.clearLocalSession());
    (void)clearing;
    SessionState next;
    next.status = SessionStatus::unauthenticated;
    next.subdomain = _storedSubdomain();
    next.expired = true;
    _set(std::move(next));
}

}  // namespace kelu

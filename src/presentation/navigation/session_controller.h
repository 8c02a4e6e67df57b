// SessionController: the one source of truth for who is signed in on this device. It holds no
// data of its own: the account, tokens and session live in the storage and change through the
// AuthService; each operation's outcome becomes one new SessionState, and every new state is
// announced through changed(), even when it equals the previous one.
//
// start() installs the reaction to an expired token (any 401 the ApiClient reports signs the
// user out) and queues the bootstrap, which decides the first screen. A bootstrap that fails
// keeps the state at loading and records the failure (bootstrapFailure()), which the splash
// shows with a retry; the failure is logged.
#pragma once

#include "presentation/navigation/session_state.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace kelu {

class ApiClient;
class AuthService;
class ProductRepository;
class StorageService;
struct LoginRequest;

// Why the bootstrap failed: the server's message when it gave one; none means the screen shows
// its generic text.
struct BootstrapFailure {
    std::optional<QString> serverMessage;
};

class SessionController : public QObject {
    Q_OBJECT
public:
    SessionController(AuthService &auth, ApiClient &client, StorageService &storage,
                      ProductRepository &products, QObject *parent = nullptr);
    ~SessionController() override;

    const SessionState &state() const { return _state; }
    const std::optional<BootstrapFailure> &bootstrapFailure() const { return _failure; }

    // Installs the 401 reaction and queues bootstrap on the event loop. Once.
    void start();

    // Decides the first screen from what is stored. Never throws: a failure is recorded.
    QCoro::Task<void> bootstrap();
    // Signs in; errors reach the caller and leave the state as it was.
    QCoro::Task<AppSession> login(LoginRequest request);
    QCoro::Task<void> logout();
    // Reloads the session from the server. Never fails: 401 signs out, anything else is ignored.
    QCoro::Task<void> refresh();
    // Clears the catalog, the account-bound preferences and both tokens: back to account setup.
    QCoro::Task<void> changeAccount();
    void accountConfigured();
    // For callers that signed the user out through AuthService themselves.
    void markLoggedOut();
    // The reaction to a 401 while signed in; synchronous, the local clearing is not awaited.
    void forceLogout();

signals:
    void changed();
    void bootstrapFailed();

private:
    void _set(SessionState next);
    void _applyStore(const AppSession &session);
    std::optional<QString> _storedSubdomain() const;

    AuthService &_auth;
    ApiClient &_client;
    StorageService &_storage;
    ProductRepository &_products;
    SessionState _state;
    std::optional<BootstrapFailure> _failure;
    bool _started = false;
};

}  // namespace kelu

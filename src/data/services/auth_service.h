// AuthService: the device's standing with the tenant's cloud — the account (subdomain), the
// device registration, the signed-in user and the POS cashier profile.
//
// It keeps no state of its own: everything lives in the preferences and the secure store
// (through StorageService), in the client's two tokens and in the V2Api base URL. It is the only
// writer of the account, the session and the two tokens. The tokens go to the secure store
// only, never to the preferences.
#pragma once

#include "core/models/cashier.h"
#include "core/session/app_session.h"
#include "data/services/start_destination.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kelu {

class ApiClient;
class StorageService;
class V2Api;

// The arguments of AuthService::login.
struct LoginRequest {
    QString username;  // trimmed by the sign-in screen
    QString password;  // as typed
    bool remember = false;
    bool force = false;  // end the user's other sessions
};

class AuthService {
public:
    // The tenant API base URL of a subdomain; none for a subdomain that breaks the rule.
    using BaseUrlBuilder = std::function<std::optional<QString>(const QString &subdomain)>;
    // The computer's name; none or empty when it cannot be read.
    using ComputerNameReader = std::function<std::optional<QString>()>;

    // buildBaseUrl empty: ApiConfig::v2BaseUrl. computerName empty: the host name.
    AuthService(std::shared_ptr<ApiClient> client, std::shared_ptr<StorageService> storage,
                std::shared_ptr<V2Api> v2, BaseUrlBuilder buildBaseUrl = {},
                ComputerNameReader computerName = {});

    // Decides the first screen; loads the stored tokens into the client and the base URL into
    // V2Api (nothing is loaded when there is no account). A stored cashier profile whose
    // integrity tag does not match signs the cashier out first.
    QCoro::Task<StartDestination> bootstrap();
    // Checks that the account answers (GET /health), then stores the subdomain and the base
    // URL and points V2Api at it. Fails with ApiException, storing nothing.
    QCoro::Task<void> setupAccount(QString subdomain);
    QCoro::Task<AppSession> login(LoginRequest request);
    // The session reloaded from the server and stored; none when there is no base URL or the
    // server fails with anything but 401 (which is passed on).
    QCoro::Task<std::optional<AppSession>> refreshSession();
    // Opens a POS session for the signed-in user on this device, registering the device first
    // when it has no token; one 401 re-registers and attaches again, a second logs out.
    QCoro::Task<Cashier> openPos();
    // Tells the server this device leaves the POS. Never fails.
    QCoro::Task<void> releasePos();
    QCoro::Task<void> logout();
    QCoro::Task<void> clearLocalSession();
    QCoro::Task<void> changeAccount();

    std::optional<QString> subdomain() const;
    std::optional<AppSession> session() const;
    std::optional<Cashier> currentCashier() const;
    std::optional<QString> token() const;

private:
    struct DeviceInfo {
        QString name;
        QString platform;
    };

    QCoro::Task<void> _checkHealth(QString baseUrl);
    QCoro::Task<void> _ensureDeviceRegistered();
    QCoro::Task<Cashier> _attachDevice(bool reportUnauthorized);
    DeviceInfo _deviceInfo() const;
    QCoro::Task<void> _rememberDeviceRole(const Json &session);
    std::optional<QString> _baseUrlFor(const QString &subdomain) const;

    std::shared_ptr<ApiClient> _client;
    std::shared_ptr<StorageService> _storage;
    std::shared_ptr<V2Api> _v2;
    BaseUrlBuilder _buildBaseUrl;
    ComputerNameReader _computerName;
};

}  // namespace kelu

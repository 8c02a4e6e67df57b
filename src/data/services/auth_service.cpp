/*
 * Manages the till's account, the cashier's sign-in and the device's registration. Two tokens run
 * through it: the cashier's, from login, and the device's, from registration. Both are kept in
 * storage and held by the client that sends the requests, so code that changes one of them has to
 * bring the two places into line. The order is account first, then login, then openPos, which
 * registers the device if needed and attaches it; bootstrap restores the stored state at start-up.
 */
#include "data/services/auth_service.h"

#include "core/logging/app_logger.h"
#include "core/logging/credential_mask.h"
#include "core/services/api_config.h"
#include "core/services/storage_service.h"
#include "data/network/api_client.h"
#include "data/network/api_exception.h"
#include "data/v2/v2_api.h"

#include <QSysInfo>

namespace kelu {

namespace {

QString qText(const std::string &utf8) { return QString::fromStdString(utf8); }

bool hasText(const std::optional<QString> &value) { return value && !value->isEmpty(); }

// The restaurant role of a session reply: "pos" → "device" → "restaurant_role", each level read
// leniently; an empty text counts as none.
std::optional<QString> deviceRoleOf(const Json &session) {
    const Json pos = asMap(jsonField(session, "pos"));
    const Json device = asMap(jsonField(pos, "device"));
    const QString role = qText(asString(jsonField(device, "restaurant_role")));
    if (role.isEmpty()) return std::nullopt;
    return role;
}

// Tokens the client is about to hold are masked in every later log line.
void maskInLogs(const std::optional<QString> &token) {
    if (token) logmask::registerSecret(token->toStdString());
}

// The "token" of a reply's data turned into text; empty when absent.
QString tokenOf(const Json &data) { return qText(asString(jsonField(data, "token"))); }

}  // namespace

AuthService::AuthService(std::shared_ptr<ApiClient> client,
                         std::shared_ptr<StorageService> storage, std::shared_ptr<V2Api> v2,
                         BaseUrlBuilder buildBaseUrl, ComputerNameReader computerName)
    : _client(std::move(client)),
      _storage(std::move(storage)),
      _v2(std::move(v2)),
      _buildBaseUrl(std::move(buildBaseUrl)),
      _computerName(std::move(computerName)) {
    // Both functions can be passed in; an empty one is replaced by the default, so later calls
    // need no test.
    if (!_buildBaseUrl) _buildBaseUrl = &ApiConfig::v2BaseUrl;
    if (!_computerName) {
        _computerName = []() -> std::optional<QString> { return QSysInfo::machineHostName(); };
    }
}

std::optional<QString> AuthService::_baseUrlFor(const QString &subdomain) const {
    return _buildBaseUrl(subdomain);
}

// ---- start-up -------------------------------------------------------------------------------

QCoro::Task<StartDestination> AuthService::bootstrap() {
    const std::optional<QString> storedBase = _storage->baseUrl();
    const std::optional<QString> sub = _storage->subdomain();
    if (!hasText(sub)) co_return StartDestination::accountSetup;

    const std::optional<QString> base = _baseUrlFor(*sub);
    if (!base) co_return StartDestination::accountSetup;
    // The address is derived anew from the subdomain at each start and stored only when it
    // differs, so a changed address rule reaches accounts that were set up earlier.
    if (storedBase != base) co_await _storage->saveAccount(*base, *sub);

    // A cashier profile that does not carry its own tag was changed outside the program: the
    // cashier is signed out and the profile is read from the server at the next sign-in.
    if (_storage->hasUntrustedCashier()) {
        AppLogger::instance().warn(LogCategory::app, "stored cashier profile failed its check");
        co_await clearLocalSession();
    }

    // Read after the profile check above, because that check may just have cleared the cashier
    // token.
    const std::optional<QString> cashierToken = co_await _storage->cashierToken();
    const std::optional<QString> deviceToken = co_await _storage->deviceToken();
    maskInLogs(cashierToken);
    maskInLogs(deviceToken);
    _client->setTokens(cashierToken, deviceToken);
    _v2->setBaseUrl(base);

    // Both are needed to skip the login: a token without a stored session, or a session whose
    // token was not remembered, leads to the login screen.
    if (hasText(cashierToken) && _storage->appSession()) co_return StartDestination::home;
    co_return StartDestination::login;
}

// ---- account --------------------------------------------------------------------------------

QCoro::Task<void> AuthService::_checkHealth(QString baseUrl) {
    const ApiResponse response = co_await _client->get(baseUrl, QStringLiteral("/health"));
    const Json &status = jsonField(response.body, "status");
    // Status 200 alone is not enough. The body must be an object whose "status" is the text "ok",
    // so another web server that happens to answer at that address is not taken for an account.
    const bool ok = response.statusCode == 200 && response.body.is_object() &&
                    status.is_string() && status.get<std::string>() == "ok";
    if (!ok) {
        throw ApiException(RequestFailure::unreachable, ApiErrorKind::network);
    }
}

QCoro::Task<void> AuthService::setupAccount(QString subdomain) {
    const QString sub = subdomain.trimmed();
    const std::optional<QString> base = _baseUrlFor(sub);
    // A subdomain that breaks the rule never shapes a host: it cannot be an account.
    if (!base) {
        throw ApiException(RequestFailure::unreachable, ApiErrorKind::network);
    }
    // Comes before the save: when the check throws, the account stored earlier stays as it was.
    co_await _checkHealth(*base);
    co_await _storage->saveAccount(*base, sub);
    _v2->setBaseUrl(base);
}

QCoro::Task<void> AuthService::changeAccount() {
    co_await _storage->clearForAccountChange();
    _client->setTokens();
}

// ---- sign-in --------------------------------------------------------------------------------

QCoro::Task<AppSession> AuthService::login(LoginRequest request) {
    const std::optional<QString> sub = _storage->subdomain();
    // Without a stored subdomain that gives an address there is nowhere to sign in, so the login
    // fails before a request is sent.
    const std::optional<QString> base = hasText(sub) ? _baseUrlFor(*sub) : std::nullopt;
    if (!base) throw ApiException(RequestFailure::unexpected);

    Json body = Json::object();
    body["username"] = request.username.toStdString();
    body["password"] = request.password.toStdString();
    // The field is sent only when set; an ordinary login leaves it out.
    if (request.force) body["force"] = true;

    const Json data = co_await _v2->publicPost(*base, QStringLiteral("/auth/login"),
                                               std::move(body), true);
    const QString token = tokenOf(data);
    // Thrown before anything is stored, so a reply without a token leaves the earlier local state
    // in place.
    if (token.isEmpty()) throw ApiException(RequestFailure::unexpected);

    const AppSession session = AppSession::fromJson(asMap(data));
    co_await _rememberDeviceRole(data);
    if (request.remember) {
        co_await _storage->saveCashierToken(token);
        co_await _storage->saveRememberedUsername(request.username);
    } else {
        // The token then lives only in the client for this run. Clearing removes what an earlier
        // remembered login stored, so the next bootstrap finds no token and asks for a login.
        co_await _storage->clearCashierToken();
        co_await _storage->clearRememberedUsername();
    }
    co_await _storage->saveAppSession(session);

    const std::optional<QString> deviceToken = co_await _storage->deviceToken();
    // Registered for masking before the client starts to use them.
    maskInLogs(token);
    maskInLogs(deviceToken);
    _client->setTokens(token, deviceToken);
    _v2->setBaseUrl(base);
    co_return session;
}

QCoro::Task<void> AuthService::_rememberDeviceRole(const Json &session) {
    // A reply that names no role saves "none" in place of the earlier role.
    co_await _storage->saveDeviceRole(deviceRoleOf(session));
}

QCoro::Task<std::optional<AppSession>> AuthService::refreshSession() {
    // No address means no account is active yet, so there is nothing to ask.
    if (!_v2->baseUrl() || _v2->baseUrl()->isEmpty()) co_return std::nullopt;
    Json data;
    // Tells an answer from a failure; the data alone could not, as it starts out as null.
    bool answered = false;
    try {
        data = co_await _v2->get(QStringLiteral("/auth/me"), Json(), true);
        answered = true;
    } catch (const ApiException &error) {
        // A 401 means the sign-in is no longer accepted, and the caller must learn of it. Any
        // other API failure, such as a lost connection, gives none and leaves the stored session
        // untouched.
        if (error.statusCode() == 401) throw;
    }
    if (!answered) co_return std::nullopt;

    const AppSession session = AppSession::fromJson(asMap(data));
    co_await _rememberDeviceRole(data);
    co_await _storage->saveAppSession(session);
    co_return session;
}

// ---- POS session ----------------------------------------------------------------------------

AuthService::DeviceInfo AuthService::_deviceInfo() const {
    std::optional<QString> name;
    try {
        name = _computerName();
    } catch (...) {
        // A failing name lookup must not stop the registration; it is handled like a blank name.
        name.reset();
    }
    // The platform follows from the name: " TILL-1 " is sent as "TILL-1" with "windows", while a
    // blank name becomes "Cashier" with "web".
    if (!name || name->trimmed().isEmpty()) {
        return {QStringLiteral("Cashier"), QStringLiteral("web")};
    }
    return {name->trimmed(), QStringLiteral("windows")};
}

QCoro::Task<void> AuthService::_ensureDeviceRegistered() {
    const std::optional<QString> held = co_await _storage->deviceToken();
    // A device that already holds a token is not registered again, so openPos can call this each
    // time.
    if (hasText(held)) co_return;
    if (!_storage->baseUrl()) throw ApiException(RequestFailure::unexpected);

    const QString uuid = co_await _storage->getOrCreateDeviceUuid();
    const DeviceInfo info = _deviceInfo();
    const std::optional<QString> sub = _storage->subdomain();
    const std::optional<QString> base = _baseUrlFor(sub.value_or(QString()));
    if (!base) throw ApiException(RequestFailure::unexpected);

    Json body = Json::object();
    body["device_uuid"] = uuid.toStdString();
    body["device_name"] = info.name.toStdString();
    body["platform"] = info.platform.toStdString();
    body["app"] = "kelu-pos";
    body["subdomain"] = sub ? Json(sub->toStdString()) : Json();

    const Json data = co_await _v2->publicPost(*base, QStringLiteral("/device/register"),
                                               std::move(body), false);
    const QString token = tokenOf(data);
    if (token.isEmpty()) {
        throw ApiException(RequestFailure::unexpected, ApiErrorKind::server);
    }
    maskInLogs(token);
    co_await _storage->saveDeviceToken(token);
    // setTokens takes both tokens at once, so the cashier's current one is passed along to keep
    // it.
    _client->setTokens(_client->cashierToken(), token);
}

QCoro::Task<Cashier> AuthService::_attachDevice(bool reportUnauthorized) {
    V2PostOptions options;
    options.device = true;
    // Decides whether a 401 is reported to the client's forced logout; openPos turns that off for
    // its first try, which it can still recover from.
    options.reportUnauthorized = reportUnauthorized;
    const Json data = co_await _v2->post(QStringLiteral("/auth/attach"), std::nullopt, options);
    const Cashier cashier = Cashier::fromJson(asMap(jsonField(data, "cashier")));
    co_await _storage->saveCashier(cashier);
    co_return cashier;
}

QCoro::Task<Cashier> AuthService::openPos() {
    co_await _ensureDeviceRegistered();
    // Stays empty when the first attach gets a 401. The second try has to wait until after the
    // handler, since C++ does not allow co_await inside a catch block.
    std::optional<Cashier> cashier;
    try {
        cashier = co_await _attachDevice(false);
    } catch (const ApiException &error) {
        if (error.statusCode() != 401) throw;
    }
    if (cashier) co_return std::move(*cashier);

    // The server no longer knows the device token: register anew and attach once more. A
    // second 401 goes through the client's forced logout (the attach reports it this time).
    co_await _storage->clearDeviceToken();
    // The client's copy goes as well as the stored one. Had the stored token remained,
    // _ensureDeviceRegistered would return early and no new registration would take place.
    _client->setTokens(_client->cashierToken(), std::nullopt);
    co_await _ensureDeviceRegistered();
    const Cashier again = co_await _attachDevice(true);
    co_return again;
}

// Failures of the release request are logged and not passed on, so a server that cannot be reached
// does not hold up the caller.
QCoro::Task<void> AuthService::releasePos() {
    try {
        V2PostOptions options;
        options.device = true;
        co_await _v2->post(QStringLiteral("/device/release"), std::nullopt, options);
    } catch (const std::exception &error) {
        AppLogger::instance().warn(LogCategory::app, "device release failed",
                                   LogDetails{.error = error.what()});
    } catch (...) {
        AppLogger::instance().warn(LogCategory::app, "device release failed");
    }
}

// ---- sign-out -------------------------------------------------------------------------------

QCoro::Task<void> AuthService::logout() {
    // The server is told only when there is an address and a token to sign out with; otherwise
    // only the local part runs.
    if (hasText(_v2->baseUrl()) && hasText(_client->cashierToken())) {
        try {
            co_await _v2->post(QStringLiteral("/auth/logout"));
        } catch (const ApiException &) {
            // The local session is cleared all the same.
        }
    }
    co_await clearLocalSession();
}

QCoro::Task<void> AuthService::clearLocalSession() {
    co_await _storage->clearCashierToken();
    co_await _storage->clearCashier();
    co_await _storage->clearAppSession();
    // The device token is kept, because the registration belongs to the machine and not to the
    // cashier: the next openPos goes straight to the attach.
    const std::optional<QString> deviceToken = co_await _storage->deviceToken();
    _client->setTokens(std::nullopt, deviceToken);
}

// ---- getters --------------------------------------------------------------------------------

std::optional<QString> AuthService::subdomain() const { return _storage->subdomain(); }
std::optional<AppSession> AuthService::session() const { return _storage->appSession(); }
std::optional<Cashier> AuthService::currentCashier() const { return _storage->cashier(); }
// Read from the client and not from storage, which holds no cashier token when the login was not
// to be remembered.
std::optional<QString> AuthService::token() const { return _client->cashierToken(); }

}  // namespace kelu

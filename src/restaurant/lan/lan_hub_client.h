// LanHubClient: the restaurant gateway of a device that is not the hub (a second till, a waiter
// station, a kitchen or queue display), over one TLS WebSocket to the hub. Commands go out as
// COMMAND messages (up to 3 attempts under one idempotency key), reads as QUERY messages, and
// the hub's events come back as change notices; "HUB_CONNECTED" follows every authentication so
// that screens reload.
//
// The hub's certificate is trusted by its pinned fingerprint only (no authority is asked). Both
// pairings (the code the hub shows, or the cloud's LAN secret) prove the key and the certificate
// fingerprint this device saw, so a relay in the middle cannot pair. By code the key comes from
// a key exchange blinded with the code (LanPake), so what a relay sees cannot be searched offline
// for the code either. A heartbeat of PINGs closes
// a link whose hub stopped answering; a link that ends fails every waiting request at once.
//
// The staff member's PIN is kept in memory only, for the device's session: after the hub was
// restarted (or the link came back) it is proven again for a new challenge.
#pragma once

#include "restaurant/rst_gateway.h"

#include <QString>

#include <chrono>
#include <coroutine>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QTimer;
class QWebSocket;

namespace kelu {

class RstException;

enum class HubLinkState { disconnected, connecting, online, revoked, updateRequired };

struct HubEndpoint {
    QString host;
    int port = 0;
    std::optional<QString> fingerprint; // 64 hex digits, any case
};

struct HubCredentials {
    using Json = nlohmann::ordered_json;

    QString pos;
    QString localToken;
    QString deviceRole = QStringLiteral("waiter");
    std::optional<std::int64_t> stationId;
    std::optional<QString> fingerprint;

    Json toJson() const;
    // None when "pos" or "local_token" is missing or empty.
    static std::optional<HubCredentials> fromJson(const Json &value);
};

struct LanHubClientTiming {
    std::chrono::milliseconds open{5000};
    std::chrono::milliseconds reply{10000}; // pairing HELLO, AUTH, QUERY
    std::chrono::milliseconds pairProof{120000};
    std::chrono::milliseconds command{5000};
    std::chrono::milliseconds ping{10000};
    std::chrono::milliseconds ack{2000};
    std::chrono::milliseconds retryDefault{400};
};

class LanHubClient : public RstGateway {
    Q_OBJECT
public:
    using Timing = LanHubClientTiming;

    static constexpr int kCommandAttempts = 3;
    static constexpr int kMissedPingsLimit = 3;

    LanHubClient(QString name, QString deviceUuid, Timing timing = {}, QObject *parent = nullptr);
    ~LanHubClient() override;

    // Authenticates with stored credentials, on the socket a pairing left open or a new one.
    QCoro::Task<void> connectTo(HubEndpoint endpoint, HubCredentials credentials);
    QCoro::Task<HubCredentials> pairViaCloud(HubEndpoint endpoint, QString lanSecret);
    QCoro::Task<HubCredentials> pairViaCode(HubEndpoint endpoint, QString code);
    // Closes the link; every waiting request fails with HUB_UNAVAILABLE.
    void teardown(bool keepState = false);

    QCoro::Task<Json> send(QString command, Json payload, std::optional<std::int64_t> expectedVersion = {},
                           std::optional<QString> idempotencyKey = {}) override;
    QCoro::Task<Json> floor() override;
    QCoro::Task<std::optional<Json>> sessionDetail(QString sessionUuid) override;
    QCoro::Task<std::optional<Json>> orderDetail(QString orderUuid) override;
    QCoro::Task<Json> openCounterOrders() override;
    QCoro::Task<Json> openTickets(std::optional<std::int64_t> stationId = {}) override;
    QCoro::Task<Json> readyQueueNumbers() override;
    QCoro::Task<Json> staffWithPin() override;
    QCoro::Task<QString> pinChallenge() override;
    QCoro::Task<Json> pendingQrRequests() override;
    QCoro::Task<Json> reservationsOn(QDateTime day) override;
    QCoro::Task<Json> openDeliveries() override;

    // The raw data of a QUERY reply.
    QCoro::Task<Json> query(QString name, Json args = Json::object());
    // Proves the PIN for a fresh challenge; its data becomes the current user.
    QCoro::Task<Json> verifyPin(std::int64_t userId, QString pin, QByteArray salt, int iterations);

    HubLinkState state() const { return _state; }
    const std::optional<QString> &configDigest() const { return _configDigest; }
    std::optional<std::int64_t> schemaVersion() const { return _schemaVersion; }
    std::int64_t lastSeq() const { return _lastSeq; }
    const Json &currentUser() const { return _currentUser; } // null when none
    const std::optional<QString> &seenFingerprint() const { return _seenFingerprint; }

signals:
    void stateChanged(HubLinkState state);
    void userChanged(const nlohmann::ordered_json &user); // null when none

public:
    // A request waiting for its reply (internal).
    struct Pending {
        std::optional<Json> reply;
        std::unique_ptr<RstException> error;
        std::coroutine_handle<> waiter; // the request, while it waits
    };

private:
    struct PinSession {
        std::int64_t userId = 0;
        QString pin;
        QByteArray salt;
        int iterations = 0;
    };

    QCoro::Task<void> open(QString host, int port, std::optional<QString> fingerprint);
    QCoro::Task<HubCredentials> pair(HubEndpoint endpoint, QString mode, QString secret);
    QCoro::Task<Json> request(QString type, Json payload, std::chrono::milliseconds timeout,
                              Json fields = Json::object());
    QCoro::Task<Json> attempt(QString command, Json payload, Json fields);
    QCoro::Task<bool> reverify();
    QCoro::Task<Json> listQuery(QString name, Json args);
    // An object read by one uuid argument; none when the data is not an object.
    QCoro::Task<std::optional<Json>> detailQuery(QString name, const char *key, QString uuid);
    Json helloPayload(const std::optional<QString> &pairing) const;
    void sendMessage(const QString &type, const QString &messageId, Json payload, Json fields);
    void settle(const std::string &messageId, std::optional<Json> reply, std::unique_ptr<RstException> error);
    void onText(const QString &text);
    void onClosed();
    void startHeartbeat();
    void tick();
    void setState(HubLinkState state);
    void setUser(Json user);
    // Ends the staff member's sign-in on this device: no current user, no PIN kept.
    void forgetUser();

    QString _name;
    QString _deviceUuid;
    Timing _timing;
    QWebSocket *_socket = nullptr;
    QTimer *_pingTimer = nullptr;
    QTimer *_ackTimer = nullptr;
    int _missedPings = 0;
    std::int64_t _lastSeq = 0;
    std::int64_t _ackedSeq = 0;
    std::map<std::string, Pending> _pending;
    HubLinkState _state = HubLinkState::disconnected;
    std::optional<QString> _configDigest;
    std::optional<std::int64_t> _schemaVersion;
    std::optional<QString> _hubEpoch;
    Json _currentUser;
    std::optional<PinSession> _pinSession;
    std::optional<QString> _seenFingerprint;
    std::optional<QString> _expectedFingerprint;
};

}  // namespace kelu

// One device's WebSocket on the hub, as RstHubServer keeps it: what its HELLO said, the nonce of
// its open challenge, who authenticated on it, its staff session and its command window.
#pragma once

#include "restaurant/domain/rst_actor.h"
#include "restaurant/lan/lan_protocol.h"
#include "restaurant/lan/lan_rate_window.h"
#include "restaurant/lan/rst_hub_server.h"

#include "restaurant/lan/lan_web_socket.h"

#include <QPointer>
#include <QTimer>

#include <deque>
#include <utility>
#include <vector>

namespace kelu {

struct RstHubServer::Connection {
    QPointer<LanWebSocket> socket;
    QString peer; // the source address, text form
    std::optional<QString> helloUuid;
    QString name;
    std::optional<QString> platform;
    std::optional<QString> pairing; // "CODE", "CLOUD" or other; none when not pairing
    std::optional<QString> nonceH;
    std::optional<LanPake::Start> pake; // the hub's side of a pairing by code, with nonceH
    bool authenticated = false;
    std::optional<QString> deviceUuid;
    std::optional<QString> deviceRole; // none counts as "waiter"
    std::optional<std::int64_t> stationId;
    std::optional<RstActor> actor;
    LanRateWindow commandTimes{RstHubServer::kCommandsPerSecond, 1000};
    std::optional<LanRateWindow> beforeAuthTimes;
    // Messages waiting for a free handler, with their frame sizes.
    std::deque<std::pair<nlohmann::ordered_json, qint64>> waiting;
    qint64 waitingBytes = 0;
    int running = 0;
    bool starting = false;
    // PIN challenges handed to this connection that may still be answered, oldest first.
    std::deque<QString> challenges;
    // Events written for this device and not yet sent: each text with the message_id it gets.
    std::vector<std::pair<LanProtocol::Stamped, QByteArray>> waitingEvents;
    QTimer authTimer;
    QTimer graceTimer;

    QString role() const { return deviceRole.value_or(QStringLiteral("waiter")); }
    bool isOpen() const { return socket && socket->isOpen(); }
};

}  // namespace kelu

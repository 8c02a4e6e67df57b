// One device's WebSocket on the hub, as RstHubServer keeps it: what its HELLO said, the nonce of
// its open challenge, who authenticated on it, its staff session and its command window.
#pragma once

#include "restaurant/domain/rst_actor.h"
#include "restaurant/lan/lan_rate_window.h"
#include "restaurant/lan/rst_hub_server.h"

#include <QPointer>
#include <QTimer>
#include <QWebSocket>

namespace kelu {

struct RstHubServer::Connection {
    QPointer<QWebSocket> socket;
    QString peer; // the source address, text form
    std::optional<QString> helloUuid;
    QString name;
    std::optional<QString> platform;
    std::optional<QString> pairing; // "CODE", "CLOUD" or other; none when not pairing
    std::optional<QString> nonceH;
    bool authenticated = false;
    std::optional<QString> deviceUuid;
    std::optional<QString> deviceRole; // none counts as "waiter"
    std::optional<std::int64_t> stationId;
    std::optional<RstActor> actor;
    LanRateWindow commandTimes{RstHubServer::kCommandsPerSecond, 1000};
    QTimer authTimer;
    QTimer graceTimer;

    QString role() const { return deviceRole.value_or(QStringLiteral("waiter")); }
    bool isOpen() const { return socket && socket->state() == QAbstractSocket::ConnectedState; }
};

}  // namespace kelu

// LanDiscoveryResponder: answers the devices' UDP DISCOVER datagrams (port 47610) with an OFFER
// naming the hub: its id, tenant tag, WebSocket port, the start of its certificate fingerprint,
// whether a pairing window is open, and its name. Malformed, foreign, over-long or too frequent
// datagrams (more than 5 a second from one address) get no answer.
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "restaurant/lan/lan_rate_window.h"

class QUdpSocket;

namespace kelu {

class LanDiscoveryResponder : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    struct Readings {
        std::function<std::optional<int>()> port;
        std::function<QString()> fingerprint;
        std::function<bool()> pairingOpen;
    };
    using Clock = std::function<std::int64_t()>; // milliseconds

    static constexpr int kPerSourcePerSecond = 5;

    LanDiscoveryResponder(QString pos, QString tenantTag, QString hubName, Readings readings,
                          QObject *parent = nullptr);
    ~LanDiscoveryResponder() override;

    // Binds once (later calls do nothing) on `address` (the IPv4 any-address by default) and the
    // port; throws std::runtime_error when the bind fails.
    void start(QHostAddress address = QHostAddress::AnyIPv4, quint16 port = 47610);
    std::optional<quint16> boundPort() const;

    // The OFFER for one datagram from `source`, or none when it gets no answer.
    std::optional<Json> answer(const QByteArray &datagram, const QString &source);

    void setClock(Clock clock) { _clock = std::move(clock); }

private:
    void readPending();

    QString _pos;
    QString _tenantTag;
    QString _hubName;
    Readings _readings;
    Clock _clock;
    QUdpSocket *_socket = nullptr;
    std::map<QString, LanRateWindow> _recentRequests;
};

}  // namespace kelu

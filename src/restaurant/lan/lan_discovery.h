// LanDiscovery: the device's UDP search for its hub. One DISCOVER datagram (with the device's
// tenant tag and a fresh nonce) goes to every broadcast target on the discovery port; for 3 s
// every OFFER that echoes the nonce is collected, one per hub id. No answer is no error: the
// result is then empty. Each search has its own socket and nonce, so two at once do not mix.
#pragma once

#include "restaurant/lan/hub_offer.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace kelu {

struct LanDiscoveryOptions {
    quint16 port = 47610;
    std::chrono::milliseconds listen{3000};
    // Where the DISCOVER goes; the broadcast targets of this computer's interfaces by default.
    std::function<QStringList()> targets;
};

class LanDiscovery {
public:
    using Options = LanDiscoveryOptions;

    explicit LanDiscovery(Options options = {}) : _options(std::move(options)) {}

    // Throws std::runtime_error when no socket can be bound.
    QCoro::Task<std::vector<HubOffer>> discover(std::optional<QString> wantedPos, QString tenantTag);

    // "255.255.255.255", then for each IPv4 address (four dotted parts, not loopback) its first
    // three parts and ".255", without repeats, in the order given.
    static QStringList broadcastTargets(const QStringList &interfaceAddresses);
    // The targets of this computer's interfaces (only the first one when they cannot be read).
    static QStringList systemBroadcastTargets();

private:
    Options _options;
};

}  // namespace kelu

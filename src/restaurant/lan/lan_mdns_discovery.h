// LanMdnsDiscovery: the device's DNS-SD browse for its hub's service "_kelupos._tcp" (through
// the Avahi daemon). For 3 s every service found is resolved; a resolved service becomes an
// offer when it names a hub id, fits the device's tenant tag (a device without a tag sees only
// hubs whose pairing window is open) and is the wanted hub, if one is wanted. It never fails:
// without a daemon, or when browsing cannot start, the offers so far (often none) come back.
#pragma once

#include "restaurant/lan/hub_offer.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace kelu {

class LanMdnsDiscovery {
public:
    explicit LanMdnsDiscovery(std::chrono::milliseconds browse = std::chrono::milliseconds(3000)) : _browse(browse) {}

    QCoro::Task<std::vector<HubOffer>> discover(std::optional<QString> wantedPos, QString tenantTag);

private:
    std::chrono::milliseconds _browse;
};

}  // namespace kelu

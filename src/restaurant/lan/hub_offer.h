// HubOffer: one hub that answered a search on the local network, by UDP (an OFFER datagram) or
// by DNS-SD (a resolved service and its TXT record). Both carry the same facts: where the hub
// listens, its id, its store's tenant tag, the start of its certificate fingerprint, whether its
// pairing window is open, and its name.
#pragma once

#include "restaurant/lan/lan_hub_client.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <map>
#include <optional>

namespace kelu {

struct HubOffer {
    using Json = nlohmann::ordered_json;

    static constexpr int kDefaultPort = 47600;

    QString host;
    int port = kDefaultPort;
    QString pos;
    QString tn; // tenant tag
    QString fp; // a leading part of the certificate fingerprint; may be empty
    bool pairingOpen = false;
    QString name;

    // The hub's address with the expected certificate fingerprint (or none).
    HubEndpoint endpoint(std::optional<QString> fingerprint) const;

    // An OFFER datagram's object, read leniently; `host` is the datagram's source address.
    static HubOffer fromDatagram(const Json &offer, const QString &host);
    // A resolved DNS-SD service: its host, its port and its TXT attributes.
    static HubOffer fromService(const QString &host, int servicePort, const std::map<QString, QString> &txt);

    // Whether a search for `wantedPos` (none: any hub) by a device of tenant tag `tenantTag`
    // takes this offer: a device without a tag sees only hubs whose pairing window is open.
    bool fits(const std::optional<QString> &wantedPos, const QString &tenantTag) const;
    // Whether the offer's fingerprint start agrees with the expected fingerprint: with none
    // expected, or an offer without one, every offer does.
    bool matchesFingerprint(const std::optional<QString> &expected) const;
};

}  // namespace kelu

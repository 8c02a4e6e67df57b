/*
 * Looks for hubs by sending one small JSON datagram to a list of IPv4 addresses, then sleeping
 * while a readyRead handler gathers the replies. The handler and the sleeping coroutine share one
 * map of offers keyed by `pos`; it is read out only after the socket is closed. Both run on the
 * caller's event loop, so the map needs no lock, but that loop must keep turning or no reply is
 * seen.
 */
#include "restaurant/lan/lan_discovery.h"

#include "restaurant/data/rst_json.h"
#include "restaurant/lan/lan_crypto.h"
#include "restaurant/lan/lan_protocol.h"

#include <QCoro/QCoroTimer>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>

#include <map>
#include <memory>
#include <stdexcept>

namespace kelu {

QStringList LanDiscovery::broadcastTargets(const QStringList &interfaceAddresses) {
    QStringList out{QStringLiteral("255.255.255.255")};
    for (const QString &address : interfaceAddresses) {
        const QStringList parts = address.split(QLatin1Char('.'));
        if (parts.size() != 4 || parts[0] == QLatin1String("127")) continue;
        const QString target = parts.mid(0, 3).join(QLatin1Char('.')) + QStringLiteral(".255");
        if (!out.contains(target)) out << target;
    }
    return out;
}

QStringList LanDiscovery::systemBroadcastTargets() {
    QStringList addresses;
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        if (interface.flags().testFlag(QNetworkInterface::IsLoopBack)) continue;
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            const QHostAddress ip = entry.ip();
            // IPv6 has no broadcast, and a link-local address (169.254.x.x) means the interface
            // was given no regular one.
            if (ip.protocol() != QAbstractSocket::IPv4Protocol || ip.isLoopback() || ip.isLinkLocal()) continue;
            addresses << ip.toString();
        }
    }
    return broadcastTargets(addresses);
}

QCoro::Task<std::vector<HubOffer>> LanDiscovery::discover(std::optional<QString> wantedPos, QString tenantTag) {
    using Json = nlohmann::ordered_json;
    auto socket = std::make_unique<QUdpSocket>();
    // Port 0 lets the system pick a free port; the replies come back to it.
    if (!socket->bind(QHostAddress::AnyIPv4, 0)) throw std::runtime_error("discovery socket: " + socket->errorString().toStdString());
    socket->setSocketOption(QAbstractSocket::MulticastTtlOption, 1);
    const QString nonce = LanCrypto::nonce();
    auto offers = std::make_shared<std::map<QString, HubOffer>>();
    QUdpSocket *raw = socket.get();
    QObject::connect(raw, &QUdpSocket::readyRead, raw, [raw, offers, nonce, wantedPos] {
        while (raw->hasPendingDatagrams()) {
            // Asking for one byte over the limit makes an over-long datagram show: cut to the
            // limit itself, it would look like one that just fits.
            const QNetworkDatagram datagram = raw->receiveDatagram(LanProtocol::kMaxDatagramBytes + 1);
            const QByteArray bytes = datagram.data();
            if (!datagram.isValid() || bytes.size() > LanProtocol::kMaxDatagramBytes) continue;
            const Json offer = Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
            if (offer.is_discarded() || !offer.is_object()) continue;
            if (J::string(offer.value("proto", Json())) != LanProtocol::kDiscoveryProto ||
                J::string(offer.value("op", Json())) != "OFFER" ||
                J::string(offer.value("nonce", Json())) != nonce.toStdString())
                continue;
            QHostAddress source = datagram.senderAddress();
            bool mapped = false;
            const quint32 v4 = source.toIPv4Address(&mapped);
            if (mapped) source = QHostAddress(v4);
            HubOffer found = HubOffer::fromDatagram(offer, source.toString());
            // An empty `wantedPos` counts as no filter. A second offer with the same `pos`
            // replaces the first.
            if (wantedPos && !wantedPos->isEmpty() && found.pos != *wantedPos) continue;
            (*offers)[found.pos] = std::move(found);
        }
    });
    Json discover = Json::object();
    discover["proto"] = LanProtocol::kDiscoveryProto;
    discover["op"] = "DISCOVER";
    discover["v"] = 1;
    discover["tn"] = tenantTag.toStdString();
    discover["nonce"] = nonce.toStdString();
    const QByteArray bytes = QByteArray::fromStdString(discover.dump());
    const QStringList targets = _options.targets ? _options.targets() : systemBroadcastTargets();
    for (const QString &target : targets) raw->writeDatagram(bytes, QHostAddress(target), _options.port);
    co_await QCoro::sleepFor(_options.listen);
    raw->close();
    std::vector<HubOffer> out;
    // The map hands the offers out in ascending order of `pos`, not in order of arrival.
    for (auto &[pos, offer] : *offers) out.push_back(std::move(offer));
    co_return out;
}

}  // namespace kelu

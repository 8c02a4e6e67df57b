/*
 * Waits on a UDP port and sends an OFFER back to the address and port each accepted request came
 * from. readPending() does the socket work and leaves the decision to answer(), which needs no
 * socket of its own. There the checks on size, JSON, protocol and tag come before the rate limit,
 * so a request they turn down uses up none of its source's allowance. The hub's port, fingerprint
 * and pairing state are read through callbacks at each request, so an offer shows their current
 * values.
 */
#include "restaurant/lan/lan_discovery_responder.h"

#include "restaurant/data/rst_json.h"
#include "restaurant/lan/lan_protocol.h"

#include <QDateTime>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <stdexcept>

#include <netinet/in.h>
#include <sys/socket.h>

namespace kelu {

LanDiscoveryResponder::LanDiscoveryResponder(QString pos, QString tenantTag, QString hubName, Readings readings,
                                             QObject *parent)
    : QObject(parent), _pos(std::move(pos)), _tenantTag(std::move(tenantTag)), _hubName(std::move(hubName)),
      _readings(std::move(readings)), _clock([] { return QDateTime::currentMSecsSinceEpoch(); }) {}

LanDiscoveryResponder::~LanDiscoveryResponder() = default;

void LanDiscoveryResponder::start(QHostAddress address, quint16 port) {
    if (_socket) return;
    auto *socket = new QUdpSocket(this);
    if (!socket->bind(address, port, QAbstractSocket::ReuseAddressHint)) {
        // Copied first, because the socket that holds the error text is deleted next.
        const std::string why = socket->errorString().toStdString();
        delete socket;
        throw std::runtime_error("discovery port: " + why);
    }
    // Offers stay on the local network: a time-to-live of one hop.
    const int ttl = 1;
    ::setsockopt(int(socket->socketDescriptor()), IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);
    // This option covers multicast only; the replies are unicast and get their hop limit from the
    // setsockopt call above.
    socket->setSocketOption(QAbstractSocket::MulticastTtlOption, 1);
    // Set only after a successful bind, so a failed start() can be tried again.
    _socket = socket;
    connect(_socket, &QUdpSocket::readyRead, this, &LanDiscoveryResponder::readPending);
}

// When start() was given port 0, this tells which port the system picked.
std::optional<quint16> LanDiscoveryResponder::boundPort() const {
    if (!_socket) return std::nullopt;
    return _socket->localPort();
}

void LanDiscoveryResponder::readPending() {
    while (_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = _socket->receiveDatagram(LanProtocol::kMaxDatagramBytes + 1);
        if (!datagram.isValid()) continue;
        const std::optional<Json> offer = answer(datagram.data(), datagram.senderAddress().toString());
        if (!offer) continue;
        _socket->writeDatagram(QByteArray::fromStdString(offer->dump()), datagram.senderAddress(),
                               quint16(datagram.senderPort()));
    }
}

std::optional<LanDiscoveryResponder::Json> LanDiscoveryResponder::answer(const QByteArray &datagram,
                                                                        const QString &source) {
    if (datagram.size() > LanProtocol::kMaxDatagramBytes) return std::nullopt;
    Json request = Json::parse(datagram.constData(), datagram.constData() + datagram.size(), nullptr, false);
    if (request.is_discarded()) return std::nullopt;
    // Valid JSON that is no object, such as [1], becomes an empty object: value() would throw on
    // it, while this way it fails the protocol check.
    if (!request.is_object()) request = Json::object();
    if (J::string(request.value("proto", Json())) != LanProtocol::kDiscoveryProto ||
        J::string(request.value("op", Json())) != "DISCOVER")
        return std::nullopt;
    const bool pairing = _readings.pairingOpen && _readings.pairingOpen();
    const QString tag = QString::fromStdString(J::string(request.value("tn", Json())));
    // A request without a tag is answered only while pairing is open. A tag that is present must
    // match, even during pairing.
    if (tag.isEmpty() ? !pairing : tag != _tenantTag) return std::nullopt;
    // Spoofed source addresses cannot grow the table without bound.
    if (_recentRequests.size() > 4096) _recentRequests.clear();
    // An address already in the map keeps its running count; only a new one gets a fresh window.
    auto window = _recentRequests.try_emplace(source, kPerSourcePerSecond, 1000).first;
    if (!window->second.allow(_clock())) return std::nullopt;
    // A hub without a port has nothing to connect to, so it stays silent.
    const std::optional<int> port = _readings.port ? _readings.port() : std::nullopt;
    if (!port) return std::nullopt;
    const QString fingerprint = _readings.fingerprint ? _readings.fingerprint() : QString();
    Json offer = Json::object();
    offer["proto"] = LanProtocol::kDiscoveryProto;
    offer["op"] = "OFFER";
    offer["v"] = 1;
    offer["vmin"] = 1;
    offer["tn"] = _tenantTag.toStdString();
    offer["pos"] = _pos.toStdString();
    offer["port"] = *port;
    offer["fp"] = fingerprint.left(32).toStdString();
    offer["pair"] = pairing ? 1 : 0;
    offer["name"] = _hubName.toStdString();
    // Echoed unchanged, because the searching device drops offers whose nonce is not its own.
    offer["nonce"] = request.value("nonce", Json());
    return offer;
}

}  // namespace kelu

/*
 * Builds an offer from either kind of search answer, then judges it by tenant tag and hub id in
 * fits() and by certificate start in matchesFingerprint().
 */
#include "restaurant/lan/hub_offer.h"

#include "restaurant/data/rst_json.h"

namespace kelu {

HubEndpoint HubOffer::endpoint(std::optional<QString> fingerprint) const {
    return HubEndpoint{host, port, std::move(fingerprint)};
}

// The offer must be a JSON object, since value() throws on any other type.
HubOffer HubOffer::fromDatagram(const Json &offer, const QString &host) {
    const auto text = [&](const char *key) { return QString::fromStdString(J::string(offer.value(key, Json()))); };
    HubOffer out;
    out.host = host;
    out.port = int(J::integer(offer.value("port", Json()), kDefaultPort));
    out.pos = text("pos");
    out.tn = text("tn");
    out.fp = text("fp");
    out.pairingOpen = J::intOrNull(offer.value("pair", Json())) == 1;
    out.name = text("name");
    return out;
}

HubOffer HubOffer::fromService(const QString &host, int servicePort, const std::map<QString, QString> &txt) {
    const auto value = [&](const char *key) {
        auto found = txt.find(QString::fromLatin1(key));
        return found == txt.end() ? QString() : found->second;
    };
    HubOffer out;
    out.host = host;
    bool parsed = false;
    const int port = value("port").toInt(&parsed);
    // A "port" attribute that parses as a number wins over the resolved port; an absent one or
    // "abc" falls back to servicePort.
    out.port = parsed ? port : servicePort;
    out.pos = value("pos");
    out.tn = value("tn");
    out.fp = value("fp");
    out.pairingOpen = value("pair") == QLatin1String("1");
    out.name = value("name");
    return out;
}

bool HubOffer::fits(const std::optional<QString> &wantedPos, const QString &tenantTag) const {
    // A tagged device needs the same tag, and an open pairing window does not make up for a
    // different one.
    if (tenantTag.isEmpty() ? !pairingOpen : tn != tenantTag) return false;
    return !wantedPos || wantedPos->isEmpty() || pos == *wantedPos;
}

bool HubOffer::matchesFingerprint(const std::optional<QString> &expected) const {
    if (!expected || expected->isEmpty() || fp.isEmpty()) return true;
    // The offer may carry just a prefix: "AB12" agrees with an expected "ab12cd", as case is
    // ignored.
    return expected->toLower().startsWith(fp.toLower());
}

}  // namespace kelu

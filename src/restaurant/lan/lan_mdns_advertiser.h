// LanMdnsAdvertiser: the hub's DNS-SD service "_kelupos._tcp" (through the Avahi daemon), with
// the same facts as a discovery OFFER in its TXT record. It never fails its caller: without a
// daemon, or when registering fails, there is no advertisement and one log line says why (the
// hub stays reachable by UDP discovery and by address).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace kelu {

class AppLogger;

class LanMdnsAdvertiser {
public:
    struct Record {
        QString fingerprint; // may be empty
        QString hubName;
        QString pos;
        bool pairing = false;
        int port = 0;
        QString tenantTag;
    };

    explicit LanMdnsAdvertiser(AppLogger *logger = nullptr);
    ~LanMdnsAdvertiser();

    // "Kelu POS – " and the hub's name, or the first 6 characters of pos when the name is empty.
    static QString instanceName(const Record &record);
    // The TXT attributes as "key=value": v, vmin, tn, pos, port, fp, pair, name.
    static QList<QByteArray> txt(const Record &record);

    // Replaces the running advertisement; true when one is registered now.
    bool start(const Record &record);
    void stop();
    bool isAdvertising() const;

private:
    struct Avahi;
    AppLogger *_logger;
    std::unique_ptr<Avahi> _running;
};

}  // namespace kelu

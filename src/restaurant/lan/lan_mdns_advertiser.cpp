/*
 * Publishes the hub as a DNS-SD service through the Avahi daemon. start() builds the event loop,
 * client and entry group in a local holder and keeps it only once the whole chain has succeeded,
 * so each early return releases what was made so far. Dropping the kept holder withdraws the
 * service.
 */
#include "restaurant/lan/lan_mdns_advertiser.h"

#include "core/logging/app_logger.h"
#include "restaurant/lan/lan_protocol.h"

#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/error.h>
#include <avahi-common/strlst.h>
#include <avahi-common/thread-watch.h>

namespace kelu {

struct LanMdnsAdvertiser::Avahi {
    AvahiThreadedPoll *poll = nullptr;
    AvahiClient *client = nullptr;
    AvahiEntryGroup *group = nullptr;

    // The order matters: the loop's thread is stopped first so that it cannot touch objects being
    // freed, the group goes before the client because freeing a client frees its groups too, and
    // the loop goes last because the client uses it. The checks allow for a holder only partly
    // built.
    ~Avahi() {
        if (poll) avahi_threaded_poll_stop(poll);
        if (group) avahi_entry_group_free(group);
        if (client) avahi_client_free(client);
        if (poll) avahi_threaded_poll_free(poll);
    }
};

namespace {

// Both do nothing, since start() reads the client's state and the return codes directly.
void onClientState(AvahiClient *, AvahiClientState, void *) {}
void onGroupState(AvahiEntryGroup *, AvahiEntryGroupState, void *) {}

} // namespace

LanMdnsAdvertiser::LanMdnsAdvertiser(AppLogger *logger) : _logger(logger) {}

LanMdnsAdvertiser::~LanMdnsAdvertiser() = default;

QString LanMdnsAdvertiser::instanceName(const Record &record) {
    // Without a hub name the first 6 characters of the pos are used: "a1b2c3d4" gives "a1b2c3".
    return QStringLiteral("Kelu POS \u2013 ") + (record.hubName.isEmpty() ? record.pos.left(6) : record.hubName);
}

QList<QByteArray> LanMdnsAdvertiser::txt(const Record &record) {
    const auto pair = [](const char *key, const QString &value) { return QByteArray(key) + '=' + value.toUtf8(); };
    // Only the first 32 characters of the fingerprint are sent, half of a 64-digit one, so the
    // record alone cannot supply a full pin.
    return {pair("v", QStringLiteral("1")),
            pair("vmin", QStringLiteral("1")),
            pair("tn", record.tenantTag),
            pair("pos", record.pos),
            pair("port", QString::number(record.port)),
            pair("fp", record.fingerprint.left(32)),
            pair("pair", record.pairing ? QStringLiteral("1") : QStringLiteral("0")),
            pair("name", record.hubName)};
}

bool LanMdnsAdvertiser::isAdvertising() const { return _running != nullptr; }

void LanMdnsAdvertiser::stop() { _running.reset(); }

bool LanMdnsAdvertiser::start(const Record &record) {
    // The old service is withdrawn first, so the new one does not clash with its own name. After a
    // false result nothing is advertised.
    stop();
    AppLogger &log = _logger ? *_logger : AppLogger::instance();
    auto avahi = std::make_unique<Avahi>();
    avahi->poll = avahi_threaded_poll_new();
    if (!avahi->poll) {
        log.warn(LogCategory::sync, "DNS-SD: no Avahi event loop; the hub is not advertised");
        return false;
    }
    int error = 0;
    avahi->client = avahi_client_new(avahi_threaded_poll_get(avahi->poll), AvahiClientFlags(0), onClientState,
                                     nullptr, &error);
    // Without a client the reason is in error, otherwise the client holds it.
    if (!avahi->client || avahi_client_get_state(avahi->client) != AVAHI_CLIENT_S_RUNNING) {
        const char *why = avahi_strerror(avahi->client ? avahi_client_errno(avahi->client) : error);
        log.info(LogCategory::sync, std::string("DNS-SD: no Avahi daemon is running (") + why +
                                        "); the hub is found by UDP discovery and by address only");
        return false;
    }
    avahi->group = avahi_entry_group_new(avahi->client, onGroupState, nullptr);
    AvahiStringList *strings = nullptr;
    // Each add returns the list's new head, which must be kept for the next add and for the single
    // free below.
    for (const QByteArray &entry : txt(record)) strings = avahi_string_list_add(strings, entry.constData());
    const QByteArray name = instanceName(record).toUtf8();
    // Offered on all interfaces, over IPv4 only; the null domain and host leave the daemon's
    // defaults. A missing group becomes an error code, so it skips the commit and ends in the
    // shared failure branch.
    int rc = avahi->group ? avahi_entry_group_add_service_strlst(avahi->group, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET,
                                                                 AvahiPublishFlags(0), name.constData(),
                                                                 LanProtocol::kServiceType, nullptr, nullptr,
                                                                 uint16_t(record.port), strings)
                          : AVAHI_ERR_FAILURE;
    avahi_string_list_free(strings);
    if (rc >= 0) rc = avahi_entry_group_commit(avahi->group);
    // The thread starts last, so everything above runs without the loop's lock.
    if (rc < 0 || avahi_threaded_poll_start(avahi->poll) < 0) {
        log.warn(LogCategory::sync, std::string("DNS-SD: the hub could not be advertised: ") + avahi_strerror(rc));
        return false;
    }
    log.info(LogCategory::sync, "DNS-SD: the hub is advertised as " + name.toStdString());
    _running = std::move(avahi);
    return true;
}

}  // namespace kelu

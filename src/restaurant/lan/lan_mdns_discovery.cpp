/*
 * Runs one Avahi browse for a set time and returns the hubs it resolved as offers, one for each
 * hub id. Avahi's thread calls onBrowsed when a service appears, which starts a resolver;
 * onResolved turns the answer into a HubOffer and appends it to the shared Browse. Meanwhile the
 * coroutine sleeps, then stops that thread, and only afterwards reads, filters and deduplicates
 * the list. The Browse is declared outside the scope of the Avahi objects because the callbacks
 * write to it until they are stopped.
 */
#include "restaurant/lan/lan_mdns_discovery.h"

#include "restaurant/lan/lan_protocol.h"

#include <QCoro/QCoroTimer>

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/address.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/strlst.h>
#include <avahi-common/thread-watch.h>

#include <map>
#include <memory>
#include <mutex>

namespace kelu {

namespace {

// The browse's state, shared with Avahi's own thread: the offers it resolved so far.
struct Browse {
    // onResolved holds this while it appends; discover() reads without it, since Avahi's thread
    // has ended by then.
    std::mutex lock;
    std::vector<HubOffer> resolved;
    // Set before the browser is created, so that onBrowsed finds it from its first call.
    // AvahiBrowse owns it.
    AvahiClient *client = nullptr;
};

std::map<QString, QString> txtOf(AvahiStringList *list) {
    std::map<QString, QString> out;
    for (AvahiStringList *item = list; item; item = avahi_string_list_get_next(item)) {
        char *key = nullptr;
        char *value = nullptr;
        size_t size = 0;
        if (avahi_string_list_get_pair(item, &key, &value, &size) < 0) continue;
        // An attribute without "=" has no value and is kept as an empty text; of a repeated key,
        // the entry later in the list wins.
        out[QString::fromUtf8(key)] = value ? QString::fromUtf8(value, qsizetype(size)) : QString();
        avahi_free(key);
        avahi_free(value);
    }
    return out;
}

void onResolved(AvahiServiceResolver *resolver, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event, const char *,
                const char *, const char *, const char *, const AvahiAddress *address, uint16_t port,
                AvahiStringList *txt, AvahiLookupResultFlags, void *data) {
    auto *browse = static_cast<Browse *>(data);
    if (event == AVAHI_RESOLVER_FOUND && address) {
        char text[AVAHI_ADDRESS_STR_MAX] = {};
        avahi_address_snprint(text, sizeof text, address);
        HubOffer offer = HubOffer::fromService(QString::fromLatin1(text), int(port), txtOf(txt));
        std::lock_guard<std::mutex> hold(browse->lock);
        browse->resolved.push_back(std::move(offer));
    }
    avahi_service_resolver_free(resolver); // a failed resolution is ignored
}

void onBrowsed(AvahiServiceBrowser *, AvahiIfIndex interface, AvahiProtocol protocol, AvahiBrowserEvent event,
               const char *name, const char *type, const char *domain, AvahiLookupResultFlags, void *data) {
    auto *browse = static_cast<Browse *>(data);
    // A service that vanishes during the browse is not followed up, so its offer stays.
    if (event != AVAHI_BROWSER_NEW || !browse->client) return;
    // The resolver is not kept: onResolved frees it at its first event, and freeing the client
    // frees those still waiting when the browse ends.
    avahi_service_resolver_new(browse->client, interface, protocol, name, type, domain, AVAHI_PROTO_INET,
                               AvahiLookupFlags(0), onResolved, browse);
}

// A daemon lost during the browse is not acted on; what was resolved until then still counts.
void onBrowserClientState(AvahiClient *, AvahiClientState, void *) {}

// Owns the Avahi objects of one browse; stops the thread before freeing anything.
struct AvahiBrowse {
    AvahiThreadedPoll *poll = nullptr;
    AvahiClient *client = nullptr;
    AvahiServiceBrowser *browser = nullptr;
    bool running = false;

    // Each step checks its own object, so an early return from discover() releases just what
    // exists. The browser goes before the client it belongs to, and the poll last because the
    // client is attached to it.
    ~AvahiBrowse() {
        if (poll && running) avahi_threaded_poll_stop(poll);
        if (browser) avahi_service_browser_free(browser);
        if (client) avahi_client_free(client);
        if (poll) avahi_threaded_poll_free(poll);
    }
};

} // namespace

QCoro::Task<std::vector<HubOffer>> LanMdnsDiscovery::discover(std::optional<QString> wantedPos, QString tenantTag) {
    auto browse = std::make_unique<Browse>();
    {
        auto avahi = std::make_unique<AvahiBrowse>();
        avahi->poll = avahi_threaded_poll_new();
        if (!avahi->poll) co_return std::vector<HubOffer>{};
        int error = 0;
        // Without flags the creation fails at once when no daemon runs, instead of waiting for
        // one.
        avahi->client = avahi_client_new(avahi_threaded_poll_get(avahi->poll), AvahiClientFlags(0),
                                         onBrowserClientState, nullptr, &error);
        if (!avahi->client || avahi_client_get_state(avahi->client) == AVAHI_CLIENT_FAILURE) co_return std::vector<HubOffer>{};
        browse->client = avahi->client;
        avahi->browser = avahi_service_browser_new(avahi->client, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET,
                                                   LanProtocol::kServiceType, nullptr, AvahiLookupFlags(0), onBrowsed,
                                                   browse.get());
        if (!avahi->browser || avahi_threaded_poll_start(avahi->poll) < 0) co_return std::vector<HubOffer>{};
        avahi->running = true;
        co_await QCoro::sleepFor(_browse);
        // Stopping the thread first: no callback runs while the objects are freed.
        avahi.reset();
    }
    std::map<QString, HubOffer> offers;
    for (HubOffer &offer : browse->resolved) {
        if (offer.pos.isEmpty() || !offer.fits(wantedPos, tenantTag)) continue;
        // A hub seen on two network interfaces yields one offer, the one resolved last; the map
        // also returns the offers in order of hub id.
        offers[offer.pos] = std::move(offer);
    }
    std::vector<HubOffer> out;
    for (auto &[pos, offer] : offers) out.push_back(std::move(offer));
    co_return out;
}

}  // namespace kelu

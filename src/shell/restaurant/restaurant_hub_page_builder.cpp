/*
 * Wires the hub page to the host's services: pointers for the parts that live as long as the hub,
 * functions for what must be read at the moment of use.
 */
#include "shell/restaurant/restaurant_hub_page_builder.h"

#include "features/rst_hub/restaurant_hub_page.h"

#include "core/logging/app_logger.h"
#include "core/services/storage_service.h"
#include "restaurant/lan/lan_firewall_rule.h"
#include "restaurant/approving_gateway.h"
#include "shell/restaurant/restaurant_host.h"
#include "shell/restaurant/restaurant_shift_flow.h"

namespace kelu {

QWidget *buildRestaurantHubPage(RestaurantHost &host, std::optional<AppSession> session) {
    // Builds the hub's services if none stand yet. The pointers below outlast a sign-out, because
    // the host keeps stopped services until the program ends.
    RestaurantServices &hub = host.hub();
    RestaurantHost *owner = &host;
    RestaurantServices *services = &hub;
    RestaurantHubPageServices parts;
    parts.status = [owner] { return owner->status(); };
    parts.shiftWatch = &hub.shiftWatch();
    parts.openShift = [services](QWidget *context) { return openRstShiftFlow(context, *services); };
    parts.gateway = &hub.gateway();
    parts.printQueue = &hub.printQueue();
    parts.config = &hub.configRepository();
    parts.tickets = hub.ticketSource();
    parts.outbox = &hub.outboxSender();
    parts.database = hub.app().database.get();
    // Runs when the page asks for the devices, so the uuid is read then, and mayManage asks for
    // the current actor on each call, as the cashier can change.
    parts.devices = [services] {
        HubDevicesServices devices;
        devices.runtime = &services->hubRuntime();
        devices.config = &services->configRepository();
        devices.database = services->app().database.get();
        devices.ownDeviceUuid = services->app().storage->prefString(QStringLiteral("device_uuid")).value_or(QString());
        devices.mayManage = [services] { return services->currentActor().can("manage_devices"); };
        devices.firewall = std::make_shared<LanFirewallRule>(&AppLogger::instance());
        return devices;
    };
    auto *page = new RestaurantHubPage(std::move(parts), std::move(session));
    // With the page as receiver, Qt drops the connection when the page is destroyed.
    QObject::connect(owner, &RestaurantHost::statusChanged, page, &RestaurantHubPage::refresh);
    return page;
}

}  // namespace kelu

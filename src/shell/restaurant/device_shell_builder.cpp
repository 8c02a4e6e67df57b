/*
 * Gathers what a DeviceShell needs from one RestaurantServices: the link, the hub client, the
 * stored role, the start and reset functions and a factory that builds the screen for a kind of
 * work on request. The functions keep raw pointers into the services, which must therefore outlive
 * the shell.
 */
#include "shell/restaurant/device_shell_builder.h"

#include "features/rst_devices/device_shell.h"
#include "features/rst_devices/kds_page.h"
#include "features/rst_devices/queue_display_page.h"
#include "features/rst_devices/pin_lock_gate.h"

#include "core/l10n/text_table.h"
#include "core/services/storage_service.h"
#include "restaurant/approving_gateway.h"
#include "restaurant/lan/lan_hub_client.h"
#include "shell/restaurant/restaurant_services.h"
#include "shell/restaurant/rst_incoming_layer.h"
#include "shell/rst_table_service.h"

namespace kelu {

QWidget *buildDeviceShell(RestaurantServices &terminal, std::function<QCoro::Task<void>()> reset) {
    RestaurantServices *services = &terminal;
    DeviceShellServices parts;
    parts.link = terminal.deviceLink();
    parts.client = terminal.hubClient();
    parts.start = [services] { return services->start(); };
    parts.reset = std::move(reset);
    parts.storedRole = terminal.app().storage->deviceRole();
    LanHubClient *client = terminal.hubClient();
    ApprovingGateway *gateway = &terminal.gateway();
    parts.workScreen = [services, client, gateway](DeviceWork work) -> QWidget * {
        // Taken at each call, so a screen built after a change of language gets the new texts.
        const AppLanguage current = TextTable::current();
        const QString language = current.code();
        const LanStrings &strings = LanStrings::of(current);
        switch (work) {
        case DeviceWork::kitchen:
            // Returned without the lock, as the queue page is; floor work leaves the switch and
            // gets the PinLockGate.
            return new KdsPage(*gateway, strings, language);
        case DeviceWork::queue:
            return new QueueDisplayPage(*gateway, strings);
        case DeviceWork::floor:
            break;
        }
        // The alert's view action waits for a staff member behind the lock.
        auto *lock = new PinLockGate(*client, strings, [services] { return terminalTableService(*services); });
        return withIncomingAlert(*services, lock, [client] {
            const nlohmann::ordered_json &user = client->currentUser();
            // A null user or an empty object gives false, an object with at least one member true.
            return user.is_object() && !user.empty();
        });
    };
    return new DeviceShell(std::move(parts));
}

}  // namespace kelu

#include "shell/restaurant/device_shell_builder.h"

#include "features/rst_devices/device_shell.h"
#include "features/rst_devices/kds_screen.h"
#include "features/rst_devices/queue_display_screen.h"
#include "features/rst_devices/pin_lock_gate.h"

#include "core/l10n/text_table.h"
#include "core/l10n/shell_texts.h"
#include "core/services/storage_service.h"
#include "presentation/shell/message_page.h"
#include "restaurant/approving_gateway.h"
#include "shell/restaurant/restaurant_host.h"

namespace kelu {

namespace {

// A work screen a later version brings.
QWidget *notThereYet() {
    MessagePageContent content;
    content.title = ShellTexts::lanTerminal();
    content.body = ShellTexts::screenNotReady();
    auto *page = new MessagePage(std::move(content));
    page->setObjectName(QStringLiteral("deviceWorkNotReady"));
    return page;
}

}  // namespace

QWidget *buildDeviceShell(RestaurantHost &host, std::function<QCoro::Task<void>()> reset) {
    RestaurantServices &terminal = host.terminal();
    RestaurantServices *services = &terminal;
    DeviceShellServices parts;
    parts.link = terminal.deviceLink();
    parts.client = terminal.hubClient();
    parts.start = [services] { return services->start(); };
    parts.reset = std::move(reset);
    parts.storedRole = terminal.app().storage->deviceRole();
    LanHubClient *client = terminal.hubClient();
    ApprovingGateway *gateway = &terminal.gateway();
    parts.workScreen = [client, gateway](DeviceWork work) -> QWidget * {
        const AppLanguage current = TextTable::current();
        const QString language = current.code();
        const LanStrings &strings = LanStrings::of(current);
        switch (work) {
        case DeviceWork::kitchen:
            return new KdsScreen(*gateway, strings, language);
        case DeviceWork::queue:
            return new QueueDisplayScreen(*gateway, strings);
        case DeviceWork::floor:
            break;
        }
        // The floor screen comes with its own version; until then the lock guards this page.
        return new PinLockGate(*client, strings, [] { return notThereYet(); });
    };
    return new DeviceShell(std::move(parts));
}

}  // namespace kelu

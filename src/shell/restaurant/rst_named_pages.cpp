#include "shell/restaurant/rst_named_pages.h"

#include "features/rst_desk/rst_desk_pages.h"
#include "shell/restaurant/restaurant_services.h"
#include "shell/restaurant/rst_settings_deps_of.h"

#include "features/rst_settings/rst_settings_pages.h"

#include "core/models/store_config.h"
#include "core/services/storage_service.h"

namespace kelu {

namespace {

// The desk screens' parts: the device's gateway and acting staff member, and the cloud's client,
// address and currency.
RstDeskDeps deskDepsOf(RestaurantServices &services) {
    const AppServices &app = services.app();
    RstDeskDeps deps;
    deps.gateway = &services.gateway();
    RestaurantServices *rst = &services;
    deps.actor = [rst] { return rst->currentActor(); };
    deps.hub = !services.isRemote();
    deps.api = app.apiClient;
    std::shared_ptr<StorageService> storage = app.storage;
    deps.baseUrl = [storage] { return storage->baseUrl(); };
    deps.currency = [storage] {
        const std::optional<StoreConfig> config = storage->cachedStoreConfig();
        return config ? QString::fromStdString(config->currencySymbol) : QString();
    };
    return deps;
}

}  // namespace

std::function<QWidget *(const QString &name)> rstNamedPages(RestaurantServices &services) {
    RestaurantServices *rst = &services;
    return [rst](const QString &name) -> QWidget * {
        // The desk's screens: reservations, deliveries, the QR inbox, the reports, the live monitor.
        if (QWidget *desk = features::rst_desk::deskPage(name, deskDepsOf(*rst))) return desk;
        // The restaurant settings and the floor-map editor of the area the floor shows.
        if (name == QLatin1String("rst_settings")) return features::rst_settings::settingsScreen(rstSettingsDepsOf(*rst));
        if (name == QLatin1String("map")) {
            const std::optional<std::int64_t> area = rstSelectedArea();
            return area ? features::rst_settings::floorEditorOfArea(rstSettingsDepsOf(*rst), *area) : nullptr;
        }
        return nullptr;
    };
}

}  // namespace kelu

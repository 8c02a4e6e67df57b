// The settings pages: the device settings (a page of their own, and the screen the till opens over
// itself), and the back office's store, POS and app settings.
#include "core/services/api_config.h"
#include "data/api/catalog/catalog_api.h"
#include "data/api/inventory/inventory_api.h"
#include "data/api/platform/platform_api.h"
#include "data/services/settings_service.h"
#include "features/settings/erp_settings_texts.h"
#include "features/settings/app_settings_page.h"
#include "features/settings/pos_settings_page.h"
#include "features/settings/settings_page.h"
#include "features/settings/store_settings_page.h"
#include "presentation/erp/erp_menu_entry.h"
#include "presentation/erp/erp_route_rows.h"
#include "presentation/navigation/page_registry.h"
#include "presentation/navigation/routes.h"


namespace kelu::features::settings {

namespace {

// The routes of the back office's settings screens, in their match order.
const ErpRouteRow kSettingsRoutes[] = {
    {"/erp/settings/store", "StoreSettingsPage", "erpStoreSettings"},
    {"/erp/settings/pos", "PosSettingsPage", "erpPosSettings"},
    {"/erp/settings/app", "AppSettingsPage", "erpAppSettingsPage"},
};

// Their menu entries.
const ErpMenuEntry kSettingsMenu[] = {
    {.section = ErpSection::pos, .order = 40, .icon = "app_settings", .label = "erpPosSettings", .route = "/erp/settings/pos",
     .terms = {MenuTerm::may("settings.company.view"), MenuTerm::has("pos")}},
    {.section = ErpSection::settings, .order = 10, .icon = "storefront", .label = "erpStoreSettings",
     .route = "/erp/settings/store", .terms = {MenuTerm::may("settings.company.view")}},
};

// The device settings' collaborators, with a settings service of their own.
SettingsControllerServices deviceSettingsServices(const PageContext &context) {
    const DeviceServices &device = *context.device;
    SettingsControllerServices out;
    out.auth = device.auth;
    out.settings = std::make_shared<SettingsService>(
        context.api, device.storage, SettingsService::metaReaderOf(device.v2Sync),
        SettingsService::pushOf(device.v2Push), SettingsService::unsentCountOf(device.database));
    out.theme = device.theme;
    out.locale = device.locale;
    out.sync = device.sync;
    out.promotions = device.promotions;
    out.templates = device.printTemplates;
    out.print = device.print;
    out.bluetooth = device.bluetoothPrinter;
    return out;
}

// The device settings; back goes to the page they were opened over (the restaurant's floor, the
// services hub), else home.
QWidget *deviceSettingsPage(const PageContext &context) {
    if (!context.device) return nullptr;
    return new SettingsPage(deviceSettingsServices(context), true, context.go);
}

// The device settings over `over` until they are closed (the till's settings action).
QCoro::Task<void> openDeviceSettings(QWidget *over, PageContext context) {
    if (!context.device) co_return;
    SettingsControllerServices services = deviceSettingsServices(context);
    co_await openSettingsPage(over, std::move(services));
}

}  // namespace

void registerPages(PageRegistry &registry) {
    registry.addTexts("ErpSettingsTexts", ErpSettingsTexts::table());
    registry.addBackOfficeRoutes(kSettingsRoutes);
    registry.addMenuEntries(kSettingsMenu);
    registry.addPage(std::string(Routes::posSettings), RouteKind::posSettings, &deviceSettingsPage);
    registry.addOpener("deviceSettings", &openDeviceSettings);
    registry.addBackOfficePage("StoreSettingsPage", [](const PageContext &page) -> QWidget * {
        return new StoreSettingsPage(std::make_shared<PlatformApi>(page.api), page.session);
    });
    registry.addBackOfficePage("PosSettingsPage", [](const PageContext &page) -> QWidget * {
        PosSettingsApis apis;
        apis.platform = std::make_shared<PlatformApi>(page.api);
        apis.catalog = std::make_shared<CatalogApi>(page.api);
        apis.inventory = std::make_shared<InventoryApi>(page.api);
        return new PosSettingsPage(std::move(apis), page.session);
    });
    registry.addBackOfficePage("AppSettingsPage", [](const PageContext &page) -> QWidget * {
        if (!page.device) return nullptr;
        AppSettingsServices app;
        app.theme = page.device->theme;
        app.locale = page.device->locale;
        app.session = page.device->sessionController;
        app.api = page.api;
        app.apiDomain = ApiConfig::apiDomain();
        return new AppSettingsPage(std::move(app));
    });
}

}  // namespace kelu::features::settings

#include "shell/restaurant/rst_named_pages.h"

#include "features/rst_desk/rst_desk_pages.h"
#include "shell/restaurant/restaurant_services.h"
#include "shell/restaurant/rst_settings_deps_of.h"

#include "features/rst_checkout/rst_checkout_pages.h"
#include "features/rst_devices/kds_page.h"
#include "features/rst_hub/hub_devices_page.h"
#include "features/rst_composer/rst_composer_pages.h"
#include "features/rst_settings/rst_settings_pages.h"
#include "shell/restaurant/restaurant_shift_flow.h"
#include "shell/rst_shift_follow.h"

#include "core/i18n/current_language_code.h"
#include "core/l10n/lan_strings.h"
#include "core/logging/app_logger.h"
#include "core/models/store_config.h"
#include "core/models/device_settings.h"
#include "core/services/storage_service.h"
#include "data/services/pos_customer_directory.h"
#include "presentation/kit/customer_picker.h"
#include "restaurant/approving_gateway.h"
#include "restaurant/lan/lan_firewall_rule.h"
#include "rst_kit/rst_screen_bar.h"
#include "shell/app_services.h"

namespace kelu {

namespace {

// The store's currency symbol as the cached store configuration holds it ("" when none).
std::function<QString()> currencyOf(std::shared_ptr<StorageService> storage) {
    return [storage] {
        const std::optional<StoreConfig> config = storage->cachedStoreConfig();
        return config ? QString::fromStdString(config->currencySymbol) : QString();
    };
}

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
    deps.currency = currencyOf(storage);
    return deps;
}

QCoro::Task<std::optional<RstCheckoutCustomer>> pickCheckoutCustomer(AppServices app, QWidget *host, bool hasCustomer) {
    PosCustomerDirectory directory(app.productRepository, app.saleRepo, app.storage, app.v2Api);
    QCoro::Task<std::optional<CustomerPick>> picking = showCustomerPicker(host, std::move(directory), hasCustomer);
    const std::optional<CustomerPick> pick = co_await std::move(picking);
    if (!pick) co_return std::nullopt;
    RstCheckoutCustomer out;
    if (pick->customer) {
        out.partyId = pick->customer->partyId;
        out.name = QString::fromStdString(pick->customer->customerName);
    }
    co_return out;
}

QCoro::Task<RstCreditCheck> checkCheckoutCredit(AppServices app, std::int64_t partyId, double amount) {
    PosCustomerDirectory directory(app.productRepository, app.saleRepo, app.storage, app.v2Api);
    QCoro::Task<std::optional<PosCustomer>> finding = directory.customerById(partyId);
    const std::optional<PosCustomer> customer = co_await std::move(finding);
    QCoro::Task<CreditVerdict> judging = directory.creditVerdict(customer, amount);
    const CreditVerdict verdict = co_await std::move(judging);
    RstCreditCheck out;
    out.verdict = verdict == CreditVerdict::block  ? RstCreditVerdict::block
                  : verdict == CreditVerdict::warn ? RstCreditVerdict::warn
                                                   : RstCreditVerdict::ok;
    if (customer) out.name = QString::fromStdString(customer->customerName);
    co_return out;
}

// The checkout's parts: the device's gateway, acting staff member, currency and auto print; on
// the hub the shift banner's state (the one the floor's strip follows) and flow; the customers of
// the till for the picker and the credit check (new customers only on the hub).
RstCheckoutDeps checkoutDepsOf(RestaurantServices &services) {
    const AppServices &app = services.app();
    RstCheckoutDeps deps;
    deps.gateway = &services.gateway();
    RestaurantServices *rst = &services;
    deps.actor = [rst] { return rst->currentActor(); };
    std::shared_ptr<StorageService> storage = app.storage;
    deps.currency = currencyOf(storage);
    deps.autoPrint = [storage] { return storage->deviceSettings().autoPrint; };
    if (!services.isRemote()) {
        deps.shiftState = services.findChild<Observable<RstShiftState> *>(QStringLiteral("rstShiftState"),
                                                                          Qt::FindDirectChildrenOnly);
        RstShiftWatch *watch = &services.shiftWatch();
        deps.refreshShift = [watch] { refreshRstShift(*watch); };
        deps.openShift = [rst](QWidget *context) { return openRstShiftFlow(context, *rst); };
    }
    AppServices customers = app;
    if (services.isRemote()) customers.v2Api.reset();
    deps.pickCustomer = [customers](QWidget *host, bool hasCustomer) {
        return pickCheckoutCustomer(customers, host, hasCustomer);
    };
    deps.creditCheck = [customers](std::int64_t partyId, double amount) {
        return checkCheckoutCredit(customers, partyId, amount);
    };
    return deps;
}

// The composer's parts: the device's gateway, configuration store and acting staff member, the
// till's catalog and the store's currency.
RstComposerDeps composerDepsOf(RestaurantServices &services) {
    const AppServices &app = services.app();
    RstComposerDeps deps;
    deps.gateway = &services.gateway();
    deps.config = &services.configRepository();
    deps.products = app.productRepository.get();
    RestaurantServices *rst = &services;
    deps.actor = [rst] { return rst->currentActor(); };
    std::shared_ptr<StorageService> storage = app.storage;
    deps.currency = [storage] {
        const std::optional<StoreConfig> config = storage->cachedStoreConfig();
        return config ? QString::fromStdString(config->currencySymbol) : QString();
    };
    return deps;
}

// The hub's devices screen over the hub's LAN runtime, configuration and database.
HubDevicesServices devicesOf(RestaurantServices &services) {
    HubDevicesServices devices;
    devices.runtime = &services.hubRuntime();
    devices.config = &services.configRepository();
    devices.database = services.app().database.get();
    devices.ownDeviceUuid = services.app().storage->prefString(QStringLiteral("device_uuid")).value_or(QString());
    RestaurantServices *rst = &services;
    devices.mayManage = [rst] { return rst->currentActor().can("manage_devices"); };
    devices.firewall = std::make_shared<LanFirewallRule>(&AppLogger::instance());
    return devices;
}

// The kitchen display over the floor: the hub's kitchen tickets, with the way back to the floor.
QWidget *kitchenPage(RestaurantServices &services) {
    const QString language = currentLanguageCode();
    const LanStrings &strings = LanStrings::of(language);
    auto *kitchen = new KdsPage(services.gateway(), strings, language);
    return rstScreenPage(strings[QStringLiteral("kitchen")], kitchen, QStringLiteral("rstKitchenPage"));
}

}  // namespace

std::function<QWidget *(const QString &name)> rstNamedPages(RestaurantServices &services) {
    RestaurantServices *rst = &services;
    return [rst](const QString &name) -> QWidget * {
        // The desk's screens: reservations, deliveries, the QR inbox, the reports, the live monitor.
        if (QWidget *desk = features::rst_desk::deskPage(name, deskDepsOf(*rst))) return desk;
        // A bill's checkout ("checkout?session=..." or "checkout?order=...").
        if (const std::optional<RstCheckoutTarget> target = features::rst_checkout::checkoutTargetOf(name))
            return features::rst_checkout::checkoutScreen(checkoutDepsOf(*rst), *target);
        // A new order ("composer?type=...", for a table "&session=...&seats=...").
        if (const std::optional<RstComposerOrder> order = features::rst_composer::composerOrderOf(name))
            return features::rst_composer::orderComposer(composerDepsOf(*rst), *order);
        // The restaurant settings and the floor-map editor of the area the floor shows.
        if (name == QLatin1String("rst_settings")) return features::rst_settings::settingsScreen(rstSettingsDepsOf(*rst));
        // The hub's kitchen display and LAN devices (a LAN terminal has neither over its floor).
        if (name == QLatin1String("kitchen") && !rst->isRemote()) return kitchenPage(*rst);
        if (name == QLatin1String("devices") && !rst->isRemote()) return hubDevicesPage(devicesOf(*rst));
        if (name == QLatin1String("map")) {
            const std::optional<std::int64_t> area = rstSelectedArea();
            return area ? features::rst_settings::floorEditorOfArea(rstSettingsDepsOf(*rst), *area) : nullptr;
        }
        return nullptr;
    };
}

}  // namespace kelu

#include "shell/route_table.h"

#include "core/l10n/app_strings.h"
#include "core/l10n/shell_texts.h"
#include "core/services/api_config.h"
#include "core/services/storage_service.h"
#include "data/services/lan_enrollment.h"
#include "data/services/settings_service.h"
#include "presentation/auth/account_setup_page.h"
#include "presentation/auth/login_page.h"
#include "data/repositories/sync_meta_reader.h"
#include "presentation/erp/erp_routes.h"
#include "presentation/erp/erp_shell.h"
#include "presentation/gates/pos_gate.h"
#include "presentation/gates/restaurant_gate.h"
#include "presentation/hub/hub_page.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/sale/sale_page.h"
#include "presentation/settings/app_settings_page.h"
#include "presentation/settings/pos_settings_page.h"
#include "presentation/settings/settings_page.h"
#include "presentation/settings/store_settings_page.h"
#include "data/api/catalog/catalog_api.h"
#include "data/api/inventory/inventory_api.h"
#include "data/api/platform/platform_api.h"
#include "shell/app_services.h"
#include "shell/feature_pages.h"
#include "shell/restaurant/restaurant_host.h"
#include "shell/restaurant/device_shell_builder.h"
#include "shell/rst_table_service.h"
#include "presentation/navigation/device_mode.h"
#include "presentation/navigation/message_page.h"
#include "presentation/navigation/page_stack.h"
#include "presentation/navigation/routes.h"
#include "presentation/navigation/session_controller.h"
#include "presentation/navigation/splash_page.h"

#include <QApplication>
#include <QPointer>

#include <array>
#include <memory>
#include <string_view>
#include <utility>

namespace kelu {

namespace {

// Marks this computer as a LAN terminal; the router then shows only the device screen.
QCoro::Task<void> enrolOffline(std::shared_ptr<StorageService> storage) {
    co_await LanEnrollment::enrollOffline(*storage);
}

QCoro::Task<void> enrolAsLanTerminal(std::shared_ptr<StorageService> storage, DeviceMode *mode) {
    co_await LanEnrollment::enrollOffline(*storage);
    mode->set(true);
}

QWidget *accountSetupPage(RouteContext &context) {
    AccountSetupScreenSetup setup;
    setup.auth = context.services.authService.get();
    setup.client = context.services.apiClient;
    setup.locale = context.services.localeController.get();
    setup.theme = context.services.themeController.get();
    SessionController *session = &context.session;
    setup.accountConfigured = [session] { session->accountConfigured(); };
    std::shared_ptr<StorageService> storage = context.services.storage;
    DeviceMode *mode = &context.deviceMode;
    setup.lanTerminal = [storage, mode] { return enrolAsLanTerminal(storage, mode); };
    setup.webOrigin = context.webOrigin;
    return new AccountSetupPage(std::move(setup));
}

QWidget *loginPage(RouteContext &context) {
    LoginScreenSetup setup;
    setup.session = &context.session;
    setup.locale = context.services.localeController.get();
    setup.theme = context.services.themeController.get();
    setup.client = context.services.apiClient;
    std::shared_ptr<StorageService> storage = context.services.storage;
    setup.rememberedUsername = storage->rememberedUsername();
    setup.pairDevice = [storage] { return enrolOffline(storage); };
    setup.takeSecretsNotice = [storage] { return storage->takeSecretsNotice(); };
    DeviceMode *mode = &context.deviceMode;
    setup.deviceModeOn = [mode] { mode->set(true); };
    setup.webOrigin = context.webOrigin;
    return new LoginPage(std::move(setup));
}

// The account host the menus show: the subdomain, a dot and the vendor's domain.
std::string accountHost(RouteContext &context) {
    const std::optional<QString> subdomain =
        context.services.storage ? context.services.storage->subdomain() : std::nullopt;
    return (subdomain.value_or(QString()) + QLatin1Char('.') + ApiConfig::apiDomain()).toStdString();
}

// Signs out on behalf of a page (the launcher is given the page once it exists); the router
// follows the session.
struct Logout {
    std::shared_ptr<QPointer<TaskLauncher>> launcher = std::make_shared<QPointer<TaskLauncher>>();
    std::function<void()> action(SessionController &session) const {
        auto slot = launcher;
        SessionController *controller = &session;
        return [slot, controller] {
            if (*slot) (*slot)->start(controller->logout(), [] {});
        };
    }
    void ownedBy(QWidget *page) const { *launcher = new TaskLauncher(page, QStringLiteral("logout")); }
};

const AppSession *sessionOf(RouteContext &context) {
    const SessionState &state = context.session.state();
    return state.session ? &*state.session : nullptr;
}

QWidget *hubPage(RouteContext &context, std::shared_ptr<const BackOfficeRows> rows) {
    const Logout logout;
    HubActions actions;
    actions.replace = context.go;
    // Any other entry lies over the hub, so that going back returns to it.
    actions.push = context.push;
    actions.logout = logout.action(context.session);
    SessionController *session = &context.session;
    actions.refresh = [session] { return session->refresh(); };
    auto *screen = new HubPage(sessionOf(context), std::move(rows), accountHost(context), actions);
    logout.ownedBy(screen);
    // The hub follows every change of the session (a refresh may change its menu).
    QObject::connect(session, &SessionController::changed, screen, [screen, session] {
        const SessionState &state = session->state();
        screen->rebuild(state.session ? &*state.session : nullptr);
    });
    return screen;
}

// What a registered page is built from, out of the shell's context.
PageContext pageContextOf(RouteContext &context, std::optional<std::int64_t> id = std::nullopt,
                          bool returnFlag = false) {
    PageContext page;
    if (const AppSession *current = sessionOf(context)) page.session = *current;
    page.api = context.services.v2Api;
    page.go = context.go;
    page.push = context.push;
    page.id = id;
    page.returnFlag = returnFlag;
    return page;
}

// The back-office screens of the settings area, which read the bundle.
void addSettingsPages(PageRegistry &pages, RouteContext &context) {
    pages.addBackOfficePage("StoreSettingsPage", [](const PageContext &page) -> QWidget * {
        return new StoreSettingsPage(std::make_shared<PlatformApi>(page.api), page.session);
    });
    pages.addBackOfficePage("PosSettingsPage", [](const PageContext &page) -> QWidget * {
        PosSettingsApis apis;
        apis.platform = std::make_shared<PlatformApi>(page.api);
        apis.catalog = std::make_shared<CatalogApi>(page.api);
        apis.inventory = std::make_shared<InventoryApi>(page.api);
        return new PosSettingsPage(std::move(apis), page.session);
    });
    RouteContext *shell = &context;
    pages.addBackOfficePage("AppSettingsPage", [shell](const PageContext &page) -> QWidget * {
        AppSettingsServices app;
        app.theme = shell->services.themeController;
        app.locale = shell->services.localeController;
        app.session = &shell->session;
        app.api = page.api;
        app.apiDomain = ApiConfig::apiDomain();
        return new AppSettingsPage(std::move(app));
    });
}

// A back-office page inside the back-office shell; a route whose screen no folder registered is not
// found, and a page its builder refuses (an id it does not know) says it was not found.
RouteMatch backOffice(const PageRegistry &pages, const std::string &location) {
    const ErpRoute route = matchErpRoute(pages.backOffice(), location);
    const std::string path = Routes::pathOf(location);
    if (route.kind == ErpRoute::Kind::redirect) return {RouteKind::backOffice, {}, route.redirect};
    if (route.kind == ErpRoute::Kind::notFound) return {RouteKind::notFound, {}, {}};
    const QString title = QString::fromStdString(route.title);
    const PageBuilder *registered = pages.backOfficePage(route.screen);
    if (!registered) return {RouteKind::notFound, {}, {}};
    PageBuilder build = *registered;
    const std::optional<std::int64_t> id = route.id;
    const bool returnFlag = route.returnFlag;
    const std::shared_ptr<const BackOfficeRows> rows = pages.sharedBackOffice();
    return {RouteKind::backOffice, [title, path, build, id, returnFlag, route, rows](RouteContext &context) -> QWidget * {
                PageContext arguments = pageContextOf(context, id, returnFlag);
                arguments.query = route.query;
                arguments.text = route.text;
                QWidget *page = build(arguments);
                if (!page) {
                    MessagePageContent content;
                    content.title = title;
                    content.body = ShellTexts::pageNotFound();
                    page = new MessagePage(std::move(content));
                    page->setObjectName(QStringLiteral("notFound"));
                }
                const Logout logout;
                ErpShellActions actions;
                actions.go = context.go;
                actions.logout = logout.action(context.session);
                auto *shell = new ErpShell(*rows, sessionOf(context), accountHost(context), path, page, actions);
                logout.ownedBy(shell);
                return shell;
            }};
}

// The sale screen's collaborators out of the bundle.
SaleScreenServices saleScreenServices(const AppServices &services) {
    SaleScreenServices out;
    out.storage = services.storage;
    out.products = services.productRepository;
    out.promotions = services.promotionRepo;
    out.sales = services.saleRepo;
    out.sequences = services.sequence;
    out.push = services.salePush;
    out.api = services.v2Api;
    out.sync = services.syncController;
    out.shifts = services.shiftService;
    out.print = services.printService;
    out.readMeta = syncMetaReader(services.database);
    return out;
}

// The device settings' collaborators out of the bundle, with a settings service of their own.
SettingsControllerServices deviceSettingsServices(const AppServices &services) {
    SettingsControllerServices out;
    out.auth = services.authService;
    out.settings = std::make_shared<SettingsService>(
        services.v2Api, services.storage, SettingsService::metaReaderOf(services.v2Sync),
        SettingsService::pushOf(services.v2Push), SettingsService::unsentCountOf(services.database));
    out.theme = services.themeController;
    out.locale = services.localeController;
    out.sync = services.syncController;
    out.promotions = services.promotionRepo;
    out.templates = services.printTemplateRepo;
    out.print = services.printService;
    out.bluetooth = services.bluetoothPrinter;
    return out;
}

// The device settings; back goes to the page they were opened over (the restaurant's floor, the
// services hub), else home.
QWidget *posSettingsPage(RouteContext &context) {
    auto go = context.go;
    return new SettingsPage(deviceSettingsServices(context.services), [go] { go(std::string(Routes::hub)); });
}

// Leaves the program (the till-only and restaurant-only back action).
void quitProgram() { QCoreApplication::quit(); }

QWidget *posGatePage(RouteContext &context) {
    const Logout logout;
    PosGateActions actions;
    actions.go = context.go;
    actions.logout = logout.action(context.session);
    actions.quit = &quitProgram;
    // The till: the sale screen over the bundle, built once the POS session is open.
    auto gateRef = std::make_shared<QPointer<PosGate>>();
    const AppServices &services = context.services;
    actions.till = [&services, gateRef, signOut = actions.logout] {
        SaleScreenHooks hooks;
        hooks.signOut = signOut;
        QPointer<PosGate> gate = *gateRef;
        hooks.inventoryEnabled = gate && gate->inventoryEnabled();
        if (gate && gate->offersMore()) {
            hooks.leaveToHub = [gate] {
                if (gate) gate->leaveToHub();
            };
        }
        hooks.settings = [&services](QWidget *page) {
            return openSettingsPage(page, deviceSettingsServices(services));
        };
        return new SalePage(saleScreenServices(services), std::move(hooks));
    };
    auto *gate = new PosGate(*context.services.authService, sessionOf(context), actions);
    *gateRef = gate;
    logout.ownedBy(gate);
    return gate;
}

QWidget *restaurantTerminalShell(RestaurantHost &host, RouteContext &context);

QWidget *restaurantGatePage(RouteContext &context) {
    RestaurantGateActions actions;
    actions.go = context.go;
    actions.quit = &quitProgram;
    if (RestaurantHost *host = context.restaurant) {
        actions.open = [host] { return host->open(); };
        actions.page = [host, &context](RestaurantOpening::Kind kind) -> QWidget * {
            if (kind == RestaurantOpening::Kind::terminal) return restaurantTerminalShell(*host, context);
            if (kind != RestaurantOpening::Kind::hub) return nullptr;
            const Logout logout;
            QWidget *page = restaurantTableService(*host, context, logout.action(context.session));
            logout.ownedBy(page);
            return page;
        };
    }
    return new RestaurantGate(sessionOf(context), actions);
}

// Forgets this computer's LAN enrolment: the enrolled mark, the account tag and the role.
QCoro::Task<void> forgetLanEnrolment(std::shared_ptr<StorageService> storage) {
    co_await storage->removePref(QString::fromLatin1(LanEnrollment::kEnrolledKey));
    co_await storage->removePref(QString::fromLatin1(LanEnrollment::kTenantTagKey));
    co_await storage->saveDeviceRole(std::nullopt);
}

// Back to sign-in from a LAN terminal: the terminal mode ends and the session starts again.
void leaveLanTerminal(DeviceMode *mode, SessionController *session) {
    // The bootstrap outlives the gate, which the router replaces once the mode is off.
    auto *launcher = session->findChild<TaskLauncher *>(QStringLiteral("terminalReset"));
    if (!launcher) {
        launcher = new TaskLauncher(session, QStringLiteral("terminal reset"));
        launcher->setObjectName(QStringLiteral("terminalReset"));
    }
    mode->set(false);
    launcher->start(session->bootstrap(), [] {});
}

// The device shell's reset once its link forgot the hub: the terminal's services stop, the
// enrolment is forgotten and the app signs in again.
QCoro::Task<void> resetLanTerminal(std::shared_ptr<StorageService> storage, RestaurantHost *host, DeviceMode *mode,
                                   SessionController *session) {
    host->stopAll();
    co_await forgetLanEnrolment(storage);
    leaveLanTerminal(mode, session);
}

// The restaurant gate's reset of a terminal it found enrolled: the enrolment is forgotten, the
// terminal's services stop and the sign-in screen follows.
QCoro::Task<void> resetRestaurantTerminal(std::shared_ptr<StorageService> storage, RestaurantHost *host,
                                          SessionController *session) {
    co_await forgetLanEnrolment(storage);
    host->stopAll();
    session->markLoggedOut();
}

// The restaurant gate on an enrolled LAN terminal: the device shell over the terminal's services.
QWidget *restaurantTerminalShell(RestaurantHost &host, RouteContext &context) {
    std::shared_ptr<StorageService> storage = context.services.storage;
    RestaurantHost *owner = &host;
    SessionController *session = &context.session;
    return buildDeviceShell(host.terminal(), [storage, owner, session] {
        return resetRestaurantTerminal(storage, owner, session);
    });
}

QWidget *deviceGatePage(RouteContext &context) {
    std::shared_ptr<StorageService> storage = context.services.storage;
    RestaurantHost *host = context.restaurant;
    DeviceMode *mode = &context.deviceMode;
    SessionController *session = &context.session;
    // The device shell starts the terminal's link and follows it.
    if (host) return buildDeviceShell(host->terminal(), [storage, host, mode, session] {
        return resetLanTerminal(storage, host, mode, session);
    });
    // A program built without the restaurant: its gate's error view.
    return new RestaurantGate(sessionOf(context), RestaurantGateActions{});
}

RouteMatch notFound();

}  // namespace

PageRegistry appPages(RouteContext &context) {
    PageRegistry pages;
    RouteContext *shell = &context;
    const auto add = [&pages, shell](std::string_view path, RouteKind kind, QWidget *(*build)(RouteContext &)) {
        pages.addPage(std::string(path), kind, [shell, build](const PageContext &) { return build(*shell); });
    };
    add(Routes::splash, RouteKind::splash, [](RouteContext &c) -> QWidget * { return new SplashPage(c.session); });
    add(Routes::pos, RouteKind::posGate, &posGatePage);
    add(Routes::restaurant, RouteKind::restaurantGate, &restaurantGatePage);
    add(Routes::device, RouteKind::deviceGate, &deviceGatePage);
    add(Routes::setup, RouteKind::accountSetup, &accountSetupPage);
    add(Routes::login, RouteKind::login, &loginPage);
    add(Routes::posSettings, RouteKind::posSettings, &posSettingsPage);
    // The hub's menu is the back office's, which the folders below fill.
    const std::shared_ptr<const BackOfficeRows> rows = pages.sharedBackOffice();
    pages.addPage(std::string(Routes::hub), RouteKind::hub,
                  [shell, rows](const PageContext &) { return hubPage(*shell, rows); });
    addSettingsPages(pages, context);
    registerFeaturePages(pages);
    return pages;
}

RouteMatch matchRoute(const PageRegistry &pages, const std::string &location) {
    const std::string path = Routes::pathOf(location);
    if (const PageRegistry::Entry *entry = pages.page(path)) {
        PageBuilder build = entry->build;
        return {entry->kind, [build](RouteContext &context) { return build(pageContextOf(context)); }};
    }
    if (path == "/erp" || path.rfind("/erp/", 0) == 0) {
        RouteMatch match = backOffice(pages, location);
        if (match.build || !match.redirect.empty()) return match;
    }
    return notFound();
}

namespace {
RouteMatch notFound() {
    return {RouteKind::notFound, [](RouteContext &context) -> QWidget * {
                MessagePageContent content;
                content.title = ShellTexts::pageNotFound();
                content.actionText = HomeTexts::backToHub();
                auto go = context.go;
                content.action = [go] { go(std::string(Routes::splash)); };
                auto *page = new MessagePage(std::move(content));
                page->setObjectName(QStringLiteral("notFound"));
                return page;
            }};
}
}  // namespace

}  // namespace kelu

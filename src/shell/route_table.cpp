#include "shell/route_table.h"

#include "core/l10n/app_strings.h"
#include "core/l10n/shell_texts.h"
#include "core/services/api_config.h"
#include "core/services/storage_service.h"
#include "data/services/lan_enrollment.h"
#include "presentation/erp/erp_routes.h"
#include "presentation/erp/erp_shell.h"
#include "presentation/gates/restaurant_gate.h"
#include "presentation/hub/hub_page.h"
#include "presentation/kit/task_launcher.h"
#include "shell/app_services.h"
#include "shell/feature_pages.h"
#include "shell/restaurant/restaurant_host.h"
#include "shell/restaurant/device_shell_builder.h"
#include "shell/rst_table_service.h"
#include "presentation/navigation/device_mode.h"
#include "presentation/navigation/logout_action.h"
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

// The account host the menus show: the subdomain, a dot and the vendor's domain.
std::string accountHost(RouteContext &context) {
    const std::optional<QString> subdomain =
        context.services.storage ? context.services.storage->subdomain() : std::nullopt;
    return (subdomain.value_or(QString()) + QLatin1Char('.') + ApiConfig::apiDomain()).toStdString();
}

const AppSession *sessionOf(RouteContext &context) {
    const SessionState &state = context.session.state();
    return state.session ? &*state.session : nullptr;
}

QWidget *hubPage(RouteContext &context, std::shared_ptr<const BackOfficeRows> rows) {
    const LogoutAction logout;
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

// This computer's services the sign-in, the till and the device settings run over, out of the bundle.
std::shared_ptr<const DeviceServices> deviceServicesOf(RouteContext &context) {
    const AppServices &services = context.services;
    auto device = std::make_shared<DeviceServices>();
    device->sessionController = &context.session;
    device->deviceMode = &context.deviceMode;
    device->webOrigin = context.webOrigin;
    device->storage = services.storage;
    device->apiClient = services.apiClient;
    device->auth = services.authService;
    device->theme = services.themeController;
    device->locale = services.localeController;
    device->database = services.database;
    device->products = services.productRepository;
    device->promotions = services.promotionRepo;
    device->printTemplates = services.printTemplateRepo;
    device->sales = services.saleRepo;
    device->v2Sync = services.v2Sync;
    device->sync = services.syncController;
    device->sequences = services.sequence;
    device->salePush = services.salePush;
    device->v2Push = services.v2Push;
    device->shifts = services.shiftService;
    device->print = services.printService;
    device->bluetoothPrinter = services.bluetoothPrinter;
    return device;
}

using Openers = std::shared_ptr<const PageRegistry::Openers>;

PageContext pageContextOf(RouteContext &context, const Openers &openers, std::optional<std::int64_t> id = std::nullopt,
                          bool returnFlag = false);

// Opens the screen a folder registered under the name over `over`, until it is closed.
QCoro::Task<void> openRegistered(Openers openers, QWidget *over, std::string name, PageContext context) {
    const auto found = openers->find(name);
    if (found == openers->end()) co_return;
    const PageOpener open = found->second;
    co_await open(over, context);
}

// What a registered page is built from, out of the shell's context.
PageContext pageContextOf(RouteContext &context, const Openers &openers, std::optional<std::int64_t> id,
                          bool returnFlag) {
    PageContext page;
    if (const AppSession *current = sessionOf(context)) page.session = *current;
    page.api = context.services.v2Api;
    page.go = context.go;
    page.push = context.push;
    page.id = id;
    page.returnFlag = returnFlag;
    page.device = deviceServicesOf(context);
    RouteContext *shell = &context;
    page.openOver = [shell, openers](QWidget *over, std::string name) {
        return openRegistered(openers, over, std::move(name), pageContextOf(*shell, openers));
    };
    return page;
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
    const Openers openers = pages.sharedOpeners();
    return {RouteKind::backOffice, [title, path, build, id, returnFlag, route, rows, openers](RouteContext &context) -> QWidget * {
                PageContext arguments = pageContextOf(context, openers, id, returnFlag);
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
                const LogoutAction logout;
                ErpShellActions actions;
                actions.go = context.go;
                actions.logout = logout.action(context.session);
                auto *shell = new ErpShell(*rows, sessionOf(context), accountHost(context), path, page, actions);
                logout.ownedBy(shell);
                return shell;
            }};
}

// Leaves the program (the restaurant-only back action).
void quitProgram() { QCoreApplication::quit(); }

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
            const LogoutAction logout;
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
    add(Routes::restaurant, RouteKind::restaurantGate, &restaurantGatePage);
    add(Routes::device, RouteKind::deviceGate, &deviceGatePage);
    // The hub's menu is the back office's, which the folders below fill.
    const std::shared_ptr<const BackOfficeRows> rows = pages.sharedBackOffice();
    pages.addPage(std::string(Routes::hub), RouteKind::hub,
                  [shell, rows](const PageContext &) { return hubPage(*shell, rows); });
    registerFeaturePages(pages);
    return pages;
}

RouteMatch matchRoute(const PageRegistry &pages, const std::string &location) {
    const std::string path = Routes::pathOf(location);
    if (const PageRegistry::Entry *entry = pages.page(path)) {
        PageBuilder build = entry->build;
        const Openers openers = pages.sharedOpeners();
        return {entry->kind, [build, openers](RouteContext &context) { return build(pageContextOf(context, openers)); }};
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

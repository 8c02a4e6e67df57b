/*
 * Starts the program and takes it down again. start() builds the bundle, has the database open its
 * file and starts the sync scheduler; _showRoot then makes the session, device mode, restaurant
 * host, window and router, the later ones over references to the earlier. Those references fix the
 * order of release too, and the bundle, being the first member declared, is destroyed last.
 */
#include "shell/app_shell.h"

#include "core/i18n/current_language_code.h"
#include "data/services/app_update_service.h"
#include "presentation/kit/update_prompt.h"

#include "presentation/navigation/app_scroll_behavior.h"

#include "core/logging/app_logger.h"
#include "core/services/app_navigator_key.h"
#include "shell/app_services_provider.h"
#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/services/sync_scheduler.h"
#include "shell/app_router.h"
#include "presentation/navigation/desk_shortcuts.h"
#include "presentation/navigation/device_mode.h"
#include "shell/kelu_app.h"
#include "shell/restaurant/restaurant_host.h"
#include "presentation/navigation/page_stack.h"
#include "presentation/navigation/routes.h"
#include "presentation/navigation/session_controller.h"

namespace kelu {

AppShell::AppShell(AppServices services) : _services(std::move(services)) {}

AppShell::~AppShell() {
    // The window and the router go before the session and the scope they read.
    _shortcuts.reset();
    // The key must let go of the window before the window is destroyed.
    appNavigatorKey().attach(nullptr);
    // The router refers to the window's page stack, so it goes first.
    _router.reset();
    _window.reset();
    // The restaurant's services stop before the session and the bundle they use.
    _restaurant.reset();
    _session.reset();
    // Uninstalls the bundle while _services still exists. The device mode is not reset here: as a
    // member it is destroyed after this body, so it outlives the router and the restaurant host,
    // which were given references to it.
    _scope.reset();
}

QCoro::Task<std::unique_ptr<AppShell>> AppShell::start(AppServicesSetup setup) {
    // Copied out first, because setup is moved into buildAppServices below and must not be read
    // after that.
    const bool checkForUpdates = setup.checkForUpdates;
    const QString updateOrigin = setup.updateOrigin;
    const QString webOrigin = setup.webOrigin;
    RestaurantServicesOptions restaurant;
    restaurant.lan = setup.restaurantLan;
    restaurant.link = setup.restaurantLink;
    AppServices services = co_await buildAppServices(std::move(setup));
    std::unique_ptr<AppShell> shell(new AppShell(std::move(services)));
    // The file is opened, created or upgraded by the first job, so a database that cannot be
    // opened stops the start here rather than at the first sale.
    co_await shell->_services.database->run([](DbConnection &) {});
    // Reached only once the database has opened; a throw above destroys the shell while its other
    // members are still null.
    shell->_services.syncScheduler->start();
    shell->_showRoot(webOrigin, std::move(restaurant));
    if (checkForUpdates) shell->_scheduleUpdatePrompt(updateOrigin);
    co_return shell;
}

void AppShell::_showRoot(const QString &webOrigin, RestaurantServicesOptions restaurant) {
    _scope = std::make_unique<AppServicesScope>(_services);
    _session = std::make_unique<SessionController>(*_services.authService, *_services.apiClient,
                                                   *_services.storage,
                                                   *_services.productRepository);
    _deviceMode = std::make_unique<DeviceMode>(*_services.storage);
    _restaurant = std::make_unique<RestaurantHost>(_services, *_session, *_deviceMode, std::move(restaurant));
    _window = std::make_unique<KeluApp>(*_services.themeController, *_services.localeController);
    _router = std::make_unique<AppRouter>(_services, *_session, *_deviceMode, _window->stack());
    // The origin and the host are set before the first go(), since pages are built over the
    // router's context.
    _router->setWebOrigin(webOrigin);
    _router->setRestaurantHost(_restaurant.get());
    _window->setRouter(_router.get());
    _shortcuts = std::make_unique<DeskShortcuts>();
    _scrollBehavior = std::make_unique<AppScrollBehavior>();
    appNavigatorKey().attach(_window.get());
    _router->go(std::string(Routes::splash));
    // Started once the router is there to follow the session and move on from the splash.
    _session->start();
    AppLogger::instance().info(LogCategory::app, "app started");
}

void AppShell::_scheduleUpdatePrompt(const QString &origin) {
    _updates = std::make_unique<AppUpdateService>(_services.apiClient, &currentLanguageCode,
                                                  AppVersion::current(), origin);
    KeluApp *window = _window.get();
    _updatePrompt = std::make_unique<AppUpdatePrompt>(*_updates, [window]() -> QWidget * {
        // Asked through a function, so the answer follows the window's state at the call: null
        // while it is hidden.
        return window->isVisible() ? window : nullptr;
    });
    _updatePrompt->schedule();
}

}  // namespace kelu

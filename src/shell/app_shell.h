// AppShell: the running program above its services: the session controller, the device mode,
// the root window with its router and the desktop key handler, made in start-up order around
// the one service bundle, which is installed for the screens for as long as the shell lives.
//
// start() runs the start-up steps in order, each awaited before the next: the bundle, the
// database opened (created or upgraded to the current schema), the sync scheduler started,
// then the root window inside the bundle's scope, shown at "/splash" while the session
// bootstrap decides the first screen.
#pragma once

#include "shell/app_services.h"
#include "shell/build_app_services.h"
#include "shell/restaurant/restaurant_services.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace kelu {

class AppRouter;
class AppUpdatePrompt;
class AppUpdateService;
class AppServicesScope;
class AppScrollBehavior;
class DeskShortcuts;
class DeviceMode;
class KeluApp;
class RestaurantHost;
class SessionController;

class AppShell {
public:
    ~AppShell();
    AppShell(const AppShell &) = delete;
    AppShell &operator=(const AppShell &) = delete;

    // The start-up steps; a failure to build the bundle or to open the database propagates.
    static QCoro::Task<std::unique_ptr<AppShell>> start(AppServicesSetup setup = {});

    const AppServices &services() const { return _services; }
    SessionController &session() const { return *_session; }
    DeviceMode &deviceMode() const { return *_deviceMode; }
    AppRouter &router() const { return *_router; }
    KeluApp &window() const { return *_window; }
    RestaurantHost &restaurant() const { return *_restaurant; }

private:
    explicit AppShell(AppServices services);
    void _showRoot(const QString &webOrigin, RestaurantServicesOptions restaurant);
    void _scheduleUpdatePrompt(const QString &origin);

    AppServices _services;
    std::unique_ptr<AppServicesScope> _scope;
    std::unique_ptr<SessionController> _session;
    std::unique_ptr<DeviceMode> _deviceMode;
    std::unique_ptr<RestaurantHost> _restaurant;
    std::unique_ptr<KeluApp> _window;
    std::unique_ptr<AppRouter> _router;
    std::unique_ptr<DeskShortcuts> _shortcuts;
    std::unique_ptr<AppScrollBehavior> _scrollBehavior;
    std::unique_ptr<AppUpdateService> _updates;
    std::unique_ptr<AppUpdatePrompt> _updatePrompt;
};

}  // namespace kelu

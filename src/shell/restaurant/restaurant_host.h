// RestaurantHost: where the program keeps its restaurant services and how the restaurant gate
// opens. The hub's services are built the first time the restaurant opens and kept (a second
// visit of "/restaurant" pulls the configuration again and finds them started); a LAN terminal's
// are built when its gate first needs them. A sign-out stops whatever was started, and the next
// sign-in builds afresh (a LAN terminal's link runs without a session until the terminal is
// reset); stopped services are kept until the program ends, so work still running
// in them finishes safely.
//
// The opening (open()) on a till: an enrolled LAN terminal starts only its link; otherwise the POS
// session opens, the configuration is pulled (a failure with no stored areas stops here with the
// sync's text, or the permission text for a refusal), a till whose stored role is not "pos" asks
// the cloud to enrol it (a terminal role turns the device mode on), and the hub starts.
#pragma once

#include "presentation/gates/restaurant_gate.h"
#include "shell/restaurant/restaurant_services.h"

#include <QObject>

#include <memory>
#include <vector>

namespace kelu {

class DeviceMode;
class SessionController;

class RestaurantHost : public QObject {
    Q_OBJECT
public:
    RestaurantHost(const AppServices &app, SessionController &session, DeviceMode &deviceMode,
                   RestaurantServicesOptions options = {}, QObject *parent = nullptr);
    ~RestaurantHost() override;

    // The hub's services, built on first use.
    RestaurantServices &hub();
    RestaurantServices *builtHub() const { return _hub.get(); }
    // The LAN terminal's services, built on first use.
    RestaurantServices &terminal();
    RestaurantServices *builtTerminal() const { return _terminal.get(); }

    QCoro::Task<RestaurantOpening> open();
    // Stops the hub (a sign-out; a terminal's link goes on without a session); the next use
    // builds afresh.
    void stopHub();
    // Stops the hub and the terminal's link (the terminal's reset).
    void stopAll();
    // How many services objects were built in this run (the hub's, terminals' and throw-aways).
    int built() const { return _built; }

private:
    void retire(std::unique_ptr<RestaurantServices> services);

    const AppServices &_app;
    SessionController &_session;
    DeviceMode &_deviceMode;
    RestaurantServicesOptions _options;
    std::unique_ptr<RestaurantServices> _hub;
    std::unique_ptr<RestaurantServices> _terminal;
    std::vector<std::unique_ptr<RestaurantServices>> _retired;
    int _built = 0;
};

}  // namespace kelu

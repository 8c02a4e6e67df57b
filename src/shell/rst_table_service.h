// The restaurant gate's page on the hub: table service (the floor and the screens over it) on the
// hub's restaurant services, with the approving gateway every restaurant screen shares, the shift
// state, the cloud's open state for the restore, and the ways out the gate offers. The hub's
// status page stays reachable from the floor's devices indicator and menu.
#pragma once

#include <functional>

class QWidget;

namespace kelu {

class RestaurantHost;
class RestaurantServices;
struct RouteContext;

// Wrapped in the incoming-orders alert (rst_incoming_layer.h).
QWidget *restaurantTableService(RestaurantHost &host, RouteContext &context, std::function<void()> logout);
// The same floor on a LAN terminal, over the hub client: no hub status, cloud restore or ways to
// the till's other screens; its sign-out asks the hub to end the staff member's sign-in
// ("LOCK_USER"), after which the PIN lock shows again.
QWidget *terminalTableService(RestaurantServices &terminal);

}  // namespace kelu

// The hub's page of the restaurant gate over the restaurant host: its status, the hub's shift
// watch and shift flow, the screens' gateway and the sheets' collaborators; it refreshes when the
// host reports a change.
#pragma once

#include "core/session/app_session.h"

#include <optional>

class QWidget;

namespace kelu {

class RestaurantHost;

QWidget *buildRestaurantHubPage(RestaurantHost &host, std::optional<AppSession> session);

}  // namespace kelu

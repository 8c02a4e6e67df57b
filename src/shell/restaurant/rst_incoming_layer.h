// The alert layer over the restaurant's main screen: guests' QR orders, waiter calls, bill
// requests and QR payments show a banner over every screen with the alert sound, and its view
// action opens the QR inbox over the screen stack that the wrapped screen holds (on the hub the
// floor's stack itself; on a LAN terminal the one behind its PIN lock, once unlocked).
#pragma once

#include <functional>

class QWidget;

namespace kelu {

class RestaurantServices;

// `canView`: whether the banner offers to open the inbox (none: always).
QWidget *withIncomingAlert(RestaurantServices &services, QWidget *screen, std::function<bool()> canView = {});

}  // namespace kelu

// The device gate's screen on an enrolled LAN terminal: the device shell over the terminal's
// restaurant services, with the work screens of each role (the floor behind the staff PIN lock
// for waiter stations and second tills).
#pragma once

#include <QCoro/QCoroTask>

#include <functional>

class QWidget;

namespace kelu {

class RestaurantHost;

// `reset` runs after the link forgot the hub: the enrolment is cleared and the app signs in again.
QWidget *buildDeviceShell(RestaurantHost &host, std::function<QCoro::Task<void>()> reset);

}  // namespace kelu

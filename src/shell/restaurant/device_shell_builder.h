// The screen of an enrolled LAN terminal (the device gate's, and the restaurant gate's when it
// finds the device enrolled): the device shell over the terminal's restaurant services, with the
// work screens of each role (the table-service floor behind the staff PIN lock for waiter
// stations and second tills).
#pragma once

#include <QCoro/QCoroTask>

#include <functional>

class QWidget;

namespace kelu {

class RestaurantServices;

// `reset` runs after the link forgot the hub: the enrolment is cleared and the app signs in again.
QWidget *buildDeviceShell(RestaurantServices &terminal, std::function<QCoro::Task<void>()> reset);

}  // namespace kelu

// The hub's shift flow over the restaurant services: the device's shift watch, the app's shift
// service and the till's collaborators of the shift page, the store's currency symbol and the
// signed-in cashier's cancel right as they are when the flow starts.
#pragma once

#include "rst_kit/rst_shift_flow.h"

namespace kelu {

class RestaurantServices;

RstShiftFlowServices shiftFlowServices(RestaurantServices &services);
QCoro::Task<void> openRstShiftFlow(QWidget *context, RestaurantServices &services);

}  // namespace kelu

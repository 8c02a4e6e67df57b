// The demo restaurant's desk as the cloud has it when the program is tried: tonight's
// reservations made online (one waiting to be confirmed, one confirmed with its table, one for a
// large party without a table) and the guests' QR requests waiting for the hub's pull (an order of
// three dishes at table 4 with notes, and a waiter call at table 7).
#pragma once

namespace kelu {

struct RestaurantTenant;

void addDemoRestaurantDesk(RestaurantTenant &tenant);

}  // namespace kelu

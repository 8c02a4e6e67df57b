// The demo's restaurant: an Arabic restaurant as a new owner of a restaurant account meets it. Its
// user (restaurant1) opens the restaurant hub at the till; the hub's configuration
// ("/hub/bootstrap") fills every restaurant configuration table: two areas with 20 tables and
// their seats, two kitchen stations with the menu routed to them, the restaurant settings (QR
// ordering on), the service fees, option groups on the menu and the staff with their PINs
// (Laila 1234, a manager; Sami 2222 and Rana 3333, waiters; Khaled 4444, the kitchen). Its catalog
// is a menu of 40 dishes and drinks in five groups.
#pragma once

#include "support/tenant_routes_device.h"
#include "support/tenant_routes_restaurant.h"

#include <memory>

namespace kelu {

struct DemoRestaurant {
    static constexpr char kUser[] = "restaurant1";
    static constexpr std::int64_t kCashierId = 31;
    std::shared_ptr<RestaurantTenant> tenant;
};

// The restaurant user as the device routes know it (its session opens the restaurant).
DeviceTenant::User demoRestaurantUser();
// The menu as the POS catalog download gives it.
Json demoRestaurantCatalog();
// The menu's item groups as the cloud lists them ({"id", "name", "name_en", "name_he"}).
Json demoRestaurantGroups();
// The "data" of "/hub/bootstrap".
Json demoRestaurantConfig();
// A PIN record as the cloud keeps it ("pbkdf2-sha256$iterations$salt$hash").
QString demoPinRecord(const QString &pin, const QByteArray &salt, int iterations = 1000);

}  // namespace kelu

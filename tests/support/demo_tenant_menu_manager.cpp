/*
 * Builds one user and appends it to the device tenant's other users, with a session that carries a
 * company and a feature flag beside the permissions.
 */
#include "support/demo_tenant_menu_manager.h"

namespace kelu {

void addDemoMenuManager(DeviceTenant &device) {
    DeviceTenant::User chef;
    chef.username = QStringLiteral("chef1");
    chef.password = QStringLiteral("s3cret pass");
    chef.name = QStringLiteral("Samir");
    chef.cashier = Json{{"id", 14}, {"name", "Samir"}, {"username", "chef1"}, {"type", 1}, {"is_admin", false}};
    Json permissions = Json::array();
    for (const char *key : {"catalog.items.view", "catalog.items.create", "catalog.items.update", "catalog.groups.view",
                            "catalog.groups.update", "catalog.price_lists.view", "catalog.promotions.view"}) {
        permissions.push_back(key);
    }
    // The doubled braces make objects: {{"restaurant", true}} is a list of name and value pairs,
    // while single braces would give a two-element array.
    chef.session = Json{{"services", Json::array({"management"})},
                        {"features", {{"restaurant", true}}},
                        {"permissions", permissions},
                        {"company", {{"name", "مطعم البيت الدمشقي"}, {"business_type", "restaurant"}}}};
    device.otherUsers.push_back(chef);
}

}  // namespace kelu

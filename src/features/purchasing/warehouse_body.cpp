/*
 * Turns a WarehouseEntry into the JSON body of a warehouse save, passing on the branch and account
 * links it was given.
 */
#include "features/purchasing/warehouse_body.h"

#include "base/json/request_body.h"

namespace kelu::features::purchasing {

Json warehouseBody(const WarehouseEntry &entry) {
    RequestBody body;
    // A blank type falls back to "main": "" is sent as "main", while "shop" goes out as it is.
    body.text("code", std::string_view(entry.code), Presence::always)
        .text("name", std::string_view(entry.name), Presence::always)
        .id("branch_id", entry.branchId)
        .text("type", entry.type.empty() ? std::string_view("main") : std::string_view(entry.type), Presence::always)
        .id("inventory_account_id", entry.inventoryAccountId)
        .put("is_default", entry.isDefault)
        .put("is_active", entry.isActive);
    return body.take();
}

}  // namespace kelu::features::purchasing

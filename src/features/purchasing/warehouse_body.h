// The request body of a warehouse, from the row menu's quick changes and from the edit dialog
// alike: the whole warehouse with the links it was loaded with, so a save never drops its
// branch or its inventory account. Qt-free.
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelu::features::purchasing {

struct WarehouseEntry {
    std::string code;
    std::string name;
    std::optional<std::int64_t> branchId;
    std::string type = "main";
    std::optional<std::int64_t> inventoryAccountId;
    bool isDefault = false;
    bool isActive = true;
};

// "code", "name" (trimmed), "branch_id"?, "type", "inventory_account_id"?, "is_default",
// "is_active".
Json warehouseBody(const WarehouseEntry &entry);

}  // namespace kelu::features::purchasing

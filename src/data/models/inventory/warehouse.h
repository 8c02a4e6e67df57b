// A warehouse of the company.
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

namespace rest {

struct Warehouse {
    std::int64_t id = 0;
    std::string code;
    std::string name;
    std::optional<std::int64_t> branchId;
    // "main", "shop" (showroom or point of sale), "damaged" or "transit" (goods on the way).
    std::string type = "main";
    // Ledger account of the warehouse's stock.
    std::optional<std::int64_t> inventoryAccountId;
    bool isDefault = false;
    bool isActive = true;

    static Warehouse fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const Warehouse &) const = default;
};

}  // namespace rest

}  // namespace kelu

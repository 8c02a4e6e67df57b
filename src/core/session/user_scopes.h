// The user's data scopes: which branches, warehouses, cash accounts and item groups the user may
// touch. An empty list means no restriction. Qt-free.
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

struct UserScopes {
    std::vector<std::int64_t> branchIds;
    std::vector<std::int64_t> warehouseIds;
    std::vector<std::int64_t> cashAccountIds;
    std::vector<std::int64_t> itemGroupIds;
    // The user's amount limit as the server's decimal text.
    std::optional<std::string> amountLimit;

    // Lenient: each id list keeps, in order, the elements whose text form is an integer above 0.
    static UserScopes fromJson(const Json &json);
    // The stored form leaves the item group ids out.
    Json toJson() const;

    bool allowsWarehouse(std::int64_t id) const;
    bool allowsCashAccount(std::int64_t id) const;

    bool operator==(const UserScopes &) const = default;
};

}  // namespace kelu

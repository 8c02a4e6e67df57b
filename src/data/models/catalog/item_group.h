// A node of the item group tree.
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

namespace rest {

struct ItemGroup {
    std::int64_t id = 0;
    std::string name;
    std::optional<std::string> imageUrl;
    // None at the top level.
    std::optional<std::int64_t> parentId;
    std::optional<std::string> code;
    std::optional<std::string> nameEn;
    // Position among siblings.
    std::int64_t sort = 0;
    // The tax group new items of the group take.
    std::optional<std::int64_t> defaultTaxGroupId;
    bool isActive = true;
    std::int64_t childrenCount = 0;
    std::int64_t itemsCount = 0;

    static ItemGroup fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const ItemGroup &) const = default;
};

}  // namespace rest

}  // namespace kelu

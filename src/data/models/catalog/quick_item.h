// One tile of a user's quick item board; the board's order is the order of the reply's list.
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>

namespace kelu {

namespace rest {

struct QuickItem {
    std::int64_t id = 0;
    std::int64_t itemId = 0;

    static QuickItem fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const QuickItem &) const = default;
};

}  // namespace rest

}  // namespace kelu

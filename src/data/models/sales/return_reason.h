// A reason the back office offers for a sales return.
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <string>

namespace kelu {

namespace rest {

struct ReturnReason {
    std::int64_t id = 0;
    std::string name;
    bool isActive = true;

    static ReturnReason fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const ReturnReason &) const = default;
};

}  // namespace rest

}  // namespace kelu

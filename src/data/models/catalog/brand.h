// A brand of catalog items.
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <string>

namespace kelu {

namespace rest {

struct Brand {
    std::int64_t id = 0;
    std::string name;
    bool isActive = true;

    static Brand fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const Brand &) const = default;
};

}  // namespace rest

}  // namespace kelu

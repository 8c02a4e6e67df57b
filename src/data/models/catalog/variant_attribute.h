// A variant attribute of the catalog (a size, a colour) with its values.
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelu {

namespace rest {

struct VariantAttributeValue {
    std::int64_t id = 0;
    std::string value;

    static VariantAttributeValue fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const VariantAttributeValue &) const = default;
};

struct VariantAttribute {
    std::int64_t id = 0;
    std::string name;
    std::vector<VariantAttributeValue> values;

    static VariantAttribute fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const VariantAttribute &) const = default;
};

}  // namespace rest

}  // namespace kelu

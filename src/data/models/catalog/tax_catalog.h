// The answer of the tax list: the company's tax groups.
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelu {

namespace rest {

struct TaxGroup {
    std::int64_t id = 0;
    std::string name;
    // The company's default tax group.
    bool isDefault = false;
    double totalRate = 0;

    static TaxGroup fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const TaxGroup &) const = default;
};

struct TaxCatalog {
    std::vector<TaxGroup> groups;

    static TaxCatalog fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const TaxCatalog &) const = default;
};

}  // namespace rest

}  // namespace kelu

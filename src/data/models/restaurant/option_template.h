// A reusable option group of the template library (an editor model). Editing a template does
// not reach the items made from it until it is synchronised to them.
#pragma once

#include "data/models/restaurant/option_value.h"

#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

namespace rest {

struct OptionTemplate {
    // None for a template not yet stored.
    std::optional<std::int64_t> id;
    std::string name;
    std::string selectionType = "single";
    bool isRequired = false;
    std::int64_t minSelect = 0;
    std::int64_t maxSelect = 1;
    // Position in the library.
    std::int64_t sort = 0;
    bool isActive = true;
    // How many items have groups made from the template.
    std::int64_t linkedItems = 0;
    std::vector<OptionValue> values;

    // A template for the editor at the given position; without values it starts with one new
    // empty value.
    static OptionTemplate blank(std::int64_t sort,
                                std::optional<std::vector<OptionValue>> values = std::nullopt);

    static OptionTemplate fromJson(const Json &json);
    // Exactly "name" (trimmed), "selection_type", "is_required", "min_select", "max_select",
    // "sort", "is_active", "values"; the id goes in the path and "linked_items" is the
    // server's.
    Json toJson() const;
    // A deep copy for editing (the values are copied too).
    OptionTemplate copy() const;

    bool isValid() const;
    // Exactly "single"; any other text is false.
    bool isSingle() const { return selectionType == "single"; }

    bool operator==(const OptionTemplate &) const = default;
};

}  // namespace rest

}  // namespace kelu

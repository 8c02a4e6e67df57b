// A restaurant option group of one item (an editor model: the screens change it in place).
#pragma once

#include "data/models/restaurant/option_value.h"

#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

namespace rest {

struct OptionGroup {
    // None for a group not yet stored.
    std::optional<std::int64_t> id;
    // The template the group was made from; none when it was made on the item.
    std::optional<std::int64_t> templateId;
    std::string name;
    // "single" (one choice) or "multiple".
    std::string selectionType = "single";
    bool isRequired = false;
    std::int64_t minSelect = 0;
    std::int64_t maxSelect = 1;
    bool isActive = true;
    std::vector<OptionValue> values;

    // A group for the editor; without values it starts with one new empty value.
    static OptionGroup blank(std::optional<std::vector<OptionValue>> values = std::nullopt);

    static OptionGroup fromJson(const Json &json);
    // "id" (only when stored), "template_id", "name" (trimmed), "selection_type",
    // "is_required", "min_select", "max_select", "is_active", "values".
    Json toJson() const;

    // A name that is not blank and at least one value, every value valid (active or not).
    bool isValid() const;

    bool operator==(const OptionGroup &) const = default;
};

// The check shared by groups and templates.
bool optionValuesValid(const std::string &name, const std::vector<OptionValue> &values);

}  // namespace rest

}  // namespace kelu

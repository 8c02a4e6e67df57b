/*
 * Builds, checks and converts option groups for the editor. A blank group starts out invalid
 * because its name is empty, and the validity check is a free function that needs only a name and
 * values, so templates use it too.
 */
#include "data/models/restaurant/option_group.h"

#include "data/models/model_fields.h"
#include <algorithm>

namespace kelu {

namespace rest {

bool optionValuesValid(const std::string &name, const std::vector<OptionValue> &values) {
    // The check for no values is needed because all_of is true on an empty range.
    if (trimmedText(name).empty() || values.empty()) return false;
    return std::all_of(values.begin(), values.end(),
                       [](const OptionValue &value) { return value.isValid(); });
}

OptionGroup OptionGroup::blank(std::optional<std::vector<OptionValue>> values) {
    OptionGroup group;
    // Only a missing argument gives the one starter value; a vector passed in empty stays empty,
    // and the group then fails isValid().
    group.values = values ? std::move(*values) : std::vector<OptionValue>{OptionValue()};
    return group;
}

#define KELU_REST_OPTION_GROUP_FIELDS(F)                   \
    F(id,            "id", fields::OmitNone)               \
    F(templateId,    "template_id")                        \
    F(name,          "name", fields::TrimmedText)          \
    F(selectionType, "selection_type")                     \
    F(isRequired,    "is_required")                        \
    F(minSelect,     "min_select")                         \
    F(maxSelect,     "max_select")                         \
    F(isActive,      "is_active")                          \
    F(values,        "values")

KELU_REST_JSON(OptionGroup, KELU_REST_OPTION_GROUP_FIELDS)

bool OptionGroup::isValid() const { return optionValuesValid(name, values); }

}  // namespace rest

}  // namespace kelu

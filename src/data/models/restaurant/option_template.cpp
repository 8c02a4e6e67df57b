/*
 * Builds, copies, checks and converts option templates for the editor. Reading fills every listed
 * member, but writing skips the id and the linked-items count, so a template read back from its
 * own JSON has lost both. Validity follows the same rule as option groups.
 */
#include "data/models/restaurant/option_template.h"

#include "data/models/model_fields.h"
#include "data/models/restaurant/option_group.h"

namespace kelu {

namespace rest {

OptionTemplate OptionTemplate::blank(std::int64_t sort,
                                     std::optional<std::vector<OptionValue>> values) {
    OptionTemplate result;
    result.sort = sort;
    // A vector passed in is moved from and used even when empty; only a missing one is replaced by
    // a single default value.
    result.values = values ? std::move(*values) : std::vector<OptionValue>{OptionValue()};
    return result;
}

// The id goes in the path and "linked_items" is the server's count: both are only read.
#define KELU_REST_OPTION_TEMPLATE_FIELDS(F)                       \
    F(id,            "id", fields::ReadOnly<>)                    \
    F(name,          "name", fields::TrimmedText)                 \
    F(selectionType, "selection_type")                            \
    F(isRequired,    "is_required")                               \
    F(minSelect,     "min_select")                                \
    F(maxSelect,     "max_select")                                \
    F(sort,          "sort")                                      \
    F(isActive,      "is_active")                                 \
    F(linkedItems,   "linked_items", fields::ReadOnly<>)          \
    F(values,        "values")

KELU_REST_JSON(OptionTemplate, KELU_REST_OPTION_TEMPLATE_FIELDS)

OptionTemplate OptionTemplate::copy() const {
    // The whole template is copied first, id included, so the result still stands for the same
    // stored template. The values are then rebuilt through OptionValue::copy().
    OptionTemplate result = *this;
    result.values.clear();
    for (const OptionValue &value : values) result.values.push_back(value.copy());
    return result;
}

bool OptionTemplate::isValid() const { return optionValuesValid(name, values); }

}  // namespace rest

}  // namespace kelu

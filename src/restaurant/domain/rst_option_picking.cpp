/*
 * Works out how many values an option group takes and applies one tap to the chosen ids.
 * rstToggleOption changes its own copy of the set and hands it back, so the tap takes effect only
 * when the caller stores the result.
 */
#include "restaurant/domain/rst_option_picking.h"

#include <algorithm>

namespace kelu {

std::int64_t rstGroupMinimum(const OptionGroupDef &group) {
    std::int64_t minimum = std::max<std::int64_t>(group.minSelect.value_or(0), 0);
    if (group.required && minimum < 1) minimum = 1;
    return minimum;
}

std::int64_t rstGroupMaximum(const OptionGroupDef &group) {
    if (!group.multiple) return 1;
    if (group.maxSelect && *group.maxSelect >= 1) return *group.maxSelect;
    return std::int64_t(group.values.size());
}

std::set<std::int64_t> rstToggleOption(const std::vector<OptionGroupDef> &groups, std::set<std::int64_t> chosen,
                                       std::int64_t groupId, std::int64_t valueId) {
    // Removal comes before the group lookup, so an id can be unchosen even when no group holds it.
    if (chosen.erase(valueId)) return chosen;
    const auto group = std::find_if(groups.begin(), groups.end(), [groupId](const OptionGroupDef &g) { return g.id == groupId; });
    if (group == groups.end()) return chosen;
    const bool known = std::any_of(group->values.begin(), group->values.end(),
                                   [valueId](const OptionValueDef &v) { return v.id == valueId; });
    if (!known) return chosen;
    if (group->multiple) {
        // Only this group's values are counted, as the set holds the ids of all groups together.
        const auto count = std::count_if(group->values.begin(), group->values.end(),
                                         [&chosen](const OptionValueDef &v) { return chosen.count(v.id) != 0; });
        if (count >= rstGroupMaximum(*group)) return chosen;
    } else {
        // Every id of the group is cleared, so exactly one remains even if several were chosen
        // before.
        for (const OptionValueDef &v : group->values) chosen.erase(v.id);
    }
    chosen.insert(valueId);
    return chosen;
}

}  // namespace kelu

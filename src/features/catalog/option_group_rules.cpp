/*
 * Holds the rules behind the option editors, without any widget. OptionGroupFields::of lends out
 * pointers into a group or a template, and the choose and type functions write through them,
 * keeping the selection, the maximum and the minimum in step. For an item's list,
 * activeOptionGroups takes the stopped entries out for display and optionGroupsToSend joins them
 * back from the loaded list, so the two are meant to be used as a pair.
 */
#include "features/catalog/option_group_rules.h"

#include "base/json/json_utils.h"
#include "base/text/number_text.h"
#include "base/text/trimmed.h"

#include <algorithm>
#include <cmath>

namespace kelu::features::catalog {

OptionGroupFields OptionGroupFields::of(rest::OptionGroup &group) {
    return {&group.name, &group.selectionType, &group.isRequired, &group.minSelect, &group.maxSelect, &group.values};
}

OptionGroupFields OptionGroupFields::of(rest::OptionTemplate &optionTemplate) {
    return {&optionTemplate.name,      &optionTemplate.selectionType, &optionTemplate.isRequired,
            &optionTemplate.minSelect, &optionTemplate.maxSelect,     &optionTemplate.values};
}

void chooseSelection(OptionGroupFields fields, std::string_view type) {
    if (type != "multiple") {
        *fields.selectionType = "single";
        *fields.maxSelect = 1;
        return;
    }
    *fields.selectionType = "multiple";
    // A maximum that does not exceed the number of values is raised to it: with 4 values, 1
    // becomes 4 while 10 stays 10. Without values, 0 becomes 1.
    const auto count = static_cast<std::int64_t>(fields.values->size());
    if (*fields.maxSelect <= count) *fields.maxSelect = count > 0 ? count : 1;
}

void typeMaxSelect(OptionGroupFields fields, std::string_view text) {
    const std::string value = trimmed(text);
    const bool digits = !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
    // A run of digits too long for a number is far above the limit.
    const std::optional<std::int64_t> number = digits ? parseIntegerText(value) : std::nullopt;
    // There are three outcomes before the clamp: the number read, the upper limit for digits too
    // long to read, and 1 for empty or other text. The clamp then turns "0" into 1 and "250" into
    // 50.
    std::int64_t max = number ? *number : (digits ? kOptionMaxSelect : 1);
    *fields.maxSelect = std::clamp<std::int64_t>(max, 1, kOptionMaxSelect);
}

void chooseRequired(OptionGroupFields fields, bool required) {
    *fields.isRequired = required;
    *fields.minSelect = required ? 1 : 0;
}

double readPriceDelta(std::string_view text) {
    const std::string value = trimmed(text);
    // A sign or a comma also gives 0, so "-2" and "12,5" are not read in part.
    if (value.empty() || value.find_first_not_of("0123456789.") != std::string::npos) return 0;
    return parseDecimalText(value).value_or(0);
}

std::string priceDeltaText(double value) { return apiNumber(value, 2); }

std::vector<rest::OptionGroup> activeOptionGroups(const std::vector<rest::OptionGroup> &groups) {
    std::vector<rest::OptionGroup> out;
    for (const rest::OptionGroup &group : groups) {
        if (!group.isActive) continue;
        // Works on a copy, so the stopped values stay in the list passed in.
        rest::OptionGroup shown = group;
        std::erase_if(shown.values, [](const rest::OptionValue &value) { return !value.isActive; });
        out.push_back(std::move(shown));
    }
    return out;
}

std::vector<rest::OptionGroup> optionGroupsToSend(const std::vector<rest::OptionGroup> &shown,
                                                  const std::vector<rest::OptionGroup> &loaded) {
    std::vector<rest::OptionGroup> out = shown;
    for (rest::OptionGroup &group : out) {
        // A group without an id has not been stored yet, so it has no stopped values to bring
        // back.
        if (!group.id) continue;
        const auto stored = std::find_if(loaded.begin(), loaded.end(), [&group](const rest::OptionGroup &other) { return other.id == group.id; });
        if (stored == loaded.end()) continue;
        for (const rest::OptionValue &value : stored->values) {
            // Stored values A, B (stopped) and C, shown as A and C, are sent as A, C, B. `shown`
            // must hold no stopped values itself, or they would be sent twice.
            if (!value.isActive) group.values.push_back(value);
        }
    }
    for (const rest::OptionGroup &group : loaded) {
        if (!group.isActive) out.push_back(group);
    }
    return out;
}

bool moveOptionGroup(std::vector<rest::OptionGroup> &groups, int from, int to) {
    const int count = static_cast<int>(groups.size());
    // Moving a group onto its own place also returns false, so true means the order changed.
    if (from < 0 || from >= count || to < 0 || to >= count || from == to) return false;
    rest::OptionGroup moved = std::move(groups[static_cast<std::size_t>(from)]);
    groups.erase(groups.begin() + from);
    // `to` is the final place, counted after the removal: moving 0 to 2 in A, B, C, D gives B, C,
    // A, D.
    groups.insert(groups.begin() + to, std::move(moved));
    return true;
}

bool optionGroupsValid(const std::vector<rest::OptionGroup> &groups) {
    // An empty list counts as valid.
    return std::all_of(groups.begin(), groups.end(), [](const rest::OptionGroup &group) { return group.isValid(); });
}

}  // namespace kelu::features::catalog

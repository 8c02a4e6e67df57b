// The rules of the option groups' editors: the fields a group and a library template share,
// what each control writes into them, the groups an item's screen shows (the active ones with
// their active values) and the list it sends back, which keeps what it does not show: the
// item's PUT stores the list it is given whole, so a stopped group or value left out would be
// deleted. Qt-free.
#pragma once

#include "data/models/restaurant/option_group.h"
#include "data/models/restaurant/option_template.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelu::features::catalog {

// The six properties the group editor writes, of a group or of a template.
struct OptionGroupFields {
    std::string *name;
    std::string *selectionType;
    bool *isRequired;
    std::int64_t *minSelect;
    std::int64_t *maxSelect;
    std::vector<rest::OptionValue> *values;

    static OptionGroupFields of(rest::OptionGroup &group);
    static OptionGroupFields of(rest::OptionTemplate &optionTemplate);
};

inline constexpr std::int64_t kOptionMaxSelect = 50;
inline constexpr int kOptionTextMax = 100;

// "single": the maximum becomes 1; "multiple": it stays when above the number of values, else
// becomes that number (1 without values). Any other text counts as "single".
void chooseSelection(OptionGroupFields fields, std::string_view type);
// The maximum typed: a whole number limited to 1..50, 1 when empty or unreadable.
void typeMaxSelect(OptionGroupFields fields, std::string_view text);
// Required sets the minimum to 1, not required to 0.
void chooseRequired(OptionGroupFields fields, bool required);
// The extra price typed: the trimmed text as a decimal, 0 when it does not read as one.
double readPriceDelta(std::string_view text);
// The extra price shown: two decimals without trailing zeros ("12.5", "10", "3.46", "0").
std::string priceDeltaText(double value);

// The groups of an item as its screen shows them: the active ones, each with its active values.
std::vector<rest::OptionGroup> activeOptionGroups(const std::vector<rest::OptionGroup> &groups);
// The list an item's save sends: the shown groups in their order, each stored group followed by
// its stopped values as they came, then the stopped groups as they came. A stored group or
// value the person removed is not sent (so it is deleted).
std::vector<rest::OptionGroup> optionGroupsToSend(const std::vector<rest::OptionGroup> &shown,
                                                  const std::vector<rest::OptionGroup> &loaded);
// Moves the group at `from` to `to`; false (nothing moved) when either lies outside the list.
bool moveOptionGroup(std::vector<rest::OptionGroup> &groups, int from, int to);
// Whether every group may be saved: a name, at least one value, each value a label and a price
// of 0 or more.
bool optionGroupsValid(const std::vector<rest::OptionGroup> &groups);

}  // namespace kelu::features::catalog

// The option picker's rules for one line, beside the selection check: the least and most values a
// group takes, and what a tap on a value does to the chosen set. Pure functions.
//
// rstGroupMinimum: the group's minimum (none counts as 0, a negative one as 0), at least 1 for a
// required group. rstGroupMaximum: 1 unless the group is multiple; for a multiple group its
// maximum when that is 1 or more, else the number of its values.
// rstToggleOption: a chosen value is unchosen (always allowed, also in a required group); in a
// multiple group another value is chosen unless the group's maximum is reached (then nothing
// changes); in any other group the value replaces the group's chosen one.
#pragma once

#include "restaurant/domain/rst_option_selection.h"

#include <cstdint>
#include <set>
#include <vector>

namespace kelu {

std::int64_t rstGroupMinimum(const OptionGroupDef &group);
std::int64_t rstGroupMaximum(const OptionGroupDef &group);
std::set<std::int64_t> rstToggleOption(const std::vector<OptionGroupDef> &groups, std::set<std::int64_t> chosen,
                                       std::int64_t groupId, std::int64_t valueId);

}  // namespace kelu

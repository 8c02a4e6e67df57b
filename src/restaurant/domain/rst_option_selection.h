// Option selection: the rule check of the option values chosen for one line against the
// product's option groups (with the options total), and the keys by which like lines are
// recognised. Pure functions: nothing here reads storage or throws.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kelu {

struct OptionValueDef {
    std::int64_t id = 0;
    double priceDelta = 0;
};

struct OptionGroupDef {
    std::int64_t id = 0;
    std::string name;
    bool multiple = false; // more than one value may be chosen
    bool required = false;
    std::optional<std::int64_t> minSelect;
    std::optional<std::int64_t> maxSelect;
    std::vector<OptionValueDef> values; // display order
};

enum class OptionSelectionError { belowMin, aboveMax, unknownValue };

struct OptionSelectionIssue {
    OptionSelectionError error = OptionSelectionError::belowMin;
    std::optional<std::int64_t> groupId;
    std::optional<std::int64_t> valueId;

    // "OptionSelectionIssue(OptionSelectionError.belowMin, g=12, v=null)"
    std::string toString() const;
    bool operator==(const OptionSelectionIssue &) const = default;
};

struct OptionSelectionResult {
    std::vector<OptionSelectionIssue> issues; // in the order found
    double optionsTotal = 0;                  // chosen deltas, a negative one counting as 0

    bool isValid() const { return issues.empty(); }
};

namespace RstOptionSelection {

// Group rules first (per group: too few, then too many), then each chosen id that belongs to no
// group, in ascending id order.
OptionSelectionResult validateSelection(const std::vector<OptionGroupDef> &groups, const std::set<std::int64_t> &chosen);
// Equal for equal sets of ids: SHA-1 (lower-case hex) of the sorted ids joined by ","; "" for none.
std::string optionsHash(std::vector<std::int64_t> valueIds);
// product id | options hash | trimmed note | seat number.
std::string lineMergeKey(const std::optional<std::string> &note, const std::string &productId,
                         std::optional<std::int64_t> seatNo, const std::vector<std::int64_t> &valueIds);

} // namespace RstOptionSelection

}  // namespace kelu

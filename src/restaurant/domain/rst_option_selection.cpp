/*
 * Checks chosen option ids against the groups on offer, sums their price deltas and builds the
 * text keys that tell like lines apart from others. validateSelection collects every issue instead
 * of stopping at the first, so the total is filled in even for an invalid selection. lineMergeKey
 * relies on optionsHash for its option part.
 */
#include "restaurant/domain/rst_option_selection.h"

#include <openssl/sha.h>

#include <algorithm>
#include <cstdio>

namespace kelu {

namespace {

// Without a default case, a compiler that checks enum switches can report a newly added error that
// has no name here.
const char *errorName(OptionSelectionError e) {
    switch (e) {
    case OptionSelectionError::belowMin: return "belowMin";
    case OptionSelectionError::aboveMax: return "aboveMax";
    case OptionSelectionError::unknownValue: return "unknownValue";
    }
    return "";
}

std::string idText(const std::optional<std::int64_t> &id) { return id ? std::to_string(*id) : "null"; }

// The range from tab to carriage return covers the line breaks as well, and the test does not
// depend on the locale.
std::string trimmed(const std::string &text) {
    const auto blank = [](unsigned char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); };
    std::size_t from = 0, to = text.size();
    while (from < to && blank(static_cast<unsigned char>(text[from]))) ++from;
    while (to > from && blank(static_cast<unsigned char>(text[to - 1]))) --to;
    return text.substr(from, to - from);
}

} // namespace

std::string OptionSelectionIssue::toString() const {
    return std::string("OptionSelectionIssue(OptionSelectionError.") + errorName(error) + ", g=" + idText(groupId) +
           ", v=" + idText(valueId) + ")";
}

namespace RstOptionSelection {

OptionSelectionResult validateSelection(const std::vector<OptionGroupDef> &groups, const std::set<std::int64_t> &chosen) {
    OptionSelectionResult result;
    // Gathers every offered id, chosen or not, so the last loop can tell which chosen ids belong
    // to no group.
    std::set<std::int64_t> seen;
    for (const OptionGroupDef &group : groups) {
        std::int64_t count = 0;
        for (const OptionValueDef &value : group.values) {
            seen.insert(value.id);
            if (!chosen.count(value.id)) continue;
            result.optionsTotal += std::max(value.priceDelta, 0.0);
            ++count;
        }
        // These limits match rstGroupMinimum and rstGroupMaximum; change them together, or the
        // picker would allow selections that this check rejects.
        std::int64_t minimum = group.minSelect.value_or(0);
        if (group.required && minimum < 1) minimum = 1;
        else if (minimum < 0) minimum = 0;
        if (count < minimum) result.issues.push_back({OptionSelectionError::belowMin, group.id, std::nullopt});
        std::int64_t maximum = 1;
        if (group.multiple)
            maximum = group.maxSelect && *group.maxSelect >= 1 ? *group.maxSelect : std::int64_t(group.values.size());
        if (count > maximum) result.issues.push_back({OptionSelectionError::aboveMax, group.id, std::nullopt});
    }
    for (std::int64_t id : chosen)
        if (!seen.count(id)) result.issues.push_back({OptionSelectionError::unknownValue, std::nullopt, id});
    return result;
}

// Sorts its own copy, so {12, 3} and {3, 12} both become "3,12". The comma keeps {1, 23} apart
// from {12, 3}. Duplicates are kept, so {3, 3} hashes differently from {3}.
std::string optionsHash(std::vector<std::int64_t> valueIds) {
    if (valueIds.empty()) return {};
    std::sort(valueIds.begin(), valueIds.end());
    std::string joined;
    for (std::size_t i = 0; i < valueIds.size(); ++i) {
        if (i) joined += ',';
        joined += std::to_string(valueIds[i]);
    }
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char *>(joined.data()), joined.size(), digest);
    std::string hex;
    // Two hex digits and the terminating zero that snprintf writes.
    char byte[3];
    for (unsigned char d : digest) {
        std::snprintf(byte, sizeof byte, "%02x", d);
        hex += byte;
    }
    return hex;
}

// A missing note and a blank one give the same key. Product "p1" without options, with note " hot
// " and seat 2, gives "p1||hot|2".
std::string lineMergeKey(const std::optional<std::string> &note, const std::string &productId,
                         std::optional<std::int64_t> seatNo, const std::vector<std::int64_t> &valueIds) {
    return productId + "|" + optionsHash(valueIds) + "|" + (note ? trimmed(*note) : std::string()) + "|" +
           (seatNo ? std::to_string(*seatNo) : std::string());
}

} // namespace RstOptionSelection

}  // namespace kelu

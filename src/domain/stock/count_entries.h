// What a person has typed into a stock count since it was last loaded: the pending counted
// quantities and the unit costs that go with them, by item id. A count field's text becomes
// the item's pending count when it reads as a number, and drops it otherwise; a cost is taken
// only together with a quantity (the pending one, else the saved count), so that it is saved
// with the next save. A save carries the pending items only. Qt-free.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace kelu::stock {

enum class CostOutcome { taken, ignored, badCost, noQuantity };

class CountEntries {
public:
    // A change of the item's count field.
    void setCount(std::int64_t itemId, std::string_view text);
    // The cost prompt's answer (none: cancelled or blank) for an item whose saved count is
    // `savedCount`.
    CostOutcome editCost(std::int64_t itemId, std::optional<std::string_view> answer, std::optional<double> savedCount);
    // A reload forgets everything typed.
    void clear();

    bool pending(std::int64_t itemId) const { return _pending.contains(itemId); }
    std::size_t pendingCount() const { return _pending.size(); }
    const std::map<std::int64_t, double> &counts() const { return _pending; }
    const std::map<std::int64_t, double> &costs() const { return _costs; }
    std::optional<double> costOverride(std::int64_t itemId) const;
    // The request of a save: one entry per pending item in item order, and the costs of those
    // items that have one.
    std::vector<std::pair<std::int64_t, std::optional<double>>> savedCounts() const;
    std::map<std::int64_t, std::optional<double>> savedCosts() const;

private:
    std::map<std::int64_t, double> _pending;
    std::map<std::int64_t, double> _costs;
};

// The difference a count field shows against the system quantity: none when the text reads as
// no number or the difference is zero.
std::optional<double> localCountDifference(std::string_view text, double systemQty);

// The look of a stock count's status chip.
enum class CountChip { draft, frozen, posted, cancelled, closed, other };
CountChip countChipOf(std::string_view status, bool frozen);

}  // namespace kelu::stock

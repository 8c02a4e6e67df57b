/*
 * Keeps typed counts and unit costs in two maps by item id until a save or a reload. Text goes
 * through the strict quantity reader, and a save is built from the pending counts, with costs
 * joined to them. Two free functions give a count field's difference and a status chip.
 */
#include "domain/stock/count_entries.h"

#include "domain/stock/stock_quantity.h"

namespace kelu::stock {

void CountEntries::setCount(std::int64_t itemId, std::string_view text) {
    if (const std::optional<double> qty = readStrictQuantity(text)) {
        _pending[itemId] = *qty;
    } else {
        // Any cost typed for the item stays in its own map; it is left out of a save until the
        // item is pending again.
        _pending.erase(itemId);
    }
}

CostOutcome CountEntries::editCost(std::int64_t itemId, std::optional<std::string_view> answer,
                                   std::optional<double> savedCount) {
    if (!answer) return CostOutcome::ignored;
    const std::optional<double> cost = readStrictQuantity(*answer);
    if (!cost) {
        // A blank answer ends quietly, like a cancelled prompt.
        bool empty = true;
        for (const char c : *answer) empty = empty && (c == ' ' || c == '\t');
        return empty ? CostOutcome::ignored : CostOutcome::badCost;
    }
    // Zero is accepted as a cost.
    if (*cost < 0) return CostOutcome::badCost;
    std::optional<double> qty;
    // A count typed since the last load wins over the saved one.
    if (const auto found = _pending.find(itemId); found != _pending.end()) qty = found->second;
    else qty = savedCount;
    if (!qty) return CostOutcome::noQuantity;
    _costs[itemId] = *cost;
    // Makes the item pending even when its quantity came from the saved count, since a cost is
    // sent only for pending items.
    _pending[itemId] = *qty;
    return CostOutcome::taken;
}

void CountEntries::clear() {
    _pending.clear();
    _costs.clear();
}

std::optional<double> CountEntries::costOverride(std::int64_t itemId) const {
    const auto found = _costs.find(itemId);
    return found == _costs.end() ? std::nullopt : std::optional<double>(found->second);
}

std::vector<std::pair<std::int64_t, std::optional<double>>> CountEntries::savedCounts() const {
    std::vector<std::pair<std::int64_t, std::optional<double>>> out;
    for (const auto &[item, qty] : _pending) out.emplace_back(item, qty);
    return out;
}

std::map<std::int64_t, std::optional<double>> CountEntries::savedCosts() const {
    std::map<std::int64_t, std::optional<double>> out;
    for (const auto &[item, cost] : _costs) {
        // Drops costs whose count was since cleared, so each cost sent has a matching count.
        if (_pending.contains(item)) out[item] = cost;
    }
    return out;
}

std::optional<double> localCountDifference(std::string_view text, double systemQty) {
    const std::optional<double> qty = readStrictQuantity(text);
    if (!qty) return std::nullopt;
    const double diff = *qty - systemQty;
    if (diff == 0) return std::nullopt;
    return diff;
}

CountChip countChipOf(std::string_view status, bool frozen) {
    // The frozen flag matters only for drafts; other statuses ignore it.
    if (status == "draft") return frozen ? CountChip::frozen : CountChip::draft;
    if (status == "posted") return CountChip::posted;
    if (status == "cancelled") return CountChip::cancelled;
    if (status == "closed") return CountChip::closed;
    return CountChip::other;
}

}  // namespace kelu::stock

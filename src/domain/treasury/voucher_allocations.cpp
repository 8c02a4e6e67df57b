/*
 * Keeps a voucher's allocations as a list searched by target id from the front. Ticking a document
 * works out its amount from the sum of the entries held at that moment, so the order of the ticks
 * decides which document gets the remainder.
 */
#include "domain/treasury/voucher_allocations.h"

#include "base/text/number_text.h"

#include <algorithm>
#include <string>

namespace kelu::treasury {

double roundedToCents(double amount) { return std::stod(apiNumber(amount, 2)); }

std::optional<double> amountToAllocate(double total, double allocated, double remaining) {
    // With total 100, 70 allocated and 50 remaining, free is 30 and the document gets 30; with 100
    // allocated, free is 0 and it gets the whole 50.
    const double free = total > 0 ? total - allocated : remaining;
    const double amount = free > 0 ? std::min(free, remaining) : remaining;
    // A remaining amount of zero or less ends here, and toggle then adds no entry and returns
    // false.
    if (!(amount > 0)) return std::nullopt;
    return roundedToCents(amount);
}

bool overAllocated(double allocated, double total) { return allocated > total + kAllocationTolerance; }

std::optional<double> VoucherAllocations::of(std::int64_t targetId) const {
    for (const Entry &entry : _entries) {
        if (entry.first == targetId) return entry.second;
    }
    return std::nullopt;
}

double VoucherAllocations::sum() const {
    double total = 0;
    for (const Entry &entry : _entries) total += entry.second;
    return total;
}

bool VoucherAllocations::toggle(std::int64_t targetId, double remaining, double total) {
    const auto held = std::find_if(_entries.begin(), _entries.end(), [targetId](const Entry &e) { return e.first == targetId; });
    if (held != _entries.end()) {
        _entries.erase(held);
        return true;
    }
    const std::optional<double> amount = amountToAllocate(total, sum(), remaining);
    if (!amount) return false;
    _entries.emplace_back(targetId, *amount);
    return true;
}

void VoucherAllocations::set(std::int64_t targetId, double amount) {
    for (Entry &entry : _entries) {
        if (entry.first == targetId) {
            entry.second = amount;
            return;
        }
    }
    _entries.emplace_back(targetId, amount);
}

}  // namespace kelu::treasury

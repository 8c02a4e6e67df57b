// VoucherAllocations: how much of a voucher goes to each open document of its party, keyed by
// the document's target id and kept in the order the documents were ticked (the order of the
// settlements sent). Ticking a document gives it what is still free of the voucher's total, at
// most what the document has open; once the total is used up (or while none is typed) it gets
// its whole open amount, so the over-allocation shows and saving is refused until the person
// corrects it. Qt-free.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kelu::treasury {

// An allocation may exceed the total by this much and still be accepted.
inline constexpr double kAllocationTolerance = 0.001;

// The amount written with two decimals and read back.
double roundedToCents(double amount);

// The amount a ticked document gets, or none when that is not above zero: with a total above
// zero, the free part (total less allocated) capped at the document's remaining amount when
// the free part is above zero, else the whole remaining amount; without a total, the whole
// remaining amount. Rounded to cents.
std::optional<double> amountToAllocate(double total, double allocated, double remaining);

// Whether the allocated sum is more than the total allows.
bool overAllocated(double allocated, double total);

class VoucherAllocations {
public:
    using Entry = std::pair<std::int64_t, double>;

    const std::vector<Entry> &entries() const { return _entries; }
    bool empty() const { return _entries.empty(); }
    std::size_t size() const { return _entries.size(); }
    std::optional<double> of(std::int64_t targetId) const;
    double sum() const;

    // A document's tick: removes its allocation when it has one, else allocates what
    // amountToAllocate gives for the total. True when something changed.
    bool toggle(std::int64_t targetId, double remaining, double total);
    // Sets an allocation (replacing one of the same target, in its place).
    void set(std::int64_t targetId, double amount);
    void clear() { _entries.clear(); }

private:
    std::vector<Entry> _entries;
};

}  // namespace kelu::treasury

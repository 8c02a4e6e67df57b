// One price list of the store, as kept in the sync metadata value "v2_price_lists".
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kelu {

struct PosPriceList {
    std::int64_t id = 0;
    std::optional<std::int64_t> parentId;  // the list this one derives from
    double parentAdjustmentPercent = 0;    // 10: the parent's price plus 10 %
    bool isPrimary = false;

    // The lists of a stored text, in source order with unique ids (a repeated id replaces the
    // earlier entry in place). Unreadable text gives no lists; never throws.
    static std::vector<PosPriceList> decode(std::optional<std::string_view> text);

    friend bool operator==(const PosPriceList &, const PosPriceList &) = default;
};

// The lists keyed by id, in source order (few lists: a linear lookup).
const PosPriceList *findPriceList(const std::vector<PosPriceList> &lists, std::int64_t id);

}  // namespace kelu

// A parked cart of the sale or return screen, and what became of parking, resuming or
// discarding one. The cart is written to held_orders before it leaves the screen, and taken out
// of the database before it comes back, so a database failure loses nothing: the operation then
// changes nothing and says so (failed, "{e}": the database's error).
#pragma once

#include "base/outcome/outcome.h"
#include "domain/pos/cart_line.h"

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <vector>

namespace kelu {

struct HeldCart {
    std::optional<std::int64_t> partyId;  // the customer attached when it was parked
    std::int64_t id = 0;                  // its held_orders row
    std::vector<CartLine> lines;
    QDateTime createdAt;

    // The lines' totals after their own discounts (no promotions, no header discount).
    double total() const {
        double sum = 0;
        for (const CartLine &line : lines) sum += line.lineTotal();
        return sum;
    }
};

enum class HeldCartCode { ok, failed };

using HeldCartResult = CodedOutcome<HeldCartCode>;

}  // namespace kelu

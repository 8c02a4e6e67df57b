/*
 * Derives the offered inventory reports from two rights and checks a requested report against that
 * same list, so the opening choice cannot drift from the selector.
 */
#include "domain/stock/inventory_report_kinds.h"

#include <algorithm>
#include <cmath>

namespace kelu::stock {

std::vector<std::string> reportKindsFor(bool canSeeCost, bool canSeeFinancial) {
    std::vector<std::string> out{"below_min"};
    if (canSeeCost) out.emplace_back("value");
    // The financial right alone adds nothing; margin needs the cost right as well.
    if (canSeeCost && canSeeFinancial) out.emplace_back("margin");
    return out;
}

std::string openingReportKind(const std::optional<std::string> &requested, bool canSeeCost, bool canSeeFinancial) {
    if (!requested || requested->empty()) return "below_min";
    const std::vector<std::string> kinds = reportKindsFor(canSeeCost, canSeeFinancial);
    if (!canSeeCost) return "below_min";
    // A kind the selector does not offer still opens below minimum.
    return std::find(kinds.begin(), kinds.end(), *requested) != kinds.end() ? *requested : std::string("below_min");
}

// Half a cent-sized step in either direction counts: -0.005 is a gap, 0.004 is not.
bool valuationGap(double difference) { return std::abs(difference) >= 0.005; }

}  // namespace kelu::stock

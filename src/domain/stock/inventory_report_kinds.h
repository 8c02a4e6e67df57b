// The inventory reports a person may run and the one a screen opens on: "below_min" for every
// holder of the screen's right, "value" with the cost right, "margin" with the cost and the
// financial rights. A requested report the person may not run opens "below_min". Qt-free.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kelu::stock {

std::vector<std::string> reportKindsFor(bool canSeeCost, bool canSeeFinancial);

std::string openingReportKind(const std::optional<std::string> &requested, bool canSeeCost, bool canSeeFinancial);

// A valuation difference that counts as a gap between the stock and the ledger (0.005 or more
// either way).
bool valuationGap(double difference);

}  // namespace kelu::stock

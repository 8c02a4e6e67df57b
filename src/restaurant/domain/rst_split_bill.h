// The split of a bill at the checkout: what each item still owes and how a payment is spread over
// the items it pays. Qt-free.
//
// rstBillItems: the detail's items that are not cancelled ("kitchen_status" "CANCELLED"), orders
// and items in the detail's order, each with its due: its share of the grand total (the detail's
// "shares", 0 when missing) minus its "paid_amount", rounded to 0.01 and never below 0.
// rstSeatsOf: the distinct seat numbers of those items, ascending (a seat that is not a readable
// integer counts as 0).
// rstSplitAmount: the dues of the chosen items added up, rounded, and never above remaining.
// rstAllocate: the payment's amount given to the chosen items in order, each at most its due,
// until it is used up; items with nothing due are skipped.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace kelu {

struct RstSplitItem {
    std::string uuid;
    std::optional<std::int64_t> seat;
    double due = 0;
    // The item as the detail gives it (name, quantity, ...).
    nlohmann::ordered_json row;
};

struct RstAllocation {
    std::string itemUuid;
    double amount = 0;
};

double rstDueOf(double share, double paid);
std::vector<RstSplitItem> rstBillItems(const nlohmann::ordered_json &detail);
std::vector<std::int64_t> rstSeatsOf(const std::vector<RstSplitItem> &items);
double rstSplitAmount(const std::vector<RstSplitItem> &chosen, double remaining);
std::vector<RstAllocation> rstAllocate(double amount, const std::vector<RstSplitItem> &chosen);
// The allocations as RECORD_PAYMENT carries them ({"item_uuid", "amount"}).
nlohmann::ordered_json rstAllocationsJson(const std::vector<RstAllocation> &allocations);

}  // namespace kelu

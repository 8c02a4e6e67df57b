/*
 * Works out what is still owed per item from a bill detail and spreads a payment over chosen
 * items. The rows built by rstBillItems feed the seat list, the proposed amount and the
 * allocation, which rstAllocationsJson then turns into its wire form. No bill data is kept between
 * calls, and sums and differences are rounded again before they are used further, so binary
 * fractions do not pile up.
 */
#include "restaurant/domain/rst_split_bill.h"

#include "restaurant/domain/rst_checkout_entries.h"
#include "restaurant/domain/rst_format.h"

#include "base/json/json_utils.h"

#include <algorithm>
#include <cmath>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// The result is a reference, so the null fallback is static and outlives the call. A lookup on a
// missing or non-object parent yields null instead of throwing.
const Json &fieldOf(const Json &map, const char *key) {
    static const Json none;
    if (!map.is_object()) return none;
    auto it = map.find(key);
    return it == map.end() ? none : *it;
}

}  // namespace

double rstDueOf(double share, double paid) { return std::max(0.0, rstRound2(share - paid)); }

std::vector<RstSplitItem> rstBillItems(const Json &detail) {
    std::vector<RstSplitItem> out;
    const Json &shares = fieldOf(detail, "shares");
    const Json &orders = fieldOf(detail, "orders");
    if (!orders.is_array()) return out;
    for (const Json &order : orders) {
        const Json &items = fieldOf(order, "items");
        if (!items.is_array()) continue;
        for (const Json &item : items) {
            if (!item.is_object() || asString(fieldOf(item, "kitchen_status")) == "CANCELLED") continue;
            RstSplitItem row;
            row.uuid = asString(fieldOf(item, "uuid"));
            const Json &seat = fieldOf(item, "seat_no");
            // A missing seat leaves the field empty and rstSeatsOf skips the item, while an
            // unreadable one is listed as seat 0.
            if (!seat.is_null()) row.seat = asIntOrNull(seat).value_or(0);
            row.due = rstDueOf(rstNumber(fieldOf(shares, row.uuid.c_str())), rstNumber(fieldOf(item, "paid_amount")));
            row.row = item;
            out.push_back(std::move(row));
        }
    }
    return out;
}

std::vector<std::int64_t> rstSeatsOf(const std::vector<RstSplitItem> &items) {
    std::vector<std::int64_t> seats;
    for (const RstSplitItem &item : items)
        if (item.seat && std::find(seats.begin(), seats.end(), *item.seat) == seats.end()) seats.push_back(*item.seat);
    std::sort(seats.begin(), seats.end());
    return seats;
}

double rstSplitAmount(const std::vector<RstSplitItem> &chosen, double remaining) {
    double sum = 0;
    for (const RstSplitItem &item : chosen) sum += item.due;
    return rstRound2(std::min(rstRound2(sum), remaining));
}

// An amount of 10 over dues of 6, 0 and 7 gives 6 to the first item and 4 to the third. Any rest
// beyond the dues is not returned.
std::vector<RstAllocation> rstAllocate(double amount, const std::vector<RstSplitItem> &chosen) {
    std::vector<RstAllocation> out;
    double left = rstRound2(amount);
    for (const RstSplitItem &item : chosen) {
        if (left <= kRstMoneyTolerance) break;
        const double take = std::min(left, item.due);
        if (take <= kRstMoneyTolerance) continue;
        out.push_back({item.uuid, rstRound2(take)});
        left = rstRound2(left - take);
    }
    return out;
}

Json rstAllocationsJson(const std::vector<RstAllocation> &allocations) {
    Json out = Json::array();
    for (const RstAllocation &a : allocations) out.push_back({{"item_uuid", a.itemUuid}, {"amount", a.amount}});
    return out;
}

}  // namespace kelu

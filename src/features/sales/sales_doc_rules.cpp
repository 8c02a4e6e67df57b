/*
 * Turns what was typed in a sales form into numbers, checks and request data. Texts stay strings
 * until readTyped parses them; readOrZero builds on it for sums, where an empty or unreadable text
 * counts as 0. Because of that, lineFault has to pass a line before salesLineInput converts it, or
 * a bad quantity would go out as 0 and a bad price as no price. lineTotal feeds salesEstimate, and
 * priceListOf backs defaultPriceList. The functions share no state and work on their arguments
 * alone.
 */
#include "features/sales/sales_doc_rules.h"

#include "base/json/request_body.h"
#include "base/text/trimmed.h"
#include "base/text/user_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace kelu::features::sales {

namespace {

std::string fixedTwo(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// A whole number above 0, typed without anything else.
std::optional<std::int64_t> positiveWhole(std::string_view typed) {
    const std::string text = trimmed(typed);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so end must reach the end of the
    // text: "14" gives 14, "14 days" gives none.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

// Strictly above the floor: with a floor of 0, a typed 0 becomes none.
std::optional<double> above(std::optional<double> value, double floor) {
    return value && *value > floor ? value : std::nullopt;
}

}  // namespace

std::string lineQtyText(double qty) {
    // A smaller fraction would print as ".00", so it is dropped: 2.004 gives "2" and 2.996 gives
    // "3".
    if (std::fabs(qty - std::round(qty)) >= 0.005) return fixedTwo(qty);
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", std::round(qty));
    return text;
}

std::string linePriceText(std::optional<double> price) { return price ? fixedTwo(*price) : std::string(); }

std::string lineDiscountText(double discount) { return discount == 0 ? std::string() : fixedTwo(discount); }

std::optional<double> readTyped(std::string_view text) {
    const std::string clean = trimmed(text);
    // Empty and unreadable both end as none; a caller that must tell them apart tests the trimmed
    // text itself, as lineFault does.
    if (clean.empty()) return std::nullopt;
    return parseUserNumber(clean);
}

double readOrZero(std::string_view text) { return readTyped(text).value_or(0.0); }

double lineTotal(const LineEntry &line) {
    const double q = readOrZero(line.qty);
    const double p = readOrZero(line.price);
    const double d = readOrZero(line.discount);
    // The percentage is taken from the full q × p, before d: 3 × 10 with 10 % and d = 2 gives 30 −
    // 3 − 2 = 25.
    return std::max(0.0, q * p - q * p * line.discountPercent / 100.0 - d);
}

TradeEstimate salesEstimate(const std::vector<LineEntry> &lines, std::string_view discountPercent,
                            std::string_view discountAmount) {
    double subtotal = 0;
    // Each line is already floored at 0, so an over-discounted line cannot eat into the others: 50
    // and 10 − 15 add up to 50, not 45.
    for (const LineEntry &line : lines) subtotal += lineTotal(line);
    return tradeEstimate(subtotal, readOrZero(discountPercent), readOrZero(discountAmount));
}

// The pointer leads into the caller's vector and holds only while that vector is unchanged; null
// for no id or an unknown one.
const rest::PriceList *priceListOf(std::optional<std::int64_t> id, const std::vector<rest::PriceList> &lists) {
    if (!id) return nullptr;
    const auto found = std::find_if(lists.begin(), lists.end(), [&](const rest::PriceList &list) { return list.id == *id; });
    return found == lists.end() ? nullptr : &*found;
}

std::optional<std::int64_t> defaultPriceList(std::optional<std::int64_t> customerList,
                                             std::optional<std::int64_t> chosen,
                                             const std::vector<rest::PriceList> &lists) {
    if (priceListOf(customerList, lists)) return customerList;
    if (priceListOf(chosen, lists)) return chosen;
    const auto first = std::find_if(lists.begin(), lists.end(), [](const rest::PriceList &list) { return list.isDefault; });
    return first == lists.end() ? std::nullopt : std::optional<std::int64_t>(first->id);
}

std::optional<double> localPrice(const rest::Item &item, std::optional<std::int64_t> unitId,
                                 std::optional<std::int64_t> chosenList, const std::vector<rest::PriceList> &lists) {
    if (unitId) return std::nullopt;
    if (chosenList) {
        // A chosen list without a price for the item falls through to the default list instead of
        // giving none.
        if (const auto price = item.prices.find(*chosenList); price != item.prices.end()) return price->second;
    }
    const auto list = std::find_if(lists.begin(), lists.end(), [](const rest::PriceList &one) { return one.isDefault; });
    if (list == lists.end()) return std::nullopt;
    const auto price = item.prices.find(list->id);
    return price == item.prices.end() ? std::nullopt : std::optional<double>(price->second);
}

std::optional<std::int64_t> defaultSalesUnit(const rest::Item &item) {
    for (const rest::ItemUnit &unit : item.units) {
        if (unit.isDefaultSales) return unit.id;
    }
    return std::nullopt;
}

// Reports the first fault only, in the order quantity, price, discount.
LineFault lineFault(const LineEntry &line) {
    if (readOrZero(line.qty) <= 0) return LineFault::qty;
    if (!trimmed(line.price).empty()) {
        const std::optional<double> price = readTyped(line.price);
        if (!price || *price < 0) return LineFault::price;
    }
    if (!trimmed(line.discount).empty() && !readTyped(line.discount)) return LineFault::discount;
    return LineFault::none;
}

rest::DocLineInput salesLineInput(const SalesLineSource &line) {
    rest::DocLineInput out;
    out.itemId = line.itemId;
    out.qty = readOrZero(line.entry.qty);
    out.itemUnitId = line.unitId;
    out.unitPrice = readTyped(line.entry.price);
    out.discountPercent = line.entry.discountPercent;
    const double discount = readOrZero(line.entry.discount);
    // Left unset for 0, so no discount and a typed 0 give the same input.
    if (discount != 0) out.discountAmount = discount;
    out.originLineId = line.originLineId;
    return out;
}

// The order of the calls is the order of the keys, so a new key belongs at its documented place.
Json salesHeadBody(const SalesHead &head) {
    RequestBody body;
    body.text("document_date", std::string_view(head.documentDate), Presence::always);
    body.id("party_id", head.partyId);
    // The typed name counts only without a party; with both filled in, the party wins.
    if (!head.partyId) body.text("customer_name", std::string_view(head.cashCustomerName));
    body.id("salesman_id", head.salesmanId);
    body.id("warehouse_id", head.warehouseId);
    body.id("price_list_id", head.priceListId);
    if (!head.isReturn) {
        body.text("due_date", head.dueDate);
        // Empty, "0" and "14 days" all leave the key out; "14" sends 14.
        const std::optional<std::int64_t> terms = positiveWhole(head.paymentTerms);
        if (terms) body.put("payment_terms_days", *terms);
    }
    body.number("discount_percent", above(readTyped(head.discountPercent), 0));
    body.number("discount_amount", above(readTyped(head.discountAmount), 0));
    body.put("prices_include_tax", head.pricesIncludeTax);
    body.text("reference", std::string_view(head.reference));
    body.text("notes", std::string_view(head.notes));
    if (head.isReturn) {
        body.id("reason_id", head.reasonId);
        body.put("restock", head.restock);
        body.text("refund_method", std::string_view(head.refundMethod), Presence::always);
        // Type and id go together or not at all.
        if (head.originInvoiceId) {
            body.put("origin_type", "sales_invoice");
            body.put("origin_id", *head.originInvoiceId);
        }
    }
    return body.take();
}

}  // namespace kelu::features::sales

/*
 * Turns the form's typed texts into numbers, checks and request parts. Every amount goes through
 * one reader that counts unreadable text as 0, so the line totals, the estimate, the checks and
 * the sent lines agree on what a text is worth. checkPurchase is meant to run before the two
 * builders, which convert the draft without checking it.
 */
#include "features/purchasing/purchase_doc_rules.h"

#include "base/json/request_body.h"
#include "base/text/user_number.h"
#include "base/text/trimmed.h"

#include <algorithm>

namespace kelu::features::purchasing {

namespace {

double readOr0(std::string_view text) { return userNumberOrZero(text); }

}  // namespace

// Quantity 3 at cost 10 with discount 5 gives 25; with discount 40 the result would be -10 and is
// raised to 0.
double purchaseLineTotal(const PurchaseLineEntry &line) {
    return std::max(0.0, readOr0(line.qty) * readOr0(line.cost) - readOr0(line.discount));
}

// Blank text is not a fault here: it counts as 0, and the caller decides whether 0 is allowed.
bool numberTextInvalid(std::string_view text) {
    return !trimmed(std::string(text)).empty() && !parseUserNumber(text).has_value();
}

TradeEstimate purchaseEstimate(const std::vector<PurchaseLineEntry> &lines, std::string_view discountPercent,
                               std::string_view discountAmount) {
    double subtotal = 0;
    // Each line is held at 0 or more before it is added, so an oversized discount on one line
    // cannot lower the others.
    for (const PurchaseLineEntry &line : lines) subtotal += purchaseLineTotal(line);
    return tradeEstimate(subtotal, readOr0(discountPercent), readOr0(discountAmount));
}

std::optional<std::int64_t> defaultPurchaseUnit(const rest::Item &item) {
    for (const rest::ItemUnit &unit : item.units) {
        if (unit.isDefaultPurchase) return unit.id;
    }
    return std::nullopt;
}

// Stops at the first fault. The index matters only for line faults; for the others it stays 0.
PurchaseCheck checkPurchase(const PurchaseDraft &draft, bool posting) {
    if (!draft.partyId) return {PurchaseFault::noSupplier};
    if (draft.lines.empty()) return {PurchaseFault::noLines};
    // A draft may be saved without a warehouse, but not posted.
    if (posting && !draft.warehouseId) return {PurchaseFault::noWarehouse};
    const double percent = readOr0(draft.discountPercent);
    if (percent > 100 || percent < 0) return {PurchaseFault::badPercent};
    for (std::size_t i = 0; i < draft.lines.size(); ++i) {
        const PurchaseLineEntry &line = draft.lines[i].entry;
        const double qty = readOr0(line.qty);
        if (numberTextInvalid(line.qty) || qty <= 0) return {PurchaseFault::badQty, i};
        const double cost = readOr0(line.cost);
        // The text test matters here: "abc" reads as 0, which is an allowed cost, so the range
        // test alone would let it through.
        if (numberTextInvalid(line.cost) || cost < 0) return {PurchaseFault::badCost, i};
        const double discount = readOr0(line.discount);
        // A line of 2 × 10 takes a discount of up to 20; 25 is refused.
        if (discount < 0 || discount > qty * cost) return {PurchaseFault::badDiscount, i};
    }
    return {};
}

Json purchaseHeaderBody(const PurchaseDraft &draft) {
    using Text = RequestBody::NumberText;
    RequestBody body;
    body.text("document_date", std::string_view(draft.documentDate), Presence::always)
        .id("party_id", draft.partyId, Presence::always)
        .id("warehouse_id", draft.warehouseId)
        .text("due_date", draft.dueDate)
        .text("supplier_reference", std::string_view(draft.supplierReference));
    const double percent = readOr0(draft.discountPercent);
    const double amount = readOr0(draft.discountAmount);
    body.number("discount_percent", percent > 0 ? std::optional<double>(percent) : std::nullopt, Presence::omitEmpty, Text::amount)
        .number("discount_amount", amount > 0 ? std::optional<double>(amount) : std::nullopt, Presence::omitEmpty, Text::amount)
        .put("prices_include_tax", draft.pricesIncludeTax)
        .text("notes", std::string_view(draft.notes));
    if (draft.originId) {
        // An origin id without a type is sent as a purchase invoice; without an id neither field
        // is sent.
        const std::string type = draft.originType.value_or("purchase_invoice");
        body.text("origin_type", std::string_view(type)).id("origin_id", draft.originId);
    }
    return body.take();
}

std::vector<rest::DocLineInput> purchaseLineInputs(const PurchaseDraft &draft) {
    std::vector<rest::DocLineInput> out;
    out.reserve(draft.lines.size());
    for (const PurchaseDraftLine &line : draft.lines) {
        rest::DocLineInput input;
        input.itemId = line.itemId;
        input.qty = readOr0(line.entry.qty);
        input.itemUnitId = line.unitId;
        input.unitCost = readOr0(line.entry.cost);
        // A line's discount is entered as an amount only, so its percent is fixed at 0.
        input.discountPercent = 0;
        if (const double discount = readOr0(line.entry.discount); discount != 0) input.discountAmount = discount;
        input.originLineId = line.originLineId;
        out.push_back(input);
    }
    return out;
}

}  // namespace kelu::features::purchasing

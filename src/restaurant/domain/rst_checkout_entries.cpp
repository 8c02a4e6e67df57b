/*
 * Edits the checkout's entry texts and derives what the screen shows from them. Keys, backspace,
 * clear and chips act on the entry named by active, and numbers are read from the texts when
 * needed rather than stored beside them. The amount entry also carries amountFresh, which typing
 * and erasing switch off and an amount chip switches on again. The chip list and the chip action
 * read the same tables by position, so both must keep the same order.
 */
#include "restaurant/domain/rst_checkout_entries.h"

#include "restaurant/domain/rst_format.h"

#include "base/json/json_utils.h"

#include <cmath>
#include <cstdio>

namespace kelu {

// Any name other than the three tested here falls to the received entry.
std::string &RstCheckoutEntries::activeText() {
    if (active == "amount") return amount;
    if (active == "tip") return tip;
    if (active == "discount") return discount;
    return received;
}

double rstEntryNumber(std::string_view text) {
    if (text.empty()) return 0;
    const std::optional<double> parsed = parseDecimalText(text);
    return parsed && std::isfinite(*parsed) ? *parsed : 0.0;
}

std::string rstNumText(double value) {
    const double rounded = rstRound2(value);
    char buffer[64];
    // Adding 0.0 turns a negative zero into a plain one, so the entry cannot read "-0".
    if (rounded == std::trunc(rounded) && std::fabs(rounded) < 1e15)
        std::snprintf(buffer, sizeof buffer, "%.0f", rounded + 0.0);
    else
        std::snprintf(buffer, sizeof buffer, "%.2f", rounded);
    return buffer;
}

bool rstTapKey(RstCheckoutEntries &entries, std::string_view key, double remaining) {
    if (entries.active == "amount") {
        // A fresh amount counts as empty, so the key replaces it. The new text is built aside and
        // stored only after the limit check; a refused key therefore leaves the amount fresh as
        // well.
        const std::string next = applyNumKey(entries.amountFresh ? std::string_view() : std::string_view(entries.amount), key);
        if (rstEntryNumber(next) > remaining + kRstMoneyTolerance) return false;
        entries.amountFresh = false;
        entries.amount = next;
        return true;
    }
    if (entries.active == "tip") {
        entries.tip = applyNumKey(entries.tip, key);
        return true;
    }
    if (entries.active == "discount") {
        const std::string next = applyNumKey(entries.discount, key);
        if (entries.discountPercent && rstEntryNumber(next) > 100) return false;
        entries.discount = next;
        return true;
    }
    entries.received = applyNumKey(entries.received, key);
    return true;
}

void rstBackspace(RstCheckoutEntries &entries) {
    if (entries.active == "amount") {
        // A fresh amount goes as a whole, since it was not typed digit by digit. The emptiness
        // checks matter because pop_back on an empty string is undefined.
        if (entries.amountFresh) entries.amount.clear();
        else if (!entries.amount.empty()) entries.amount.pop_back();
        entries.amountFresh = false;
        return;
    }
    std::string &text = entries.activeText();
    if (!text.empty()) text.pop_back();
}

void rstClear(RstCheckoutEntries &entries) {
    entries.activeText().clear();
    if (entries.active == "amount") entries.amountFresh = false;
}

namespace {

constexpr int kFractions[] = {1, 2, 3, 4};
constexpr int kTipPercents[] = {5, 10, 15};
constexpr int kDiscountPercents[] = {5, 10, 15, 20};
constexpr int kNotes[] = {20, 50, 100, 200};

std::string percentLabel(int p) { return std::to_string(p) + "%"; }

}  // namespace

std::vector<RstQuickChip> rstQuickChips(const RstCheckoutEntries &entries) {
    std::vector<RstQuickChip> out;
    if (entries.active == "amount") {
        // out is still empty only while the first chip is being made, so "1/1", the whole
        // remainder, is the one filled.
        for (const int n : kFractions) out.push_back({"1/" + std::to_string(n), out.empty()});
    } else if (entries.active == "tip") {
        for (const int p : kTipPercents) out.push_back({percentLabel(p), false});
    } else if (entries.active == "discount") {
        if (entries.discountPercent)
            for (const int p : kDiscountPercents) out.push_back({percentLabel(p), false});
    } else {
        out.push_back({rstNumText(rstEntryNumber(entries.amount) + rstEntryNumber(entries.tip)), true});
        for (const int note : kNotes) out.push_back({std::to_string(note), false});
    }
    return out;
}

void rstApplyChip(RstCheckoutEntries &entries, std::size_t index, double remaining) {
    if (entries.active == "amount") {
        if (index >= std::size(kFractions)) return;
        // With 100 remaining, index 2 writes "33.33". It is marked fresh so that a following key
        // starts a new number.
        entries.amount = rstNumText(rstRound2(remaining / kFractions[index]));
        entries.amountFresh = true;
    } else if (entries.active == "tip") {
        if (index >= std::size(kTipPercents)) return;
        // The percentage is of the amount entry, not of the bill: 10% with "80" entered writes
        // "8".
        entries.tip = rstNumText(rstRound2(rstEntryNumber(entries.amount) * kTipPercents[index] / 100.0));
    } else if (entries.active == "discount") {
        if (!entries.discountPercent || index >= std::size(kDiscountPercents)) return;
        entries.discount = std::to_string(kDiscountPercents[index]);
    } else if (index == 0) {
        // The first chip sets the exact sum due, replacing what was entered; amount 80 and tip 8
        // give "88".
        entries.received = rstNumText(rstRound2(rstEntryNumber(entries.amount) + rstEntryNumber(entries.tip)));
    } else if (index <= std::size(kNotes)) {
        // Notes add to the cash already entered, as when handed over one by one: "88" and the 50
        // chip give "138". The index is one ahead of the table because of the exact-sum chip.
        entries.received = rstNumText(rstEntryNumber(entries.received) + kNotes[index - 1]);
    }
}

double rstChangeShown(const RstCheckoutEntries &entries) {
    if (entries.received.empty()) return 0;
    const double change = rstEntryNumber(entries.received) - rstEntryNumber(entries.amount) - rstEntryNumber(entries.tip);
    return change >= 0 ? change : 0;
}

bool rstReceivedShort(const RstCheckoutEntries &entries) {
    // An empty entry means no cash was given yet, which is not reported as short.
    if (entries.received.empty()) return false;
    return rstEntryNumber(entries.received) + kRstMoneyTolerance <
           rstEntryNumber(entries.tip) + rstRound2(rstEntryNumber(entries.amount));
}

bool rstDiscountDirty(std::string_view storedType, double storedValue, std::string_view entry, bool percent) {
    const std::string_view type = storedType.empty() ? std::string_view("NONE") : storedType;
    const double stored = type == "NONE" ? 0.0 : storedValue;
    const double entered = rstEntryNumber(entry);
    // With no discount on either side, switching between percentage and amount is no change.
    if (entered <= 0 && stored <= 0) return false;
    if (std::fabs(entered - stored) > 0.0001) return true;
    // Equal numbers still differ by kind: a stored 10 PERCENT against an entered amount of 10 is
    // dirty.
    return (type == "PERCENT") != percent;
}

}  // namespace kelu

// The checkout's entry texts and what the keypad, the keyboard and the quick chips do to them.
// Qt-free.
//
// Four entries: "received" (cash handed over), "amount" (the next payment), "tip" and "discount"
// (a percentage while `discountPercent`, else an amount). One is active and takes every key.
// `amountFresh` says the amount was put there by the screen: the next key starts a new number.
//
// rstTapKey: one key ("0" to "9" or ".") through applyNumKey to the active entry. An amount above
// remaining + 0.005, or a percentage above 100, is refused and nothing changes.
// rstBackspace / rstClear: the last character off, or the whole text; a fresh amount empties.
// rstQuickChips: the chips of the active field, in order; rstApplyChip runs one of them.
// rstNumText: a number as the screen writes it into an entry: a whole one without decimals,
// any other with two ("33.33").
// rstEntryNumber: an entry's text read as a number; 0 when empty or unreadable.
// rstDiscountDirty: whether the discount entry differs from the bill's stored discount.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelu {

// Amounts within this of each other are the same amount.
inline constexpr double kRstMoneyTolerance = 0.005;

struct RstCheckoutEntries {
    std::string received;
    std::string amount;
    std::string tip;
    std::string discount;
    std::string active = "received";
    bool amountFresh = true;
    bool discountPercent = true;

    std::string &activeText();
};

struct RstQuickChip {
    std::string label;
    // Drawn filled (the first chip of the amount and received fields).
    bool filled = false;
};

double rstEntryNumber(std::string_view text);
std::string rstNumText(double value);

// Whether the key changed the entries.
bool rstTapKey(RstCheckoutEntries &entries, std::string_view key, double remaining);
void rstBackspace(RstCheckoutEntries &entries);
void rstClear(RstCheckoutEntries &entries);

std::vector<RstQuickChip> rstQuickChips(const RstCheckoutEntries &entries);
void rstApplyChip(RstCheckoutEntries &entries, std::size_t index, double remaining);

// received − amount − tip when the received entry is not empty and that is at least 0, else 0.
double rstChangeShown(const RstCheckoutEntries &entries);
// The received entry is given and short of amount + tip by more than 0.005.
bool rstReceivedShort(const RstCheckoutEntries &entries);

// `storedType` is "NONE", "PERCENT" or "FIXED" (empty counts as "NONE").
bool rstDiscountDirty(std::string_view storedType, double storedValue, std::string_view entry, bool percent);

}  // namespace kelu

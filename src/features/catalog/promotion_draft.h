// PromotionDraft: what the promotion form holds of a promotion while it is edited, its checks
// and the request body made from it. The three types the form edits are 4 (discount on items:
// x the percentage), 2 (discount from an invoice value: x the least value, y the largest, z the
// percentage) and 9 (bundle: x the quantity, y the bundle's price). The body always has its
// sixteen keys in one order; a parameter the type does not use goes out as null whatever its
// field still holds. Numbers keep the form they were typed in ("12" an integer, "12.5" a
// decimal).
#pragma once

#include "base/json/json_utils.h"
#include "data/models/catalog/promotion.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelu::features::catalog {

// The types the form offers, in the order it offers them.
inline constexpr std::int64_t kPromotionTypes[] = {rest::Promotion::kItemDiscount, rest::Promotion::kInvoiceValueDiscount,
                                                   rest::Promotion::kBundle};
bool promotionTypeEditable(std::int64_t type);
// Whether the type uses the parameter ('y' or 'z'); x is used by every type.
bool promotionTypeUses(std::int64_t type, char parameter);
// Whether the type's items carry a set number the person chooses.
bool promotionTypeHasSets(std::int64_t type);

struct PromotionDraft {
    std::string name;
    std::int64_t type = rest::Promotion::kItemDiscount;
    std::string priority = "0";
    std::string x;
    std::string y;
    std::string z;
    std::string countPerInvoice = "0";
    std::string notes;
    bool active = true;
    bool allItems = false;
    bool cardOnly = false;
    bool excludeOther = false;
    bool oncePerInvoice = false;
    // "yyyy-MM-dd", none when not set.
    std::optional<std::string> fromDate;
    std::optional<std::string> toDate;
    std::vector<rest::PromotionItemRef> items;
};

// What stops a save.
enum class PromotionRefusal {
    none,
    enterName,
    nameTooLong,
    priorityRange,
    invalidValue,
    enterValue,  // x left empty
    zeroOrMore,
    endBeforeStart,
    noItems,
};

inline constexpr std::size_t kPromotionNameMax = 120;
inline constexpr std::size_t kPromotionNotesMax = 1000;

// A number typed into a field: none for an empty text or one that is no number; a whole
// number without a point stays an integer.
std::optional<Json> promotionNumber(std::string_view text);
// A stored number as field text: a whole value without decimals ("15"), else the shortest
// decimal that reads back the same ("12.5").
std::string promotionNumberText(double value);

// The checks of one field by its body key ("name", "priority", "x", "y", "z",
// "count_per_invoice"); a parameter the type does not use passes.
PromotionRefusal promotionFieldRefusal(const PromotionDraft &draft, std::string_view key);
// The checks of the whole form after the fields: the end before the start, no item.
PromotionRefusal promotionFormRefusal(const PromotionDraft &draft);

// The draft of a stored promotion, its item references as given.
PromotionDraft promotionDraftOf(const rest::Promotion &promotion);
// Replaces the set number of the first entry of the item; entries not touched keep theirs.
void setPromotionSet(PromotionDraft &draft, std::int64_t itemId, std::int64_t setNo);
// Removes every entry of the item.
void removePromotionItem(PromotionDraft &draft, std::int64_t itemId);
bool hasPromotionItem(const PromotionDraft &draft, std::int64_t itemId);

// The request body: "name", "type", "is_active", "priority", "x", "y", "z", "from_date",
// "to_date", "all_items", "card_only", "exclude_other", "once_per_invoice",
// "count_per_invoice", "notes", "items".
Json promotionBody(const PromotionDraft &draft);

}  // namespace kelu::features::catalog

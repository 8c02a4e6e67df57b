/*
 * Turns a stored promotion into editable text, checks that text and makes the request body from it
 * again. promotionDraftOf starts the round trip, the two refusal functions judge the edited draft,
 * and promotionBody writes it out. The checks of x, y, z and the count parse through
 * promotionNumber just as the body does, so a field that passed is sent as the number that was
 * checked. promotionBody refuses nothing: it puts 0 or null where a text cannot be read, so the
 * checks have to run before a save. No state is kept outside the draft.
 */
#include "features/catalog/promotion_draft.h"

#include "base/text/trimmed.h"

#include <algorithm>
#include <cmath>

namespace kelu::features::catalog {

namespace {

// Drops the time of day. A missing value gives an empty text, so promotionDraftOf tests the date
// first and leaves the draft's day unset instead.
std::string dayOf(const std::optional<QDateTime> &value) {
    return value ? value->date().toString(QStringLiteral("yyyy-MM-dd")).toStdString() : std::string();
}

// Used for y and z, where null keeps a field left empty apart from a typed 0.
Json numberOrNull(const std::string &text) { return promotionNumber(text).value_or(Json()); }

// Used for x and the count, where an empty text becomes the integer 0 and not null.
Json numberOrZero(const std::string &text) { return promotionNumber(text).value_or(Json(0)); }

}  // namespace

bool promotionTypeEditable(std::int64_t type) {
    return std::find(std::begin(kPromotionTypes), std::end(kPromotionTypes), type) != std::end(kPromotionTypes);
}

// x passes even for a type outside the three. Type 2 uses y and z as well, 9 adds y, and 4 has x
// alone.
bool promotionTypeUses(std::int64_t type, char parameter) {
    if (parameter == 'x') return true;
    if (parameter == 'y') return type == rest::Promotion::kInvoiceValueDiscount || type == rest::Promotion::kBundle;
    if (parameter == 'z') return type == rest::Promotion::kInvoiceValueDiscount;
    return false;
}

bool promotionTypeHasSets(std::int64_t type) { return type == rest::Promotion::kBundle; }

std::optional<Json> promotionNumber(std::string_view text) {
    const std::string value = trimmed(text);
    if (value.empty()) return std::nullopt;
    // Turns away exponents, a plus sign and words such as "nan" before a parser sees them. The
    // place of a minus is not looked at here: "1-2" gets past this line and is left to the parsers
    // below.
    if (value.find_first_not_of("0123456789.-") != std::string::npos) return std::nullopt;
    if (value.find('.') == std::string::npos) {
        // If the integer parse gives nothing, the text still goes on to the decimal parser.
        if (const std::optional<std::int64_t> whole = parseIntegerText(value)) return Json(*whole);
    }
    const std::optional<double> number = parseDecimalText(value);
    if (!number) return std::nullopt;
    return Json(*number);
}

std::string promotionNumberText(double value) {
    // The limit of 1e15 keeps the cast well inside 64 bits and in the range where a double holds
    // whole numbers exactly. 15.0 gives "15", while 12.5, 2e15 and values that are not finite go
    // to shortestDoubleText.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
        return std::to_string(static_cast<std::int64_t>(value));
    }
    return shortestDoubleText(value);
}

PromotionRefusal promotionFieldRefusal(const PromotionDraft &draft, std::string_view key) {
    if (key == "name") {
        const std::string name = trimmed(draft.name);
        if (name.empty()) return PromotionRefusal::enterName;
        // Counted in characters, not in the bytes of their UTF-8.
        const auto characters = std::count_if(name.begin(), name.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
        // 120 two-byte letters take 240 bytes but count as 120 and pass; one more is refused.
        if (static_cast<std::size_t>(characters) > kPromotionNameMax) return PromotionRefusal::nameTooLong;
        return PromotionRefusal::none;
    }
    if (key == "priority") {
        const std::string text = trimmed(draft.priority);
        if (text.empty()) return PromotionRefusal::none;
        // The digit test refuses a sign or a point before parsing, so "-1" and "1.5" both end as
        // priorityRange, like 10000.
        const bool digits = text.find_first_not_of("0123456789") == std::string::npos;
        const std::optional<std::int64_t> value = digits ? parseIntegerText(text) : std::nullopt;
        return value && *value >= 0 && *value <= 9999 ? PromotionRefusal::none : PromotionRefusal::priorityRange;
    }
    if (key == "x" || key == "y" || key == "z") {
        if (!promotionTypeUses(draft.type, key.front())) return PromotionRefusal::none;
        const std::string &text = key == "x" ? draft.x : key == "y" ? draft.y : draft.z;
        // Only x has to be filled. An empty y or z passes and goes out as null.
        if (trimmed(text).empty()) return key == "x" ? PromotionRefusal::enterValue : PromotionRefusal::none;
        return promotionNumber(text) ? PromotionRefusal::none : PromotionRefusal::invalidValue;
    }
    if (key == "count_per_invoice") {
        if (trimmed(draft.countPerInvoice).empty()) return PromotionRefusal::none;
        const std::optional<Json> count = promotionNumber(draft.countPerInvoice);
        // The optional is tested before it is read. Reading as double covers both forms
        // promotionNumber returns, the integer 3 and the decimal 2.5.
        return count && count->get<double>() >= 0 ? PromotionRefusal::none : PromotionRefusal::zeroOrMore;
    }
    return PromotionRefusal::none;
}

PromotionRefusal promotionFormRefusal(const PromotionDraft &draft) {
    // "yyyy-MM-dd" texts order as their days do; the same day for both is accepted.
    if (draft.fromDate && draft.toDate && *draft.toDate < *draft.fromDate) return PromotionRefusal::endBeforeStart;
    // Reached only when the dates are in order, so a draft with both problems reports the dates
    // first.
    if (!draft.allItems && draft.items.empty()) return PromotionRefusal::noItems;
    return PromotionRefusal::none;
}

PromotionDraft promotionDraftOf(const rest::Promotion &promotion) {
    PromotionDraft draft;
    draft.name = promotion.name;
    draft.type = promotion.type;
    draft.priority = std::to_string(promotion.priority);
    draft.x = promotionNumberText(promotion.x);
    // A missing y or z becomes an empty text, which promotionBody turns back into null for a type
    // that uses it.
    draft.y = promotion.y ? promotionNumberText(*promotion.y) : std::string();
    draft.z = promotion.z ? promotionNumberText(*promotion.z) : std::string();
    draft.countPerInvoice = promotionNumberText(promotion.countPerInvoice);
    draft.notes = promotion.notes.value_or(std::string());
    draft.active = promotion.isActive;
    draft.allItems = promotion.allItems;
    draft.cardOnly = promotion.cardOnly;
    draft.excludeOther = promotion.excludeOther;
    draft.oncePerInvoice = promotion.oncePerInvoice;
    if (promotion.fromDate) draft.fromDate = dayOf(promotion.fromDate);
    if (promotion.toDate) draft.toDate = dayOf(promotion.toDate);
    draft.items = promotion.items;
    return draft;
}

void setPromotionSet(PromotionDraft &draft, std::int64_t itemId, std::int64_t setNo) {
    for (rest::PromotionItemRef &item : draft.items) {
        if (item.itemId == itemId) {
            item.setNo = setNo;
            return;
        }
    }
}

void removePromotionItem(PromotionDraft &draft, std::int64_t itemId) {
    std::erase_if(draft.items, [itemId](const rest::PromotionItemRef &item) { return item.itemId == itemId; });
}

bool hasPromotionItem(const PromotionDraft &draft, std::int64_t itemId) {
    return std::any_of(draft.items.begin(), draft.items.end(), [itemId](const rest::PromotionItemRef &item) { return item.itemId == itemId; });
}

Json promotionBody(const PromotionDraft &draft) {
    Json body = Json::object();
    body["name"] = trimmed(draft.name);
    body["type"] = draft.type;
    body["is_active"] = draft.active;
    const std::string priority = trimmed(draft.priority);
    // An empty priority is sent as 0, in step with promotionFieldRefusal, which lets it pass.
    body["priority"] = priority.empty() ? std::int64_t(0) : parseIntegerText(priority).value_or(0);
    body["x"] = numberOrZero(draft.x);
    body["y"] = promotionTypeUses(draft.type, 'y') ? numberOrNull(draft.y) : Json();
    body["z"] = promotionTypeUses(draft.type, 'z') ? numberOrNull(draft.z) : Json();
    body["from_date"] = draft.fromDate ? Json(*draft.fromDate) : Json();
    body["to_date"] = draft.toDate ? Json(*draft.toDate) : Json();
    body["all_items"] = draft.allItems;
    body["card_only"] = draft.cardOnly;
    body["exclude_other"] = draft.excludeOther;
    body["once_per_invoice"] = draft.oncePerInvoice;
    body["count_per_invoice"] = numberOrZero(draft.countPerInvoice);
    const std::string notes = trimmed(draft.notes);
    body["notes"] = notes.empty() ? Json() : Json(notes);
    Json items = Json::array();
    // With all items chosen the list goes out empty while the draft keeps its entries, so undoing
    // the choice does not lose them.
    if (!draft.allItems) {
        for (const rest::PromotionItemRef &item : draft.items) items.push_back(item.toJson());
    }
    body["items"] = std::move(items);
    return body;
}

}  // namespace kelu::features::catalog

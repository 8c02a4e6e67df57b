/*
 * Maps promotions and the items they cover to and from JSON. One payload list serves both the
 * request body and the full form, which puts the id in front, so the two cannot drift apart.
 */
#include "data/models/catalog/promotion.h"

#include "data/models/model_fields.h"

namespace kelu {

namespace rest {

// The read-only entries are filled from a reply but left out when writing, which keeps display
// texts out of saved promotions.
#define KELU_REST_PROMOTION_ITEM_REF_FIELDS(F)      \
    F(itemId, "item_id")                            \
    F(setNo,  "set_no")                             \
    F(name,   "name", fields::ReadOnly<>)           \
    F(sku,    "sku", fields::ReadOnly<>)

KELU_REST_JSON(PromotionItemRef, KELU_REST_PROMOTION_ITEM_REF_FIELDS)

PromotionItemRef PromotionItemRef::withItem(const Item &item) const {
    // Works on a copy, so the original is untouched. Only the display fields change: itemId and
    // setNo stay, and the given item's id is not checked against them.
    PromotionItemRef ref = *this;
    ref.name = item.name;
    ref.sku = item.sku;
    return ref;
}

// What a request sends, in this order; a reply adds "id" in front.
#define KELU_REST_PROMOTION_PAYLOAD_FIELDS(F)              \
    F(name,            "name")                             \
    F(type,            "type")                             \
    F(isActive,        "is_active")                        \
    F(priority,        "priority")                         \
    F(x,               "x")                                \
    F(y,               "y")                                \
    F(z,               "z")                                \
    F(fromDate,        "from_date", fields::Day)           \
    F(toDate,          "to_date", fields::Day)             \
    F(allItems,        "all_items")                        \
    F(cardOnly,        "card_only")                        \
    F(excludeOther,    "exclude_other")                    \
    F(oncePerInvoice,  "once_per_invoice")                 \
    F(countPerInvoice, "count_per_invoice")                \
    F(notes,           "notes")                            \
    F(items,           "items")

#define KELU_REST_PROMOTION_FIELDS(F) \
    F(id, "id")                       \
    KELU_REST_PROMOTION_PAYLOAD_FIELDS(F)

KELU_REST_JSON(Promotion, KELU_REST_PROMOTION_FIELDS)

Json Promotion::toPayload() const {
    // The write macro below relies on the local names model and json, so renaming either breaks
    // the expansion.
    const Promotion &model = *this;
    Json json = Json::object();
    KELU_REST_PROMOTION_PAYLOAD_FIELDS(KELU_REST_WRITE_FIELD)
    return json;
}

// The type is a plain integer, so a code without a constant, such as 5, can be held; it takes the
// default label.
std::string Promotion::typeLabel() const {
    switch (type) {
    case kInvoiceValueDiscount:
        return "خصم عند بلوغ قيمة الفاتورة";
    case kItemDiscount:
        return "خصم على أصناف";
    case kBundle:
        return "باقة (كمية بسعر)";
    default:
        return "عرض";
    }
}

}  // namespace rest

}  // namespace kelu

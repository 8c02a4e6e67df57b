/*
 * Maps a price list to and from JSON. A derived list carries only its parent's id and an
 * adjustment percentage; no price is computed here.
 */
#include "data/models/catalog/price_list.h"

#include "data/models/model_fields.h"

namespace kelu {

namespace rest {

// A member added to the struct but not here still compiles and is compared by ==, yet is neither
// read nor written.
#define KELU_REST_PRICE_LIST_FIELDS(F)                       \
    F(id,                      "id")                         \
    F(name,                    "name")                       \
    F(currency,                "currency")                   \
    F(taxInclusive,            "tax_inclusive")              \
    F(type,                    "type")                       \
    F(parentId,                "parent_id")                  \
    F(parentAdjustmentPercent, "parent_adjustment_percent")  \
    F(maxDiscountPercent,      "max_discount_percent")       \
    F(isDefault,               "is_default")                 \
    F(isActive,                "is_active")                  \
    F(itemsCount,              "items_count")

KELU_REST_JSON(PriceList, KELU_REST_PRICE_LIST_FIELDS)

}  // namespace rest

}  // namespace kelu

/*
 * Maps one item's row of a price list to and from JSON. Own and inherited price stay separate
 * optionals, so a price of 0 remains distinct from no price.
 */
#include "data/models/catalog/price_list_item.h"

#include "data/models/model_fields.h"

namespace kelu {

namespace rest {

#define KELU_REST_PRICE_LIST_ITEM_FIELDS(F) \
    F(itemId,         "item_id")          \
    F(sku,            "sku")              \
    F(itemName,       "item_name")        \
    F(minQty,         "min_qty")          \
    F(price,          "price")            \
    F(hasVariants,    "has_variants")     \
    F(isVariant,      "is_variant")       \
    F(inheritedPrice, "inherited_price")

KELU_REST_JSON(PriceListItem, KELU_REST_PRICE_LIST_ITEM_FIELDS)

}  // namespace rest

}  // namespace kelu

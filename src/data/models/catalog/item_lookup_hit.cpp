/*
 * Maps a barcode lookup's answer to and from JSON, with the item nested under "item".
 */
#include "data/models/catalog/item_lookup_hit.h"

#include "data/models/model_fields.h"

namespace kelu {

namespace rest {

#define KELU_REST_ITEM_LOOKUP_HIT_FIELDS(F) \
    F(item, "item")

KELU_REST_JSON(ItemLookupHit, KELU_REST_ITEM_LOOKUP_HIT_FIELDS)

}  // namespace rest

}  // namespace kelu

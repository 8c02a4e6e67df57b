/*
 * Maps a quick item tile to and from JSON; the item is referenced by id.
 */
#include "data/models/catalog/quick_item.h"

#include "data/models/model_fields.h"

namespace kelu {

namespace rest {

#define KELU_REST_QUICK_ITEM_FIELDS(F) \
    F(id,     "id")       \
    F(itemId, "item_id")

KELU_REST_JSON(QuickItem, KELU_REST_QUICK_ITEM_FIELDS)

}  // namespace rest

}  // namespace kelu

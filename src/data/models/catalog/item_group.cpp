/*
 * Maps a node of the item group tree to and from JSON. The tree stays flat here: a node carries
 * its parent's id, and the child and item counts are plain numbers taken as given, not counted
 * from loaded nodes.
 */
#include "data/models/catalog/item_group.h"

#include "data/models/model_fields.h"
#include "core/utils/secure_url.h"

namespace kelu {

namespace rest {

#define KELU_REST_ITEM_GROUP_FIELDS(F)             \
    F(id,                "id")                     \
    F(name,              "name")                   \
    F(imageUrl,          "image_url", fields::SecureLink)  \
    F(parentId,          "parent_id")              \
    F(code,              "code")                   \
    F(nameEn,            "name_en")                \
    F(sort,              "sort")                   \
    F(defaultTaxGroupId, "default_tax_group_id")   \
    F(isActive,          "is_active")              \
    F(childrenCount,     "children_count")         \
    F(itemsCount,        "items_count")

KELU_REST_JSON(ItemGroup, KELU_REST_ITEM_GROUP_FIELDS)

}  // namespace rest

}  // namespace kelu

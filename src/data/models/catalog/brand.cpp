/*
 * Maps a brand to and from JSON through one field list that pairs members with keys.
 */
#include "data/models/catalog/brand.h"

#include "data/models/model_fields.h"

namespace kelu {

namespace rest {

#define KELU_REST_BRAND_FIELDS(F) \
    F(id,       "id")         \
    F(name,     "name")       \
    F(isActive, "is_active")

KELU_REST_JSON(Brand, KELU_REST_BRAND_FIELDS)

}  // namespace rest

}  // namespace kelu

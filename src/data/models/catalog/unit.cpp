/*
 * Maps a unit of measure to and from JSON, both alone and as an item's nested base unit.
 */
#include "data/models/catalog/unit.h"

#include "data/models/model_fields.h"

namespace kelu {

namespace rest {

#define KELU_REST_UNIT_FIELDS(F)        \
    F(id,            "id")              \
    F(code,          "code")            \
    F(name,          "name")            \
    F(decimalPlaces, "decimal_places")

KELU_REST_JSON(Unit, KELU_REST_UNIT_FIELDS)

}  // namespace rest

}  // namespace kelu

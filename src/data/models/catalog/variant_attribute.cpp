/*
 * Builds both JSON directions of an attribute and its values from two member lists; the
 * attribute's "values" entry goes through VariantAttributeValue's own fromJson and toJson.
 */
#include "data/models/catalog/variant_attribute.h"

#include "data/models/model_fields.h"

namespace kelu {

namespace rest {

// The quoted key is the name in the JSON; renaming a member leaves it unchanged.
#define KELU_REST_VARIANT_ATTRIBUTE_VALUE_FIELDS(F) \
    F(id,    "id")     \
    F(value, "value")

KELU_REST_JSON(VariantAttributeValue, KELU_REST_VARIANT_ATTRIBUTE_VALUE_FIELDS)

#define KELU_REST_VARIANT_ATTRIBUTE_FIELDS(F) \
    F(id,     "id")      \
    F(name,   "name")    \
    F(values, "values")

KELU_REST_JSON(VariantAttribute, KELU_REST_VARIANT_ATTRIBUTE_FIELDS)

}  // namespace rest

}  // namespace kelu

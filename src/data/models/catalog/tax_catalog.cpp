/*
 * Maps the tax list's answer to and from JSON. The group's conversion is defined first, and the
 * catalog wraps the groups under "groups".
 */
#include "data/models/catalog/tax_catalog.h"

#include "data/models/model_fields.h"

namespace kelu {

namespace rest {

#define KELU_REST_TAX_GROUP_FIELDS(F) \
    F(id,        "id")          \
    F(name,      "name")        \
    F(isDefault, "is_default")  \
    F(totalRate, "total_rate")

KELU_REST_JSON(TaxGroup, KELU_REST_TAX_GROUP_FIELDS)

#define KELU_REST_TAX_CATALOG_FIELDS(F) \
    F(groups, "groups")

KELU_REST_JSON(TaxCatalog, KELU_REST_TAX_CATALOG_FIELDS)

}  // namespace rest

}  // namespace kelu

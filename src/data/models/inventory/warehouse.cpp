/*
 * Maps a warehouse to and from JSON through one member list.
 */
#include "data/models/inventory/warehouse.h"

#include "data/models/model_fields.h"

namespace kelu {

namespace rest {

// The struct's initial values are the fallbacks: an object without "type" and "is_active" reads as
// an active "main" warehouse, while a missing "is_default" reads as false.
#define KELU_REST_WAREHOUSE_FIELDS(F)              \
    F(id,                 "id")                    \
    F(code,               "code")                  \
    F(name,               "name")                  \
    F(branchId,           "branch_id")             \
    F(type,               "type")                  \
    F(inventoryAccountId, "inventory_account_id")  \
    F(isDefault,          "is_default")            \
    F(isActive,           "is_active")

KELU_REST_JSON(Warehouse, KELU_REST_WAREHOUSE_FIELDS)

}  // namespace rest

}  // namespace kelu

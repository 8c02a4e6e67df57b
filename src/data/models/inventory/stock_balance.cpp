/*
 * Maps two flat stock records to and from JSON, each from one member list that serves both
 * directions, so a key cannot differ between reading and writing.
 */
#include "data/models/inventory/stock_balance.h"

#include "data/models/model_fields.h"

namespace kelu {

namespace rest {

// A key missing from the reply leaves its member at the initial value, so quantities and costs
// then read as 0, like a real zero.
#define KELU_REST_STOCK_BALANCE_FIELDS(F) \
    F(itemId,        "item_id")         \
    F(sku,           "sku")             \
    F(name,          "name")            \
    F(warehouse,     "warehouse")       \
    F(warehouseCode, "warehouse_code")  \
    F(qty,           "qty")             \
    F(avgCost,       "avg_cost")        \
    F(totalValue,    "total_value")

KELU_REST_JSON(StockBalance, KELU_REST_STOCK_BALANCE_FIELDS)

#define KELU_REST_ITEM_WAREHOUSE_STOCK_FIELDS(F) \
    F(code,       "code")         \
    F(name,       "name")         \
    F(qty,        "qty")          \
    F(totalValue, "total_value")

KELU_REST_JSON(ItemWarehouseStock, KELU_REST_ITEM_WAREHOUSE_STOCK_FIELDS)

}  // namespace rest

}  // namespace kelu

/*
 * Maps one stock movement to and from JSON through a single member list.
 */
#include "data/models/inventory/stock_move.h"

#include "data/models/model_fields.h"
#include "core/utils/json_date.h"

namespace kelu {

namespace rest {

// The date and the source are optional and written as null when none, so their keys stay present;
// kind passes through as plain text, unchecked.
#define KELU_REST_STOCK_MOVE_FIELDS(F)       \
    F(id,              "id")                 \
    F(moveDate,        "move_date")          \
    F(qty,             "qty")                \
    F(unitCost,        "unit_cost")          \
    F(balanceQtyAfter, "balance_qty_after")  \
    F(kind,            "kind")               \
    F(sourceType,      "source_type")        \
    F(sourceId,        "source_id")

KELU_REST_JSON(StockMove, KELU_REST_STOCK_MOVE_FIELDS)

}  // namespace rest

}  // namespace kelu

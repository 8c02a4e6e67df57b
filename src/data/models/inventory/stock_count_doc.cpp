/*
 * Maps a stock count and its lines to and from JSON; the document's list starts with the shared
 * record's entries, and its lines go through StockCountLine.
 */
#include "data/models/inventory/stock_count_doc.h"

#include "data/models/model_fields.h"
#include "core/utils/json_date.h"

namespace kelu {

namespace rest {

// An uncounted line keeps countedQty at none and writes null, distinct from a count of 0. The
// difference is carried as received, not computed here.
#define KELU_REST_STOCK_COUNT_LINE_FIELDS(F) \
    F(id,         "id")           \
    F(itemId,     "item_id")      \
    F(itemName,   "item_name")    \
    F(systemQty,  "system_qty")   \
    F(countedQty, "counted_qty")  \
    F(diffQty,    "diff_qty")     \
    F(unitCost,   "unit_cost")

KELU_REST_JSON(StockCountLine, KELU_REST_STOCK_COUNT_LINE_FIELDS)

#define KELU_REST_STOCK_COUNT_DOC_FIELDS(F) \
    KELU_REST_DOC_RECORD_FIELDS(F)    \
    F(warehouseId,  "warehouse_id")   \
    F(frozenAt,     "frozen_at")      \
    F(linesCount,   "lines_count")    \
    F(lines,        "lines")

KELU_REST_JSON(StockCountDoc, KELU_REST_STOCK_COUNT_DOC_FIELDS)

}  // namespace rest

}  // namespace kelu

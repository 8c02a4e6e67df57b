/*
 * Maps a stock transfer and its lines to and from JSON; the document's list opens with the shared
 * record's entries and then adds the route, the receipt state and the lines.
 */
#include "data/models/inventory/stock_transfer_doc.h"

#include "data/models/model_fields.h"
#include "core/utils/json_date.h"

namespace kelu {

namespace rest {

// qty and qty_base are separate values with no conversion between them here, so code that changes
// one must set the other. A none item_unit_id is written as null.
#define KELU_REST_STOCK_DOC_LINE_FIELDS(F)   \
    F(id,              "id")                 \
    F(itemId,          "item_id")            \
    F(itemUnitId,      "item_unit_id")       \
    F(qty,             "qty")                \
    F(qtyBase,         "qty_base")           \
    F(receivedQtyBase, "received_qty_base")  \
    F(notes,           "notes")

KELU_REST_JSON(StockDocLine, KELU_REST_STOCK_DOC_LINE_FIELDS)

#define KELU_REST_STOCK_TRANSFER_DOC_FIELDS(F) \
    KELU_REST_DOC_RECORD_FIELDS(F)           \
    F(fromWarehouseId, "from_warehouse_id")  \
    F(toWarehouseId,   "to_warehouse_id")    \
    F(inTransit,       "in_transit")         \
    F(receivedAt,      "received_at")        \
    F(notes,           "notes")              \
    F(postedAt,        "posted_at")          \
    F(cancelReason,    "cancel_reason")      \
    F(lines,           "lines")

KELU_REST_JSON(StockTransferDoc, KELU_REST_STOCK_TRANSFER_DOC_FIELDS)

}  // namespace rest

}  // namespace kelu

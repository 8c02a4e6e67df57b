/*
 * Converts purchase invoices and returns, with their lines, between JSON and the two model
 * structs. Each struct has one field list that serves both directions, and each list starts with
 * entries shared with other trade documents. The document's list ends with its lines, which are
 * converted by the line's own list.
 */
#include "data/models/purchasing/purchase_doc.h"

#include "data/models/model_fields.h"
#include "core/utils/json_date.h"

namespace kelu {

namespace rest {

// Members such as discountAmount and originLineId are inherited from TradeLineMembers, yet are
// listed here under their own keys.
#define KELU_REST_PURCHASE_LINE_FIELDS(F)    \
    KELU_REST_TRADE_LINE_HEAD_FIELDS(F)      \
    F(unitCost,        "unit_cost")          \
    F(discountAmount,  "discount_amount")    \
    F(taxAmount,       "tax_amount")         \
    F(grossAmount,     "gross_amount")       \
    F(landedCostAlloc, "landed_cost_alloc")  \
    F(returnedQtyBase, "returned_qty_base")  \
    F(batchNo,         "batch_no")           \
    F(originLineId,    "origin_line_id")

// A member left out of the list would keep its default after reading and be absent from the
// written JSON, while the defaulted comparison would still take it into account. A new member
// therefore needs its entry in the list too.
KELU_REST_JSON(PurchaseLine, KELU_REST_PURCHASE_LINE_FIELDS)

#define KELU_REST_PURCHASE_DOC_FIELDS(F)             \
    KELU_REST_DOC_RECORD_FIELDS(F)                   \
    F(partyId,             "party_id")               \
    F(partyName,           "party_name")             \
    F(warehouseId,         "warehouse_id")           \
    F(supplierReference,   "supplier_reference")     \
    F(supplierInvoiceDate, "supplier_invoice_date")  \
    F(currency,            "currency")               \
    F(dueDate,             "due_date")               \
    F(discountPercent,     "discount_percent")       \
    F(discountAmount,      "discount_amount")        \
    F(subtotal,            "subtotal")               \
    F(discountTotal,       "discount_total")         \
    F(taxTotal,            "tax_total")              \
    F(landedCostTotal,     "landed_cost_total")      \
    F(grandTotal,          "grand_total")            \
    F(settledAmount,       "settled_amount")         \
    F(settlementStatus,    "settlement_status")      \
    F(notes,               "notes")                  \
    F(originType,          "origin_type")            \
    F(originId,            "origin_id")              \
    F(postedAt,            "posted_at")              \
    F(cancelReason,        "cancel_reason")          \
    F(lines,               "lines")

KELU_REST_JSON(PurchaseDoc, KELU_REST_PURCHASE_DOC_FIELDS)

}  // namespace rest

}  // namespace kelu

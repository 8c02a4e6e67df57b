/*
 * Converts sales documents and their lines to and from JSON and picks a display title for a line.
 * Both field lists begin with a shared list from the trade models and then add the sales keys. The
 * structs likewise inherit part of their members, so a name listed here may be declared in the
 * base struct. Amounts, totals and statuses are carried as they are, with no recalculation from
 * the lines.
 */
#include "data/models/sales/sales_doc.h"

#include "data/models/model_fields.h"
#include "core/utils/json_date.h"

namespace kelu {

namespace rest {

// The shared head fields come first, which puts their keys ahead of the sales ones in the output.
// Members such as discountAmount, grossAmount and returnedQtyBase are inherited from
// TradeLineMembers.
#define KELU_REST_SALES_LINE_FIELDS(F)          \
    KELU_REST_TRADE_LINE_HEAD_FIELDS(F)         \
    F(unitPrice,         "unit_price")          \
    F(priceIncludesTax,  "price_includes_tax")  \
    F(discountPercent,   "discount_percent")    \
    F(discountAmount,    "discount_amount")     \
    F(netAmount,         "net_amount")          \
    F(taxRate,           "tax_rate")            \
    F(grossAmount,       "gross_amount")        \
    F(unitCost,          "unit_cost")           \
    F(promotionDiscount, "promotion_discount")  \
    F(originLineId,      "origin_line_id")      \
    F(returnedQtyBase,   "returned_qty_base")

KELU_REST_JSON(SalesLine, KELU_REST_SALES_LINE_FIELDS)

std::string SalesLine::title() const {
    // asStringOrNull never keeps an empty text, but a line built in code may hold one.
    if (itemName && !itemName->empty()) return *itemName;
    // Reached when the item name is none or empty; the same double test keeps an empty description
    // from becoming a blank title.
    if (description && !description->empty()) return *description;
    // The last resort never gives an empty title: item 42 without a name or description becomes
    // "صنف #42".
    return "صنف #" + std::to_string(itemId);
}

// The order here is the order of the written keys. "restock" needs its own rule because a missing
// key must stay distinct from false, and a plain optional would be written as null.
#define KELU_REST_SALES_DOC_FIELDS(F)                      \
    KELU_REST_DOC_RECORD_FIELDS(F)                         \
    F(partyId,          "party_id")                        \
    F(customerName,     "customer_name")                   \
    F(salesmanId,       "salesman_id")                     \
    F(warehouseId,      "warehouse_id")                    \
    F(priceListId,      "price_list_id")                   \
    F(channel,          "channel")                         \
    F(localNumber,      "local_number")                    \
    F(currency,         "currency")                        \
    F(exchangeRate,     "exchange_rate")                   \
    F(dueDate,          "due_date")                        \
    F(paymentTermsDays, "payment_terms_days")              \
    F(discountPercent,  "discount_percent")                \
    F(discountAmount,   "discount_amount")                 \
    F(subtotal,         "subtotal")                        \
    F(discountTotal,    "discount_total")                  \
    F(taxTotal,         "tax_total")                       \
    F(rounding,         "rounding")                        \
    F(grandTotal,       "grand_total")                     \
    F(settledAmount,    "settled_amount")                  \
    F(settlementStatus, "settlement_status")               \
    F(reference,        "reference")                       \
    F(notes,            "notes")                           \
    F(originType,       "origin_type")                     \
    F(originId,         "origin_id")                       \
    F(cancelReason,     "cancel_reason")                   \
    F(reasonId,         "reason_id")                       \
    F(restock,          "restock", fields::FlagIfPresent)  \
    F(lines,            "lines")

KELU_REST_JSON(SalesDoc, KELU_REST_SALES_DOC_FIELDS)

}  // namespace rest

}  // namespace kelu

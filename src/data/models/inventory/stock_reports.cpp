/*
 * Maps the two inventory reports to and from JSON; a valuation's rows are read and written one by
 * one through ValuationRow, whose list comes first here.
 */
#include "data/models/inventory/stock_reports.h"

#include "data/models/model_fields.h"

namespace kelu {

namespace rest {

// Only carries figures: avg_cost, total_value and the report's difference are taken from the JSON
// as they stand, so changing one member does not update the others.
#define KELU_REST_VALUATION_ROW_FIELDS(F) \
    F(itemId,     "item_id")      \
    F(name,       "name")         \
    F(warehouse,  "warehouse")    \
    F(qty,        "qty")          \
    F(avgCost,    "avg_cost")     \
    F(totalValue, "total_value")

KELU_REST_JSON(ValuationRow, KELU_REST_VALUATION_ROW_FIELDS)

#define KELU_REST_STOCK_VALUATION_FIELDS(F) \
    F(rows,        "rows")          \
    F(stockValue,  "stock_value")   \
    F(ledgerValue, "ledger_value")  \
    F(difference,  "difference")

KELU_REST_JSON(StockValuation, KELU_REST_STOCK_VALUATION_FIELDS)

#define KELU_REST_BELOW_MIN_ROW_FIELDS(F) \
    F(itemId, "item_id")  \
    F(sku,    "sku")      \
    F(name,   "name")     \
    F(qty,    "qty")      \
    F(minQty, "min_qty")

KELU_REST_JSON(BelowMinRow, KELU_REST_BELOW_MIN_ROW_FIELDS)

}  // namespace rest

}  // namespace kelu

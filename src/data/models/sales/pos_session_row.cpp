/*
 * Converts a POS session row to and from JSON, both directions coming from one list of members and
 * keys. Nothing is computed: the expected cash, the difference and the sales total are carried as
 * received, so changing the counted cash on a row leaves the difference as it was.
 */
#include "data/models/sales/pos_session_row.h"

#include "data/models/model_fields.h"
#include "core/utils/json_date.h"

namespace kelu {

namespace rest {

#define KELU_REST_POS_SESSION_ROW_FIELDS(F) \
    F(id,            "id")               \
    F(deviceId,      "device_id")        \
    F(cashierId,     "cashier_id")       \
    F(warehouseId,   "warehouse_id")     \
    F(cashAccountId, "cash_account_id")  \
    F(openedAt,      "opened_at")        \
    F(closedAt,      "closed_at")        \
    F(openingFloat,  "opening_float")    \
    F(expectedCash,  "expected_cash")    \
    F(countedCash,   "counted_cash")     \
    F(difference,    "difference")       \
    F(status,        "status")           \
    F(invoicesCount, "invoices_count")   \
    F(salesTotal,    "sales_total")

KELU_REST_JSON(PosSessionRow, KELU_REST_POS_SESSION_ROW_FIELDS)

}  // namespace rest

}  // namespace kelu

/*
 * Supplies the definitions for the three bill tables declared in the matching header.
 */
#include "data/db/tables/restaurant/bill_tables.h"

namespace kelu {

KELU_DB_TABLE_DEFINITIONS(RstBills, RstBill)
KELU_DB_TABLE_DEFINITIONS(RstBillParts, RstBillPart)
KELU_DB_TABLE_DEFINITIONS(RstBillPartItems, RstBillPartItem)

}  // namespace kelu

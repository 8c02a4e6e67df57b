/*
 * Supplies the definitions of the receipt table declared in the header.
 */
#include "data/db/tables/sale_receipts.h"

namespace kelu {

KELU_DB_TABLE_DEFINITIONS(SaleReceipts, SaleReceipt)

}  // namespace kelu

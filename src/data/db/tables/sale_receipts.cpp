#include "data/db/tables/sale_receipts.h"

KELU_DB_TABLE_DEFINITIONS(SaleReceipts, SaleReceipt)

#include "data/db/tables/sale_invoices.h"

KELU_DB_TABLE_DEFINITIONS(SaleInvoices, SaleInvoice)

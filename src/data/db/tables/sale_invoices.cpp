/*
 * Supplies the definitions of the invoice table declared in the header.
 */
#include "data/db/tables/sale_invoices.h"

namespace kelu {

KELU_DB_TABLE_DEFINITIONS(SaleInvoices, SaleInvoice)

}  // namespace kelu

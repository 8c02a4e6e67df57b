/*
 * Builds each path from a fixed prefix, the id and, for edits, a suffix; the results must match
 * the patterns in kSalesRoutes.
 */
#include "features/sales/sales_paths.h"

#include "presentation/navigation/routes.h"

namespace kelu::features::sales::Paths {

std::string invoiceEdit(std::int64_t id) { return Routes::withId("/erp/invoices/", id, "/edit"); }
std::string returnDetail(std::int64_t id) { return Routes::withId("/erp/returns/", id); }
std::string returnEdit(std::int64_t id) { return Routes::withId("/erp/returns/", id, "/edit"); }
// The id goes into the query, where formArgs looks for "invoice".
std::string returnFromInvoice(std::int64_t id) { return Routes::withId("/erp/returns/new?invoice=", id); }
std::string receiptDetail(std::int64_t id) { return Routes::withId("/erp/receipts/", id); }

}  // namespace kelu::features::sales::Paths

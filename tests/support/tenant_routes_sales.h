// The sales documents of the demo tenant's back office, over its ErpStore: the invoices and
// returns (read, made, changed, posted with the customer's credit limit checked unless
// overridden, cancelled), the receipt vouchers (read, posted onto the customer's open invoices
// oldest first, cancelled), the return reasons, price lists, full items and the server's price
// of a line, a party by id, and the three sales reports of the report catalog.
//
// seedSalesDocuments gives the seeded documents their lines and totals and adds what these
// screens read besides: two sales price lists, return reasons, boxes of 12 on some items,
// credit limits on a few customers, returns of posted invoices and the receipts' payment lines
// and allocations. Endpoints another module installed first are left as they are.
#pragma once

#include "support/erp_store.h"
#include "support/tenant_stand_in.h"

#include <memory>

namespace kelu {

void seedSalesDocuments(ErpStore &store, CalendarDay today);
void installSalesRoutes(TenantStandIn &api, std::shared_ptr<ErpStore> store);

}  // namespace kelu

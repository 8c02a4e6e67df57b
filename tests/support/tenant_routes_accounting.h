// The accounting module's endpoints of the tenant API stand-in, over an ErpStore: the chart of
// accounts (listed with balances, added, changed, switched active), an account's statement, the
// trial balance, the cash position (over the store's "cash-accounts"), the cheques falling due,
// the statement's PDF, and the cash accounts themselves (listed, the inactive ones on request,
// added and replaced, refused with field errors). The ledger is what the store's posted documents make: a posted sales
// invoice debits the receivable account and credits sales for its customer; a posted receipt
// debits the cash account and credits the receivable account; a posted journal entry (an
// opening balance, a reversal) posts its lines; a posted fund transfer debits the target cash
// account's ledger account and credits the source's. Balances, statements and the
// trial balance are computed from it, so they agree with the documents whatever a test adds.
#pragma once

#include "support/erp_store.h"
#include "support/tenant_stand_in.h"

#include <memory>

namespace kelu {

void installAccountingRoutes(TenantStandIn &api, std::shared_ptr<ErpStore> store);
// The cash position as "treasury/cash-position" answers it: each active cash account's balance,
// their total and the open cheques, in the base currency.
Json cashPosition(ErpStore &store);

}  // namespace kelu

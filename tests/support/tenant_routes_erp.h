// The back office's endpoints of the tenant API stand-in, over an ErpStore: the lookup lists
// (brands: listed whole, added, changed and deleted), the paged lists with their search and
// filters (items, parties, sales invoices, receipt vouchers), the party lookup, salesmen,
// warehouses and the chart of accounts. A body the server refuses gets 422 with its field
// errors under the body keys; a write whose "Idempotency-Key" was answered before gets the
// same answer again and changes nothing. Each module's endpoints are added here as its
// screens come.
#pragma once

#include "support/erp_store.h"
#include "support/tenant_stand_in.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelu {

void installErpRoutes(TenantStandIn &api, std::shared_ptr<ErpStore> store);

// What the modules' endpoints share: a query value as text (empty when absent), the page of
// rows a request asks for in the envelope, a 422 with one field error, and a write run once
// per idempotency key.
std::string erpQueryText(const StandInRequest &request, const char *key);
StandInReply erpPage(const std::vector<Json> &rows, const StandInRequest &request, int perPageFallback);
StandInReply erpRefused(const char *key, const char *message);
StandInReply erpOnce(ErpStore &store, const StandInRequest &request, const std::function<StandInReply()> &write);

}  // namespace kelu

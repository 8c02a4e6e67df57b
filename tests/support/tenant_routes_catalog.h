// The catalog's back-office endpoints of the tenant API stand-in, over an ErpStore: items (the
// paged list with its search by name, code or barcode and its group filter, one item, create,
// update, the active toggle, the picture), item groups (with their counts and pictures), units
// (with the server's defaults), variant attributes, taxes, price lists (their item prices, own
// and inherited, and the fill from another list), the quick item boards per user and the POS
// users; and the party lookups (areas, account groups, salesmen). A body the server refuses
// gets 422 under its body key; writes run once per idempotency key.
//
// seedDemoCatalog gives the demo company its item groups, taxes, price lists, variant
// attributes, areas, account groups, POS users and a quick board, and puts the items into groups
// with prices in the lists.
#pragma once

#include "support/erp_store.h"
#include "support/tenant_stand_in.h"

#include <memory>

namespace kelu {

void installCatalogRoutes(TenantStandIn &api, std::shared_ptr<ErpStore> store);
void seedDemoCatalog(ErpStore &store);

}  // namespace kelu

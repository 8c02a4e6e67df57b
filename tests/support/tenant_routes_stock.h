// The stock of the demo tenant's back office, over its ErpStore: the balances and an item's
// stock per warehouse, the movement ledger and its kinds, the internal transfers (draft, post
// into transit, receive in part or whole, cancel), the stock counts (create, freeze the system
// quantities, enter counted quantities and costs, post the differences), the inventory reports
// (valuation against the ledger, items below their minimum, the gross margin of a period) and
// the item of a barcode.
//
// Every movement is a record of the collection "stock-moves", one per item line: {"id",
// "item_id", "warehouse_id", "qty" (signed, base unit), "unit_cost", "kind", "doc_type",
// "doc_id", "doc_no", "date"}. Balances, average costs and the ledger are computed from it, with
// the posted sales invoices and returns of the store counted as "sale" and "sale_return" moves
// of the default warehouse, so stock follows what is sold.
//
// seedStockOpening gives the demo items opening stock (kind "opening") in the two warehouses,
// minimum quantities on some of them, and writes "min_qty" on those items; seedInventorySettings
// gives the company settings the inventory group's schema.
#pragma once

#include "support/erp_store.h"
#include "support/tenant_stand_in.h"

#include <memory>

namespace kelu {

struct SettingsTenant;

void seedStockOpening(ErpStore &store, CalendarDay today);
void seedInventorySettings(SettingsTenant &settings);
void installStockRoutes(TenantStandIn &api, std::shared_ptr<ErpStore> store);

}  // namespace kelu

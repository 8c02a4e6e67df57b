// The demo tenant's till sales in its back office: after each upload every invoice and return
// new to the tenant is also a posted document of the back office ("sales-invoices",
// "sales-returns") under the id and number the till was given, with its customer, its lines on
// the back office's items (found by the till's barcodes, in the items' base unit) and the till's
// totals and payments. So the back office's sales lists, the sales reports and the dashboard
// show what the till sold, and the stock, which counts the posted documents, follows it. A
// standalone receipt of the till is a posted receipt voucher of the back office, and still
// counts in the till's shift.
//
//     DemoTenant demo = installDemoTenant(api);
//     const StandInHandler tillReceipts = api.handler("POST", kApi + "/receipts");
//     auto store = std::make_shared<ErpStore>();
//     seedDemoCompany(*store, localToday());
//     installErpRoutes(api, store);
//     recordTillSales(api, demo, store, tillReceipts);
#pragma once

#include "support/demo_tenant.h"
#include "support/erp_store.h"

#include <memory>

namespace kelu {

// The back office's document of an uploaded till invoice or return (without its id), its lines
// on the store's items; `shop` is the till's catalog, whose barcodes find them.
Json backOfficeDocumentOfTill(const SyncTenant::Document &document, const Json &shop, ErpStore &store);

// A till's standalone receipt (as the till's route keeps it) as the back office's voucher.
Json backOfficeReceiptOfTill(const Json &receipt);

// tillReceipts: the till's route of "/receipts" from before the back office's vouchers took the
// path (none: the till's receipts are left to whatever answers there).
void recordTillSales(TenantStandIn &api, const DemoTenant &demo, std::shared_ptr<ErpStore> store,
                     StandInHandler tillReceipts = {});

}  // namespace kelu

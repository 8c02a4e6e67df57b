// The purchasing of the demo tenant's back office, over its ErpStore: the purchase invoices and
// returns (listed with their filters, read, made and changed as drafts, posted, cancelled), the
// warehouses' create and update, and the suppliers' open invoices for a payment.
//
// Posting an invoice appends one "purchase" row per line to the store's "stock-moves" (the
// line's base quantity into the document's warehouse, at its unit cost), keeps the cost as the
// item's last purchase cost and raises the supplier's balance; posting a return appends
// negative "purchase_return" rows, counts the returned base quantity on the invoice's lines
// and lowers the balance. Cancelling a posted document appends the opposite rows.
//
// seedPurchaseDocuments adds a month of purchase invoices (drafts, posted ones partly or fully
// paid, a cancelled one) and a return, with their stock moves.
#pragma once

#include "support/erp_store.h"
#include "support/tenant_stand_in.h"

#include <memory>

namespace kelu {

void seedPurchaseDocuments(ErpStore &store, CalendarDay today);
void installPurchasingRoutes(TenantStandIn &api, std::shared_ptr<ErpStore> store);

}  // namespace kelu

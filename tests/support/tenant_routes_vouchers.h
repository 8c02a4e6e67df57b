// The receipt and payment vouchers of the demo tenant's back office, over its ErpStore (the
// collections "receipts" and "payments", each voucher with its payment lines as the client sent
// them, a cheque line with its cheque): the payments list, a voucher by id, a new draft (its
// lines and party checked, refused under the body's keys), the post (onto the settlements the
// client names, checked against what each document still has open, or else onto the party's
// open documents oldest first), which settles the documents and lowers the party's balance by
// the voucher's total, and the cancel of a draft or of a posted voucher, which undoes both.
// A cheque line gets its cheque's id when the draft is made. The payments' open documents are
// the supplier's posted purchase invoices.
//
// Installed after the sales routes: these answer the receipts' read, post and cancel in their
// place.
#pragma once

#include "support/erp_store.h"
#include "support/tenant_stand_in.h"

#include <memory>

namespace kelu {

// A few payment vouchers to suppliers over the last days (posted, one draft waiting for today).
void seedPaymentVouchers(ErpStore &store, CalendarDay today);
void installVoucherRoutes(TenantStandIn &api, std::shared_ptr<ErpStore> store);

}  // namespace kelu

// The treasury's endpoints of the tenant API stand-in, over an ErpStore: the fund transfers
// (listed newest first, read, created as a draft or posted at once, posted, cancelled with a
// reason), the opening balances and their journal entries (listed by kind, read, posted as one
// entry whose difference goes to the opening-balance account, reversed once with a reason), the
// cheques falling due with their steps, and the approvals inbox (listed by status, approved or
// rejected once, with an optional note).
//
// Store layout:
// - "fund-transfers": the transfers as the API sends them, with "cancel_reason" once cancelled.
// - "journal-entries": the entries with their "lines"; each line also keeps "account_id" and
//   "party_id", so the ledger can be made from the posted entries.
// - "cheques": one record per cheque line of a posted voucher, keyed by "voucher_kind"
//   ("receipts" or "payments"), "voucher_id" and "line" (the line's place in the voucher's
//   "lines"), its id the line's "cheque_id" when the line has one (else the line is given the
//   record's id as "cheque_id"). It carries the cheque as the API sends it ("number",
//   "direction", "bank_name", "drawer_name", "amount", "currency", "due_date") and its
//   "status": "in_hand" or "issued" at first, then as its steps go: deposit (in hand or
//   returned, to the bank account named by "cash_account_id") "deposited"; collect (in hand or
//   deposited) "cleared"; present (issued) "presented"; clear (presented) "cleared"; return (in
//   hand, deposited or presented) "returned". A voucher cancelled after it makes its open
//   cheque "cancelled". Only open cheques (in hand, deposited, issued, presented, returned)
//   fall due. Vouchers are read for their cheque lines whenever the cheques are asked for; a
//   record made before without a voucher (a test's) stays as it is.
// - "approvals": the requests, with "status", "note" and "decided_at".
#pragma once

#include "base/time/calendar_day.h"
#include "support/erp_store.h"
#include "support/tenant_stand_in.h"

#include <functional>
#include <memory>

namespace kelu {

// today: the day the cheques' due dates are counted from.
void installTreasuryRoutes(TenantStandIn &api, std::shared_ptr<ErpStore> store,
                           std::function<CalendarDay()> today = &localToday);

// Brings the cheque lines of the posted vouchers into "cheques".
void syncVoucherCheques(ErpStore &store);

// A few transfers, an opening entry, cheques received and issued around today, and pending and
// decided approvals.
void seedTreasuryDemo(ErpStore &store, CalendarDay today);

}  // namespace kelu

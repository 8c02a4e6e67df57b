// The receipt rows of a sale's tenders: one per tender whose amount exceeds 0.005, each with a
// new UUID, a number of the "receipts" series, the invoice's client id and time, the tender's
// method and amount, and the offline flag set.
#pragma once

#include "data/db/tables/sale_receipts.h"
#include "domain/pos/pos_payment.h"

#include <QString>

#include <vector>

namespace kelu {

struct SaleInvoicesCompanion;

// How many of the tenders get a receipt (the receipt numbers to take before building them).
int tendersNeedingReceipts(const std::vector<PosPayment> &tenders);

// The receipts, in tender order; `numbers` holds one receipt number per tender that needs a
// receipt, in the same order. Throws std::invalid_argument when the count differs or the
// invoice lacks its client id or time.
std::vector<SaleReceiptsCompanion> tenderReceipts(const SaleInvoicesCompanion &invoice,
                                                  const std::vector<PosPayment> &tenders,
                                                  const std::vector<QString> &numbers);

}  // namespace kelu

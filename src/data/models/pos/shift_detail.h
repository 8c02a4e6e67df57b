// A cash shift with its money, its document counts and its invoices, returns and receipts.
#pragma once

#include "data/models/pos/cash_shift.h"
#include "data/models/pos/shift_document.h"
#include "data/models/pos/shift_summary.h"

#include <cstdint>
#include <map>
#include <vector>

namespace kelu {

namespace rest {

struct ShiftDetail {
    CashShift shift;
    ShiftSummary summary;
    std::int64_t invoiceCount = 0;
    std::int64_t returnCount = 0;
    std::vector<ShiftDocument> invoices;
    std::vector<ShiftDocument> returns;
    std::vector<ShiftDocument> receipts;

    static ShiftDetail fromJson(const Json &json);

    // The receipts, in list order, of each of this shift's invoices, by invoice id.
    std::map<std::int64_t, std::vector<ShiftDocument>> receiptsByInvoice() const;
    // The receipts without an invoice or with an invoice that is not among this shift's.
    std::vector<ShiftDocument> standaloneReceipts() const;
};

}  // namespace rest

}  // namespace kelu

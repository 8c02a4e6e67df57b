/*
 * Reads a shift with its documents and sorts its receipts by the invoice they belong to. The two
 * receipt methods apply opposite tests against the same set of invoice ids, so a receipt lands in
 * exactly one of the two results. A change to one test needs the same change in the other.
 */
#include "data/models/pos/shift_detail.h"

#include "data/models/model_fields.h"
#include "data/models/pos/shift_readers.h"

#include <set>

namespace kelu {

namespace rest {

namespace {

std::set<std::int64_t> invoiceIds(const std::vector<ShiftDocument> &invoices) {
    std::set<std::int64_t> ids;
    for (const ShiftDocument &invoice : invoices) ids.insert(invoice.id);
    return ids;
}

}  // namespace

// The two counts come from the reply itself, not from the sizes of the lists, so they may differ
// from them.
#define KELU_REST_SHIFT_DETAIL_FIELDS(F)                    \
    F(shift,        "shift")                                \
    F(summary,      "summary")                              \
    F(invoiceCount, "counts/invoices", shift_fields::Whole) \
    F(returnCount,  "counts/returns", shift_fields::Whole)  \
    F(invoices,     "invoices")                             \
    F(returns,      "returns")                              \
    F(receipts,     "receipts")

KELU_REST_FROM_JSON(ShiftDetail, KELU_REST_SHIFT_DETAIL_FIELDS)

std::map<std::int64_t, std::vector<ShiftDocument>> ShiftDetail::receiptsByInvoice() const {
    const std::set<std::int64_t> ids = invoiceIds(invoices);
    std::map<std::int64_t, std::vector<ShiftDocument>> byInvoice;
    for (const ShiftDocument &receipt : receipts) {
        // With invoices 5 and 7 and receipts for 5, 9, none and 5, the map holds only key 5 with
        // two receipts. Invoice 7 gets no entry, so callers must expect a missing key.
        if (receipt.invoiceId && ids.count(*receipt.invoiceId)) {
            byInvoice[*receipt.invoiceId].push_back(receipt);
        }
    }
    return byInvoice;
}

std::vector<ShiftDocument> ShiftDetail::standaloneReceipts() const {
    const std::set<std::int64_t> ids = invoiceIds(invoices);
    std::vector<ShiftDocument> standalone;
    for (const ShiftDocument &receipt : receipts) {
        // The optional is tested first because it may be dereferenced only when set. In the same
        // example this keeps the receipts for 9 and for none.
        if (!receipt.invoiceId || !ids.count(*receipt.invoiceId)) standalone.push_back(receipt);
    }
    return standalone;
}

}  // namespace rest

}  // namespace kelu

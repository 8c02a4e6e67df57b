#include "data/models/pos/shift_detail.h"

#include "data/models/pos/shift_readers.h"

#include <set>

namespace kelu {

namespace rest {

namespace {

std::vector<ShiftDocument> documents(const Json &value) {
    return asList(value, [](const Json &element) { return ShiftDocument::fromJson(element); });
}

std::set<std::int64_t> invoiceIds(const std::vector<ShiftDocument> &invoices) {
    std::set<std::int64_t> ids;
    for (const ShiftDocument &invoice : invoices) ids.insert(invoice.id);
    return ids;
}

}  // namespace

ShiftDetail ShiftDetail::fromJson(const Json &json) {
    ShiftDetail detail;
    detail.shift = CashShift::fromJson(asMap(jsonField(json, "shift")));
    detail.summary = ShiftSummary::fromJson(asMap(jsonField(json, "summary")));
    const Json counts = asMap(jsonField(json, "counts"));
    detail.invoiceCount = shiftWhole(jsonField(counts, "invoices"));
    detail.returnCount = shiftWhole(jsonField(counts, "returns"));
    detail.invoices = documents(jsonField(json, "invoices"));
    detail.returns = documents(jsonField(json, "returns"));
    detail.receipts = documents(jsonField(json, "receipts"));
    return detail;
}

std::map<std::int64_t, std::vector<ShiftDocument>> ShiftDetail::receiptsByInvoice() const {
    const std::set<std::int64_t> ids = invoiceIds(invoices);
    std::map<std::int64_t, std::vector<ShiftDocument>> byInvoice;
    for (const ShiftDocument &receipt : receipts) {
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
        if (!receipt.invoiceId || !ids.count(*receipt.invoiceId)) standalone.push_back(receipt);
    }
    return standalone;
}

}  // namespace rest

}  // namespace kelu

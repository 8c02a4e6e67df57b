/*
 * Turns a sale's tenders into receipt rows without touching the database. A caller first counts
 * with tendersNeedingReceipts, takes that many numbers, then builds the rows; both steps apply the
 * same threshold test, which keeps numbers and tenders aligned.
 */
#include "data/repositories/tender_receipts.h"

#include "data/db/tables/sale_invoices.h"
#include "data/repositories/sale_storage.h"

#include <QUuid>

#include <stdexcept>

namespace kelu {

namespace {

double amountOf(const PosPayment &tender) { return PosPayment::total({tender}); }

} // namespace

int tendersNeedingReceipts(const std::vector<PosPayment> &tenders) {
    int count = 0;
    for (const PosPayment &tender : tenders) count += amountOf(tender) > SaleStorage::kReceiptThreshold ? 1 : 0;
    return count;
}

std::vector<SaleReceiptsCompanion> tenderReceipts(const SaleInvoicesCompanion &invoice,
                                                  const std::vector<PosPayment> &tenders,
                                                  const std::vector<QString> &numbers) {
    if (!invoice.clientUuid || !invoice.createdAt)
        throw std::invalid_argument("the invoice needs its client id and time before its receipts");
    // Checked before any row is built, so the indexing below cannot run past the end of the
    // numbers.
    if (int(numbers.size()) != tendersNeedingReceipts(tenders))
        throw std::invalid_argument("one receipt number is needed per tender above 0.005");
    std::vector<SaleReceiptsCompanion> out;
    std::size_t next = 0;
    for (const PosPayment &tender : tenders) {
        const double amount = amountOf(tender);
        // Written as a negated "greater than" so that a NaN amount is skipped too, just as the
        // count leaves it out.
        if (!(amount > SaleStorage::kReceiptThreshold)) continue;
        SaleReceiptsCompanion receipt =
            SaleReceiptsCompanion::insert(QUuid::createUuid().toString(QUuid::WithoutBraces), *invoice.createdAt);
        // The index advances only for tenders that get a receipt: amounts 50, 0 and 20 with
        // numbers A and B give A to 50 and B to 20.
        receipt.manualNumber = numbers[next++];
        receipt.invoiceClientUuid.emplace(*invoice.clientUuid);
        receipt.paymentMethod = QString::fromStdString(tender.method);
        receipt.amount = amount;
        receipt.isOffline = true;
        out.push_back(std::move(receipt));
    }
    return out;
}

}  // namespace kelu

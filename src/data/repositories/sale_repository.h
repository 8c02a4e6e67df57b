// SaleRepository: the one gateway to the local sales documents and the parked carts. It saves a
// sale with its receipts atomically, lists and counts what is still to be uploaded, records the
// outcome of each upload on the rows, repairs receipts of accepted invoices, cancels documents,
// finds them, sums a customer's unsent credit, and parks and resumes carts. It holds only the
// database; each call posts one job (SaleStorage) and completes on the caller's thread.
// Restaurant documents ("rst:" client ids) never appear in the pending lists or the count.
#pragma once

#include "data/db/query_watch.h"
#include "data/db/tables/held_orders.h"
#include "data/db/tables/sale_invoices.h"
#include "data/db/tables/sale_receipts.h"
#include "data/repositories/sale_storage.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kelu {

class AppDatabase;

class SaleRepository {
public:
    explicit SaleRepository(AppDatabase &db) : _db(db) {}

    // In one transaction (nested in the caller's when one runs): the invoice, then each receipt.
    // A failure leaves nothing of the sale written. Saving again keeps the push state.
    QCoro::Task<void> saveSale(SaleInvoicesCompanion invoice, std::vector<SaleReceiptsCompanion> receipts);
    QCoro::Task<std::int64_t> saveReceipt(SaleReceiptsCompanion receipt);

    QCoro::Task<std::vector<SaleInvoice>> pendingInvoices();
    QCoro::Task<std::vector<SaleReceipt>> pendingReceipts();
    // The number of pending invoices: given when the watch starts and after every committed
    // write to "sale_invoices" (QueryWatch::updated).
    std::unique_ptr<QueryWatch<std::int64_t>> watchUnsentCount(QObject *parent = nullptr);

    QCoro::Task<void> markInvoiceSynced(QString clientUuid, std::optional<std::int64_t> systemId,
                                        std::optional<QString> systemNumber);
    QCoro::Task<std::int64_t> markInvoiceError(QString clientUuid, QString message);
    QCoro::Task<std::int64_t> markReceiptSynced(QString clientUuid, std::optional<QString> systemNumber);
    QCoro::Task<std::int64_t> markReceiptError(QString clientUuid, QString message);
    // The results of one upload request and the end of its in-flight record, in one transaction.
    QCoro::Task<void> applyUploadResults(std::vector<UploadResult> results);
    QCoro::Task<std::optional<UploadInFlight>> uploadInFlight();
    QCoro::Task<void> setUploadInFlight(std::optional<UploadInFlight> request);
    QCoro::Task<std::int64_t> healReceiptsOfSyncedInvoices();
    QCoro::Task<void> markCancelled(QString clientUuid);

    QCoro::Task<std::optional<SaleInvoice>> invoiceByUuid(QString clientUuid);
    QCoro::Task<std::optional<SaleInvoice>> invoiceBySystemId(std::int64_t systemId);
    // docType: "sale" or "return".
    QCoro::Task<std::optional<SaleInvoice>> documentBySystemId(QString docType, std::int64_t systemId);

    QCoro::Task<double> unsyncedCreditOf(std::int64_t customerId);

    QCoro::Task<std::vector<HeldOrder>> heldOrders(QString docType);
    QCoro::Task<std::int64_t> insertHeldOrder(QDateTime createdAt, std::optional<std::int64_t> customerId,
                                              QString docType, QString linesJson);
    QCoro::Task<std::int64_t> deleteHeldOrder(std::int64_t id);
    // In one transaction: deletes the held order being resumed and, when `parkedLinesJson` is
    // given, parks the cart that was open in its place (as insertHeldOrder). Gives the parked
    // cart's id. A failure leaves both as they were.
    QCoro::Task<std::optional<std::int64_t>> swapHeldOrder(std::int64_t resumedId, QDateTime createdAt,
                                                           std::optional<std::int64_t> customerId, QString docType,
                                                           std::optional<QString> parkedLinesJson);

private:
    AppDatabase &_db;
};

}  // namespace kelu

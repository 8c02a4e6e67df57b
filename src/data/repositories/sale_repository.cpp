/*
 * Hands each call on sales, receipts, uploads and held orders to the database as one job that runs
 * the matching SaleStorage function. The methods are no coroutines themselves: they return the
 * task at once and their parameters end there, so whatever the job needs is moved or copied into
 * its closure. Most calls go through run; swapHeldOrder combines two storage calls and therefore
 * uses a transaction, and watchUnsentCount returns a watch instead of a task.
 */
#include "data/repositories/sale_repository.h"

#include "data/db/app_database.h"
#include "data/repositories/sale_storage.h"

namespace kelu {

QCoro::Task<void> SaleRepository::saveSale(SaleInvoicesCompanion invoice, std::vector<SaleReceiptsCompanion> receipts) {
    // The invoice and its receipts travel in one job, so the storage function gets them together
    // and no caller has to post the receipts separately. The closure owns both and lends them to
    // the storage function for the length of the call.
    return _db.run([invoice = std::move(invoice), receipts = std::move(receipts)](DbConnection &c) {
        SaleStorage::saveSale(c, invoice, receipts);
    });
}

QCoro::Task<std::int64_t> SaleRepository::saveReceipt(SaleReceiptsCompanion receipt) {
    return _db.run([receipt = std::move(receipt)](DbConnection &c) { return SaleStorage::saveReceipt(c, receipt); });
}

QCoro::Task<std::vector<SaleInvoice>> SaleRepository::pendingInvoices() {
    return _db.run([](DbConnection &c) { return SaleStorage::pendingInvoices(c); });
}

QCoro::Task<std::vector<SaleReceipt>> SaleRepository::pendingReceipts() {
    return _db.run([](DbConnection &c) { return SaleStorage::pendingReceipts(c); });
}

std::unique_ptr<QueryWatch<std::int64_t>> SaleRepository::watchUnsentCount(QObject *parent) {
    // The list names the tables whose changes concern the count. If unsentCount comes to read
    // another table, it must be added here, or changes to that table would not refresh the number.
    return _db.watch<std::int64_t>({QStringLiteral("sale_invoices")},
                                   [](DbConnection &c) { return SaleStorage::unsentCount(c); }, parent);
}

QCoro::Task<void> SaleRepository::markInvoiceSynced(QString clientUuid, std::optional<std::int64_t> systemId,
                                                    std::optional<QString> systemNumber) {
    // The id is a plain number and is copied; the texts are moved. An absent id or number reaches
    // the storage function as absent, not as 0 or an empty text.
    return _db.run([clientUuid = std::move(clientUuid), systemId, systemNumber = std::move(systemNumber)](DbConnection &c) {
        SaleStorage::markInvoiceSynced(c, clientUuid, systemId, systemNumber);
    });
}

QCoro::Task<std::int64_t> SaleRepository::markInvoiceError(QString clientUuid, QString message) {
    return _db.run([clientUuid = std::move(clientUuid), message = std::move(message)](DbConnection &c) {
        return SaleStorage::markInvoiceError(c, clientUuid, message);
    });
}

QCoro::Task<std::int64_t> SaleRepository::markReceiptSynced(QString clientUuid, std::optional<QString> systemNumber) {
    return _db.run([clientUuid = std::move(clientUuid), systemNumber = std::move(systemNumber)](DbConnection &c) {
        return SaleStorage::markReceiptSynced(c, clientUuid, systemNumber);
    });
}

QCoro::Task<std::int64_t> SaleRepository::markReceiptError(QString clientUuid, QString message) {
    return _db.run([clientUuid = std::move(clientUuid), message = std::move(message)](DbConnection &c) {
        return SaleStorage::markReceiptError(c, clientUuid, message);
    });
}

QCoro::Task<void> SaleRepository::applyUploadResults(std::vector<UploadResult> results) {
    // The whole list goes into one job, so a batch of results costs one trip to the database
    // worker and the caller awaits a single task.
    return _db.run([results = std::move(results)](DbConnection &c) { SaleStorage::applyUploadResults(c, results); });
}

QCoro::Task<std::optional<UploadInFlight>> SaleRepository::uploadInFlight() {
    return _db.run([](DbConnection &c) { return SaleStorage::uploadInFlight(c); });
}

QCoro::Task<void> SaleRepository::setUploadInFlight(std::optional<UploadInFlight> request) {
    // The optional is passed on whole, so the storage function can tell "no request" from a
    // request.
    return _db.run([request = std::move(request)](DbConnection &c) { SaleStorage::setUploadInFlight(c, request); });
}

QCoro::Task<std::int64_t> SaleRepository::healReceiptsOfSyncedInvoices() {
    return _db.run([](DbConnection &c) { return SaleStorage::healReceiptsOfSyncedInvoices(c); });
}

QCoro::Task<void> SaleRepository::markCancelled(QString clientUuid) {
    return _db.run([clientUuid = std::move(clientUuid)](DbConnection &c) { SaleStorage::markCancelled(c, clientUuid); });
}

QCoro::Task<std::optional<SaleInvoice>> SaleRepository::invoiceByUuid(QString clientUuid) {
    return _db.run([clientUuid = std::move(clientUuid)](DbConnection &c) { return SaleStorage::invoiceByUuid(c, clientUuid); });
}

QCoro::Task<std::optional<SaleInvoice>> SaleRepository::documentBySystemId(QString docType, std::int64_t systemId) {
    return _db.run([docType = std::move(docType), systemId](DbConnection &c) {
        return SaleStorage::documentBySystemId(c, docType, systemId);
    });
}

QCoro::Task<std::optional<SaleInvoice>> SaleRepository::invoiceBySystemId(std::int64_t systemId) {
    return _db.run([systemId](DbConnection &c) { return SaleStorage::invoiceBySystemId(c, systemId); });
}

QCoro::Task<double> SaleRepository::unsyncedCreditOf(std::int64_t customerId) {
    return _db.run([customerId](DbConnection &c) { return SaleStorage::unsyncedCreditOf(c, customerId); });
}

QCoro::Task<std::vector<HeldOrder>> SaleRepository::heldOrders(QString docType) {
    return _db.run([docType = std::move(docType)](DbConnection &c) { return SaleStorage::heldOrders(c, docType); });
}

QCoro::Task<std::int64_t> SaleRepository::insertHeldOrder(QDateTime createdAt, std::optional<std::int64_t> customerId,
                                                          QString docType, QString linesJson) {
    // The creation time comes from the caller, so it does not depend on when the job gets its
    // turn.
    return _db.run([createdAt = std::move(createdAt), customerId, docType = std::move(docType),
                    linesJson = std::move(linesJson)](DbConnection &c) {
        return SaleStorage::insertHeldOrder(c, createdAt, customerId, docType, linesJson);
    });
}

QCoro::Task<std::int64_t> SaleRepository::deleteHeldOrder(std::int64_t id) {
    return _db.run([id](DbConnection &c) { return SaleStorage::deleteHeldOrder(c, id); });
}

QCoro::Task<std::optional<std::int64_t>> SaleRepository::swapHeldOrder(std::int64_t resumedId, QDateTime createdAt,
                                                                       std::optional<std::int64_t> customerId,
                                                                       QString docType,
                                                                       std::optional<QString> parkedLinesJson) {
    // Both steps succeed or neither does: if parking the current cart fails, the resumed order is
    // still stored. The return type is written out because the two returns, nullopt and a number,
    // would not deduce to one type.
    return _db.transaction([resumedId, createdAt = std::move(createdAt), customerId, docType = std::move(docType),
                            parkedLinesJson = std::move(parkedLinesJson)](DbConnection &c) -> std::optional<std::int64_t> {
        // The result is ignored, so a resumed order that is already gone does not keep the current
        // cart from being parked.
        SaleStorage::deleteHeldOrder(c, resumedId);
        // Nothing to park: the transaction then only removes the resumed order. Resuming order 7
        // with an empty till gives nullopt; with a cart in progress, row 7 goes and the result of
        // the insert is returned.
        if (!parkedLinesJson) return std::nullopt;
        return SaleStorage::insertHeldOrder(c, createdAt, customerId, docType, *parkedLinesJson);
    });
}

}  // namespace kelu

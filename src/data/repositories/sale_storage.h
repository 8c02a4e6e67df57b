// The local sales documents and parked carts, synchronous over the connection (run on the
// database worker; SaleRepository posts them as jobs). Only this code changes the push state of
// the documents ("synced", "status", "last_error", the server's number and id).
#pragma once

#include "data/db/tables/held_orders.h"
#include "data/db/tables/sale_invoices.h"
#include "data/db/tables/sale_receipts.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kelu {

class DbConnection;

// The server's answer for one uploaded document.
struct UploadResult {
    QString clientUuid;
    bool posted = false;
    std::optional<std::int64_t> systemId;
    std::optional<QString> systemNumber;
    QString error;  // the text stored when not posted
};

// An upload request that went out and has had no answer yet: its idempotency key and its
// documents. Kept in the database, so that after a crash the same documents go out again under
// the same key and the server answers them from its record.
struct UploadInFlight {
    QString key;
    std::vector<QString> clientUuids;
};

struct SaleStorage {
    // A receipt is written for each tender whose amount exceeds this.
    static constexpr double kReceiptThreshold = 0.005;

    // The invoice, then each receipt in order, as upserts in one transaction (a savepoint inside
    // the caller's). Push-state columns in the records are not written, so saving a document
    // again rewrites its content and keeps its push state.
    static void saveSale(DbConnection &c, const SaleInvoicesCompanion &invoice,
                         const std::vector<SaleReceiptsCompanion> &receipts);
    // One upsert; the row id of the written row.
    static std::int64_t saveReceipt(DbConnection &c, const SaleReceiptsCompanion &receipt);

    // Unsynced, not cancelled, not a restaurant ("rst:") document; oldest first.
    static std::vector<SaleInvoice> pendingInvoices(DbConnection &c);
    static std::vector<SaleReceipt> pendingReceipts(DbConnection &c);
    static std::int64_t unsentCount(DbConnection &c);

    // Sent with the server's id and number, and its open receipts with it, in one transaction.
    static void markInvoiceSynced(DbConnection &c, const QString &clientUuid, std::optional<std::int64_t> systemId,
                                  std::optional<QString> systemNumber);
    static std::int64_t markInvoiceError(DbConnection &c, const QString &clientUuid, const QString &message);
    static std::int64_t markReceiptSynced(DbConnection &c, const QString &clientUuid,
                                          std::optional<QString> systemNumber);
    static std::int64_t markReceiptError(DbConnection &c, const QString &clientUuid, const QString &message);
    // The results of one upload request, and the end of its in-flight record, in one
    // transaction: a crash leaves either all of them applied or none.
    static void applyUploadResults(DbConnection &c, const std::vector<UploadResult> &results);
    static std::optional<UploadInFlight> uploadInFlight(DbConnection &c);
    // Records the request (none: forgets it).
    static void setUploadInFlight(DbConnection &c, const std::optional<UploadInFlight> &request);
    // Receipts of already accepted invoices that are still unsynced and not cancelled become sent.
    static std::int64_t healReceiptsOfSyncedInvoices(DbConnection &c);
    // The invoice and every receipt of it cancelled, in one transaction; "synced" untouched.
    static void markCancelled(DbConnection &c, const QString &clientUuid);

    static std::optional<SaleInvoice> invoiceByUuid(DbConnection &c, const QString &clientUuid);
    static std::optional<SaleInvoice> invoiceBySystemId(DbConnection &c, std::int64_t systemId);
    // The document of that kind ("sale" or "return") with the server's id: the server numbers
    // invoices and returns apart, so an id alone may name one of each.
    static std::optional<SaleInvoice> documentBySystemId(DbConnection &c, const QString &docType, std::int64_t systemId);

    // What the customer's unsent sales leave unpaid: per sale its total less its tenders (the
    // tenders of "payments_json", or where it holds none, such as a restaurant invoice, the
    // amounts of the sale's receipts); never below 0.
    static double unsyncedCreditOf(DbConnection &c, std::int64_t customerId);

    static std::vector<HeldOrder> heldOrders(DbConnection &c, const QString &docType);
    static std::int64_t insertHeldOrder(DbConnection &c, const QDateTime &createdAt,
                                        std::optional<std::int64_t> customerId, const QString &docType,
                                        const QString &linesJson);
    static std::int64_t deleteHeldOrder(DbConnection &c, std::int64_t id);
};

// The prefix of a restaurant document's client id.
inline constexpr const char *kRestaurantDocumentPrefix = "rst:";

}  // namespace kelu

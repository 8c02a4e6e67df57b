/*
 * Keeps sales documents, their receipts and parked carts in SQL tables, and moves each document
 * through its push states. Saving writes content alone; the mark functions then write the state
 * columns, and the pending lists and the count select on those same columns. A failed upload
 * changes the status but not "synced", so the document stays in the list for another try, while a
 * cancelled one drops out. Writes that touch several rows run in one transaction, and the
 * in-flight upload record is kept as JSON in the sync metadata.
 */
#include "data/repositories/sale_storage.h"

#include "base/json/json_utils.h"
#include "data/db/db_connection.h"
#include "data/db/tables/sync_meta.h"
#include "domain/pos/pos_payment.h"

#include <algorithm>

namespace kelu {

namespace {

const SaleInvoicesTable &invoices() { return SaleInvoicesTable::instance(); }
const SaleReceiptsTable &receipts() { return SaleReceiptsTable::instance(); }

const QString kCancelled = QStringLiteral("cancelled");
const QString kSent = QStringLiteral("sent");
const QString kError = QStringLiteral("error");
// A LIKE pattern, "rst:" and then any text; its prefix must agree with kRestaurantDocumentPrefix.
const QString kRestaurantPattern = QStringLiteral("rst:%");
// Names the stored entry across runs: with another key, a request recorded before a restart would
// not be found after it.
const QString kUploadInFlight = QStringLiteral("v2_push_in_flight");

// Unsets the push-state fields, and an unset field is left out of the upsert. Without this, saving
// a record that carries an old "synced" or "status" would overwrite the outcome of an upload.
SaleInvoicesCompanion contentOnly(SaleInvoicesCompanion invoice) {
    invoice.systemNumber.reset();
    invoice.systemId.reset();
    invoice.synced.reset();
    invoice.status.reset();
    invoice.lastError.reset();
    return invoice;
}

// The same for a receipt, which has no server id to unset here.
SaleReceiptsCompanion contentOnly(SaleReceiptsCompanion receipt) {
    receipt.systemNumber.reset();
    receipt.synced.reset();
    receipt.status.reset();
    receipt.lastError.reset();
    return receipt;
}

// The one condition behind both pendingInvoices and unsentCount, so that the number shown agrees
// with the list. A row with synced = 0 and status "error" passes it; one with status "cancelled"
// does not.
db::Expr invoiceUnsent() {
    const auto &t = invoices();
    return t.synced.eq(false) && t.status.ne(kCancelled) && !t.clientUuid.like(kRestaurantPattern);
}

} // namespace

void SaleStorage::saveSale(DbConnection &c, const SaleInvoicesCompanion &invoice,
                           const std::vector<SaleReceiptsCompanion> &list) {
    c.transaction([&] {
        invoices().upsert(c, contentOnly(invoice));
        for (const SaleReceiptsCompanion &receipt : list) receipts().upsert(c, contentOnly(receipt));
    });
}

std::int64_t SaleStorage::saveReceipt(DbConnection &c, const SaleReceiptsCompanion &receipt) {
    const SaleReceiptsCompanion content = contentOnly(receipt);
    receipts().upsert(c, content);
    // The id is read back by client id because an upsert that updates an existing row inserts
    // nothing, so SQLite's last insert id need not belong to this receipt.
    const db::SqlValue rowid = c.queryValue(QStringLiteral("SELECT rowid FROM \"sale_receipts\" WHERE \"client_uuid\" = ?"),
                                            {content.clientUuid.value_or(QString())});
    // 0 stands for no integer row id found.
    return std::holds_alternative<std::int64_t>(rowid) ? std::get<std::int64_t>(rowid) : 0;
}

std::vector<SaleInvoice> SaleStorage::pendingInvoices(DbConnection &c) {
    const auto &t = invoices();
    return t.select(c, invoiceUnsent(), {t.createdAt.asc()});
}

std::vector<SaleReceipt> SaleStorage::pendingReceipts(DbConnection &c) {
    const auto &t = receipts();
    // The null test is needed for receipts without an invoice: in SQL, NOT (NULL LIKE pattern) is
    // NULL, which a WHERE clause does not accept, so they would be missing from the list.
    const db::Expr posOrStandalone = t.invoiceClientUuid.isNull() || !t.invoiceClientUuid.like(kRestaurantPattern);
    return t.select(c, t.synced.eq(false) && t.status.ne(kCancelled) && posOrStandalone, {t.createdAt.asc()});
}

std::int64_t SaleStorage::unsentCount(DbConnection &c) { return invoices().count(c, invoiceUnsent()); }

void SaleStorage::markInvoiceSynced(DbConnection &c, const QString &clientUuid, std::optional<std::int64_t> systemId,
                                    std::optional<QString> systemNumber) {
    c.transaction([&] {
        SaleInvoicesCompanion sent;
        // emplace sets the outer optional, which means "write this column"; the inner one is the
        // value. An empty number or id is therefore written as NULL, whereas reset() would leave
        // the column as it is.
        sent.systemNumber.emplace(std::move(systemNumber));
        sent.systemId.emplace(systemId);
        sent.synced = true;
        sent.status = kSent;
        // Writes NULL, which removes the message of an earlier failed try.
        sent.lastError.emplace(std::nullopt);
        invoices().update(c, sent, invoices().clientUuid.eq(clientUuid));

        const auto &r = receipts();
        SaleReceiptsCompanion followed;
        followed.synced = true;
        followed.status = kSent;
        // The filter leaves cancelled receipts cancelled, and passes over those already synced.
        r.update(c, followed, r.invoiceClientUuid.eq(clientUuid) && r.synced.eq(false) && r.status.ne(kCancelled));
    });
}

// "synced" is not written, so the invoice is still selected by invoiceUnsent and goes out again.
// Gives the number of rows changed.
std::int64_t SaleStorage::markInvoiceError(DbConnection &c, const QString &clientUuid, const QString &message) {
    SaleInvoicesCompanion failed;
    failed.status = kError;
    failed.lastError.emplace(message);
    return invoices().update(c, failed, invoices().clientUuid.eq(clientUuid));
}

// Addresses a single receipt by its own client id, apart from its invoice; markInvoiceSynced
// instead reaches receipts through the invoice's id.
std::int64_t SaleStorage::markReceiptSynced(DbConnection &c, const QString &clientUuid,
                                            std::optional<QString> systemNumber) {
    SaleReceiptsCompanion sent;
    sent.systemNumber.emplace(std::move(systemNumber));
    sent.synced = true;
    sent.status = kSent;
    return receipts().update(c, sent, receipts().clientUuid.eq(clientUuid));
}

std::int64_t SaleStorage::markReceiptError(DbConnection &c, const QString &clientUuid, const QString &message) {
    SaleReceiptsCompanion failed;
    failed.status = kError;
    failed.lastError.emplace(message);
    return receipts().update(c, failed, receipts().clientUuid.eq(clientUuid));
}

void SaleStorage::applyUploadResults(DbConnection &c, const std::vector<UploadResult> &results) {
    // markInvoiceSynced opens its own transaction inside this one, so its writes become final only
    // when the whole batch commits.
    c.transaction([&] {
        for (const UploadResult &result : results) {
            if (result.posted) {
                markInvoiceSynced(c, result.clientUuid, result.systemId, result.systemNumber);
            } else {
                markInvoiceError(c, result.clientUuid, result.error);
            }
        }
        // Runs for an empty result list too, so the request counts as finished even when it
        // brought no results.
        db::deleteSyncMeta(c, {kUploadInFlight});
    });
}

std::optional<UploadInFlight> SaleStorage::uploadInFlight(DbConnection &c) {
    const std::optional<QString> text = db::syncMetaValue(c, kUploadInFlight);
    if (!text) return std::nullopt;
    // With exceptions turned off, damaged text gives a discarded value instead of throwing, and
    // the type checks below then treat it as no request.
    const Json record = Json::parse(text->toStdString(), nullptr, false);
    const Json &key = jsonField(record, "key");
    const Json &ids = jsonField(record, "ids");
    if (!key.is_string() || !ids.is_array()) return std::nullopt;
    UploadInFlight out;
    out.key = QString::fromStdString(key.get<std::string>());
    for (const Json &id : ids) {
        // Entries that are not text are passed over: {"key":"k1","ids":["a",5]} gives key "k1"
        // with the one document "a".
        if (id.is_string()) out.clientUuids.push_back(QString::fromStdString(id.get<std::string>()));
    }
    // A request without a key or without documents cannot be repeated, so it counts as none.
    if (out.key.isEmpty() || out.clientUuids.empty()) return std::nullopt;
    return out;
}

void SaleStorage::setUploadInFlight(DbConnection &c, const std::optional<UploadInFlight> &request) {
    if (!request) {
        db::deleteSyncMeta(c, {kUploadInFlight});
        return;
    }
    Json ids = Json::array();
    for (const QString &id : request->clientUuids) ids.push_back(id.toStdString());
    // uploadInFlight reads back exactly this shape, {"key": text, "ids": [text, ...]}; the two
    // functions must change together.
    Json record = Json::object();
    record["key"] = request->key.toStdString();
    record["ids"] = std::move(ids);
    db::writeSyncMeta(c, kUploadInFlight, QString::fromStdString(record.dump()));
}

std::int64_t SaleStorage::healReceiptsOfSyncedInvoices(DbConnection &c) {
    // The literals 'sent' and 'cancelled' must stay equal to kSent and kCancelled. Running it
    // again changes nothing more, since the rows it repaired no longer have synced = 0.
    const std::int64_t changed = c.execute(QStringLiteral(
        "UPDATE sale_receipts SET synced = 1, status = 'sent' WHERE synced = 0 AND status != 'cancelled' AND "
        "invoice_client_uuid IN (SELECT client_uuid FROM sale_invoices WHERE synced = 1)"));
    // The update is raw SQL and does not go through the table object, so the change to
    // "sale_receipts" is announced by hand.
    c.markChanged("sale_receipts");
    return changed;
}

void SaleStorage::markCancelled(DbConnection &c, const QString &clientUuid) {
    c.transaction([&] {
        SaleInvoicesCompanion invoice;
        invoice.status = kCancelled;
        invoices().update(c, invoice, invoices().clientUuid.eq(clientUuid));
        SaleReceiptsCompanion receipt;
        receipt.status = kCancelled;
        // There is no test on "synced" here: receipts that were already sent are marked cancelled
        // as well.
        receipts().update(c, receipt, receipts().invoiceClientUuid.eq(clientUuid));
    });
}

std::optional<SaleInvoice> SaleStorage::invoiceByUuid(DbConnection &c, const QString &clientUuid) {
    return invoices().selectOne(c, invoices().clientUuid.eq(clientUuid));
}

std::optional<SaleInvoice> SaleStorage::invoiceBySystemId(DbConnection &c, std::int64_t systemId) {
    // Matches on the id alone, whatever the kind of document; documentBySystemId narrows it by
    // kind.
    auto rows = invoices().select(c, invoices().systemId.eq(systemId), {}, 1);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

std::optional<SaleInvoice> SaleStorage::documentBySystemId(DbConnection &c, const QString &docType,
                                                          std::int64_t systemId) {
    const auto &t = invoices();
    auto rows = t.select(c, t.systemId.eq(systemId) && t.docType.eq(docType), {}, 1);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

// Returns and cancelled sales are left out by the query, but restaurant documents are counted,
// unlike in the pending lists.
double SaleStorage::unsyncedCreditOf(DbConnection &c, std::int64_t customerId) {
    // An unsynced invoice's receipts are unsynced too (they follow it), so the receipt sum reads
    // only the small unsynced part of the receipts through their index.
    auto st = c.statement(QStringLiteral(
        "SELECT i.grand_total, i.payments_json, "
        "(SELECT COALESCE(SUM(r.amount), 0) FROM sale_receipts AS r WHERE r.synced = 0 "
        "AND r.invoice_client_uuid = i.client_uuid AND r.status != 'cancelled') "
        "FROM sale_invoices AS i WHERE i.customer_id = ? AND i.synced = 0 AND i.doc_type = 'sale' "
        "AND i.status != 'cancelled'"));
    st->bindInt64(1, customerId);
    double sum = 0;
    while (st->step()) {
        const double total = st->real(0);
        const std::string payments = st->text(1).toStdString();
        const std::vector<PosPayment> tenders = PosPayment::decode(std::string_view(payments));
        // Tenders win over receipts when there are any. A sale of 100 with tenders 30 and 20 adds
        // 50; a sale of 40 with no tenders and receipts of 40 adds 0.
        const double paid = tenders.empty() ? st->real(2) : PosPayment::total(tenders);
        sum += total - paid;
    }
    // The limit applies to the sum, not to each sale: 50 left unpaid on one and 30 overpaid on
    // another give 20.
    return std::max(sum, 0.0);
}

std::vector<HeldOrder> SaleStorage::heldOrders(DbConnection &c, const QString &docType) {
    const auto &t = HeldOrdersTable::instance();
    return t.select(c, t.docType.eq(docType), {t.createdAt.asc()});
}

std::int64_t SaleStorage::insertHeldOrder(DbConnection &c, const QDateTime &createdAt,
                                          std::optional<std::int64_t> customerId, const QString &docType,
                                          const QString &linesJson) {
    HeldOrdersCompanion row = HeldOrdersCompanion::insert(createdAt);
    row.docType = docType;
    row.linesJson = linesJson;
    // Set even when there is no customer, which stores NULL.
    row.customerId.emplace(customerId);
    return HeldOrdersTable::instance().insert(c, row);
}

std::int64_t SaleStorage::deleteHeldOrder(DbConnection &c, std::int64_t id) {
    const auto &t = HeldOrdersTable::instance();
    return t.deleteWhere(c, t.id.eq(id));
}

}  // namespace kelu

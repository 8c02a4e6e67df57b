// V2PushService: sends the local sales documents the server has not received yet. Invoices and
// returns go to "/pos/sync" in requests of at most 200 documents; standalone cash receipts go
// one by one to "/receipts". The server's answer marks each document sent (with its number and
// id) or in error (with its message); nothing is deleted, and a document in error goes out
// again at the next push. Restaurant documents ("rst:") are never sent from here.
//
// Idempotency: a request carries "batch-<first client id>-<count>". Before it goes out, its key
// and its documents are recorded in the database; its results are applied and the record
// dropped in one transaction. A request that got no answer (lost, cut off, a crash of the
// program before the results were written) goes out again first, with the same documents
// under the same key, even after a restart, so the server answers it from its record. Once an
// answer for a key was had, a later request of the same documents carries a new key (the
// server deduplicates by client id), so an answer once given is never replayed to it. A chunk
// holding a document in error was answered before, perhaps by an earlier run of the program,
// so it too goes out under a new key.
//
// Single flight: a push asked for while one runs answers not ok at once.
#pragma once

#include "base/json/json_utils.h"
#include "data/db/tables/sale_invoices.h"
#include "data/services/push_result.h"
#include "domain/pos/pos_settings.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kelu {

class SaleRepository;
class V2Api;

class V2PushService {
public:
    // The text of a sync-metadata entry, none when absent (the catalog download's getMeta).
    using MetaReader = std::function<QCoro::Task<std::optional<QString>>(QString key)>;

    static constexpr int kChunkSize = 200;
    static inline const QString kSyncPath = QStringLiteral("/pos/sync");
    static inline const QString kReceiptsPath = QStringLiteral("/receipts");
    // The error text of a refused document whose result carries no message.
    static inline const QString kRejected = QStringLiteral("رُفضت المزامنة");

    V2PushService(std::shared_ptr<V2Api> api, std::shared_ptr<SaleRepository> sales, MetaReader readMeta);

    // Uploads the pending documents. Asked for while a run is under way it answers skipped, and
    // that run goes once more when it ends well, so a sale saved meanwhile is not left waiting.
    QCoro::Task<PushResult> pushPending();
    bool busy() const { return _busy; }

    static Json documentBody(const SaleInvoice &invoice, const PosSettings &settings);
    // "batch-" + the first document's client id + "-" + the number of documents.
    static QString batchKey(const QString &firstClientUuid, std::size_t count);
    // The error text of a refused document's result.
    static QString rejectionText(const Json &result);

private:
    // One run over the pending documents.
    QCoro::Task<PushResult> _pushOnce();
    QCoro::Task<PosSettings> _settings();
    // The key of a new request: the batch key, or a new one once an answer for it was had (in
    // this run, or in any run when one of the documents is in error).
    QString _freshKey(const std::vector<const SaleInvoice *> &documents) const;

    std::shared_ptr<V2Api> _api;
    std::shared_ptr<SaleRepository> _sales;
    MetaReader _readMeta;
    bool _busy = false;
    bool _again = false;  // asked for during a run: one more run follows it
    QSet<QString> _answeredKeys;
};

}  // namespace kelu

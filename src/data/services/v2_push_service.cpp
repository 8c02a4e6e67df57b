/*
 * Uploads the pending sales documents in batches, then the receipts that belong to no invoice, one
 * request each. pushPending admits one run at a time and repeats _pushOnce when it was asked again
 * meanwhile. Before a new batch goes out, its key and document ids are stored through the sale
 * repository, so a later run can repeat an unanswered request under the same key. Keys that got an
 * answer are remembered in _answeredKeys, and _freshKey avoids them.
 */
#include "data/services/v2_push_service.h"

#include "data/network/api_exception.h"
#include "data/repositories/sale_repository.h"
#include "data/services/sale_upload_body.h"
#include "data/v2/v2_api.h"

#include <QDebug>

#include <algorithm>

namespace kelu {

namespace {

// Clears the busy flag however the push ends.
struct BusyGuard {
    bool &busy;
    ~BusyGuard() { busy = false; }
};

const QString kErrorStatus = QStringLiteral("error");

// Turns empty text into none, so callers can fall back with value_or or leave the part out.
std::optional<QString> nonEmptyText(const Json &value) {
    const std::string text = asString(value);
    if (text.empty()) return std::nullopt;
    return QString::fromStdString(text);
}

} // namespace

V2PushService::V2PushService(std::shared_ptr<V2Api> api, std::shared_ptr<SaleRepository> sales, MetaReader readMeta)
    : _api(std::move(api)), _sales(std::move(sales)), _readMeta(std::move(readMeta)) {}

Json V2PushService::documentBody(const SaleInvoice &invoice, const PosSettings &settings) {
    return SaleUploadBody::document(invoice, settings);
}

// Depends only on the first document and the count: first id "a1" with 200 documents gives
// "batch-a1-200". Two batches that agree in both get the same key even if their other documents
// differ, which is why _freshKey may add a suffix.
QString V2PushService::batchKey(const QString &firstClientUuid, std::size_t count) {
    return QStringLiteral("batch-") + firstClientUuid + QLatin1Char('-') + QString::number(count);
}

// The message "Bad date" with the code "E1" gives "Bad date (E1)"; without a message kRejected
// takes its place, so the text is not left empty.
QString V2PushService::rejectionText(const Json &result) {
    QString text = nonEmptyText(jsonField(result, "message")).value_or(kRejected);
    if (const auto code = nonEmptyText(jsonField(result, "code"))) text += QStringLiteral(" (") + *code + QLatin1Char(')');
    return text;
}

// Needs at least one document, because it reads the front one.
QString V2PushService::_freshKey(const std::vector<const SaleInvoice *> &documents) const {
    const QString batch = batchKey(documents.front()->clientUuid, documents.size());
    // A document in error holds an answer the server gave, maybe under this very batch key in
    // an earlier run: its record must not be replayed to the documents.
    const bool answeredBefore = std::any_of(documents.begin(), documents.end(), [](const SaleInvoice *invoice) {
        return invoice->status == kErrorStatus;
    });
    if (!answeredBefore && !_answeredKeys.contains(batch)) return batch;
    return batch + QLatin1Char('-') + V2Api::newKey();
}

QCoro::Task<PosSettings> V2PushService::_settings() {
    std::optional<QString> text;
    try {
        // The reader may be empty, and any exception from it ends in the default settings, so a
        // failed read does not stop the upload.
        if (_readMeta) text = co_await _readMeta(QStringLiteral("v2_pos_settings"));
    } catch (...) {
        text.reset();  // the defaults
    }
    PosSettings settings = text ? PosSettings::decode(text->toStdString()) : PosSettings::decode(std::nullopt);
    co_return settings;
}

namespace {

// The results of a "/pos/sync" answer as rows to write.
std::vector<UploadResult> uploadResults(const Json &data) {
    std::vector<UploadResult> out;
    const Json &results = jsonField(data, "results");
    // Without a results list there are no rows to apply, though the request itself counts as
    // answered.
    if (!results.is_array()) return out;
    for (const Json &result : results) {
        const Json &uuidValue = jsonField(result, "client_uuid");
        // A result without a client id cannot be matched to a local document.
        if (!uuidValue.is_string() || uuidValue.get_ref<const std::string &>().empty()) continue;
        UploadResult row;
        row.clientUuid = QString::fromStdString(uuidValue.get<std::string>());
        const Json &status = jsonField(result, "status");
        // Only the exact text "posted" is a success; a missing or unknown status is handled as a
        // rejection.
        row.posted = status.is_string() && status.get_ref<const std::string &>() == "posted";
        if (row.posted) {
            const Json &id = jsonField(result, "id");
            row.systemId = id.is_number_integer() ? std::optional<std::int64_t>(id.get<std::int64_t>()) : asIntOrNull(id);
            row.systemNumber = nonEmptyText(jsonField(result, "number"));
        } else {
            row.error = V2PushService::rejectionText(result);
            qInfo().noquote() << QStringLiteral("[v2-push] ✗ رُفضت ") + row.clientUuid + QStringLiteral(": ") +
                                     QString::fromStdString(asString(jsonField(result, "code"))) +
                                     QStringLiteral(" — ") +
                                     QString::fromStdString(asString(jsonField(result, "message")));
        }
        out.push_back(std::move(row));
    }
    return out;
}

// One request of the push: its documents, in pending order, and its key (empty: a new one).
struct Chunk {
    // Points into the pending list of _pushOnce, which must stay alive and unchanged while the
    // chunks are in use.
    std::vector<const SaleInvoice *> documents;
    QString key;
};

} // namespace

QCoro::Task<PushResult> V2PushService::pushPending() {
    if (_busy || !_api->baseUrl()) {
        // A document saved while a run is under way goes up when that run ends.
        if (_busy) _again = true;
        PushResult skipped = PushResult::failure(PushCode::skipped);
        co_return skipped;
    }
    // Set before the first await, so a second call arriving while this one is suspended finds it
    // and is skipped.
    _busy = true;
    BusyGuard guard{_busy};
    PushResult result = co_await _pushOnce();
    while (_again && result.ok()) {
        // Cleared before the run, so that a call made during it sets the flag again and earns one
        // more pass.
        _again = false;
        result = co_await _pushOnce();
    }
    // After a failed run a waiting request is dropped instead of retrying at once.
    _again = false;
    co_return result;
}

QCoro::Task<PushResult> V2PushService::_pushOnce() {
    co_await _sales->healReceiptsOfSyncedInvoices();
    const std::vector<SaleInvoice> pending = co_await _sales->pendingInvoices();
    const std::optional<UploadInFlight> inFlight = co_await _sales->uploadInFlight();

    // First the documents of a request that had no answer, under its key when all of them are
    // still pending; then the others, 200 to a request.
    std::vector<Chunk> chunks;
    std::vector<const SaleInvoice *> others;
    {
        QSet<QString> unanswered;
        if (inFlight) {
            for (const QString &id : inFlight->clientUuids) unanswered.insert(id);
        }
        Chunk again;
        for (const SaleInvoice &invoice : pending) {
            (unanswered.contains(invoice.clientUuid) ? again.documents : others).push_back(&invoice);
        }
        if (!again.documents.empty()) {
            // The old key is valid only for the same set of documents. If 3 ids were recorded and
            // 2 are still pending, the key stays empty and the pair goes out under a fresh one.
            // This chunk is not split by kChunkSize.
            if (qsizetype(again.documents.size()) == unanswered.size()) again.key = inFlight->key;
            chunks.push_back(std::move(again));
        }
        // With 450 documents and 200 to a request this makes chunks of 200, 200 and 50, in pending
        // order.
        for (std::size_t start = 0; start < others.size(); start += kChunkSize) {
            const std::size_t end = std::min(others.size(), start + std::size_t(kChunkSize));
            Chunk next;
            next.documents.assign(others.begin() + std::ptrdiff_t(start), others.begin() + std::ptrdiff_t(end));
            chunks.push_back(std::move(next));
        }
    }
    // None of the recorded documents is pending any more, nor is any other, so the record has
    // nothing left to repeat.
    if (inFlight && chunks.empty()) co_await _sales->setUploadInFlight(std::nullopt);

    for (const Chunk &chunk : chunks) {
        const PosSettings settings = co_await _settings();
        Json invoices = Json::array();
        Json returns = Json::array();
        for (const SaleInvoice *invoice : chunk.documents) {
            Json document = documentBody(*invoice, settings);
            (invoice->docType == QLatin1String("return") ? returns : invoices).push_back(std::move(document));
        }
        Json body = Json::object();
        // A kind with no documents is left out of the body instead of being sent as an empty list.
        if (!invoices.empty()) body["invoices"] = std::move(invoices);
        if (!returns.empty()) body["returns"] = std::move(returns);

        const QString key = chunk.key.isEmpty() ? _freshKey(chunk.documents) : chunk.key;
        // Stored before the post, so that a run cut off while waiting leaves the key and ids
        // behind. A reused key needs no write, as it was read from that record.
        if (chunk.key.isEmpty()) {
            std::optional<UploadInFlight> request(std::in_place);
            request->key = key;
            for (const SaleInvoice *invoice : chunk.documents) request->clientUuids.push_back(invoice->clientUuid);
            co_await _sales->setUploadInFlight(std::move(request));
        }
        V2PostOptions options;
        options.device = true;
        options.idempotencyKey = key;
        // Kept outside the handler because C++ does not allow co_await inside a catch block, and
        // the handling below awaits the repository.
        std::optional<ApiException> failure;
        Json data;
        try {
            data = co_await _api->post(kSyncPath, std::move(body), options);
        } catch (const ApiException &error) {
            failure = error;
        }
        if (failure) {
            // An answer, even a refusal, may be on the server's record under this key: the
            // documents go out again under a new one. Without an answer the record stays.
            if (failure->statusCode()) {
                _answeredKeys.insert(key);
                co_await _sales->setUploadInFlight(std::nullopt);
            }
            // Either code ends the run here: later chunks and the receipts wait for another push.
            const PushCode code = failure->statusCode() == 401 ? PushCode::unauthorized : PushCode::failed;
            PushResult failed = PushResult::answered(code, failure->message().toStdString());
            co_return failed;
        }
        // Also after success: a document the results do not mention may come up again in a batch
        // of the same first id and size, which then needs another key.
        _answeredKeys.insert(key);
        std::vector<UploadResult> results = uploadResults(data);
        co_await _sales->applyUploadResults(std::move(results));
    }

    const std::vector<SaleReceipt> receipts = co_await _sales->pendingReceipts();
    for (const SaleReceipt &receipt : receipts) {
        if (receipt.invoiceClientUuid) continue;  // travels with its invoice
        Json line = Json::object();
        line["method"] = receipt.paymentMethod.toStdString();
        line["amount"] = receipt.amount;
        Json body = Json::object();
        body["purpose"] = "advance";
        body["post"] = true;
        body["reference"] = receipt.manualNumber.toStdString();
        body["client_uuid"] = receipt.clientUuid.toStdString();
        body["lines"] = Json::array({std::move(line)});
        V2PostOptions options;
        // The receipt's own id is the key, so a repeat in a later run carries the same one without
        // any stored record.
        options.idempotencyKey = receipt.clientUuid;
        std::optional<ApiException> failure;
        Json data;
        try {
            data = co_await _api->post(kReceiptsPath, std::move(body), options);
        } catch (const ApiException &error) {
            failure = error;
        }
        if (!failure) {
            co_await _sales->markReceiptSynced(receipt.clientUuid, nonEmptyText(jsonField(data, "number")));
            continue;
        }
        // A refused sign-in would meet the other receipts as well, so the run stops and this
        // receipt is left unmarked.
        if (failure->statusCode() == 401) {
            PushResult refused = PushResult::answered(PushCode::unauthorized, failure->message().toStdString());
            co_return refused;
        }
        // A 422 concerns this receipt alone: it is marked with the server's message and the loop
        // goes on. Other failures, including no answer, end the run without marking it.
        if (failure->statusCode() == 422) {
            co_await _sales->markReceiptError(receipt.clientUuid, failure->message());
            continue;
        }
        PushResult failed = PushResult::answered(PushCode::failed, failure->message().toStdString());
        co_return failed;
    }

    PushResult done = PushResult::success();
    co_return done;
}

}  // namespace kelu

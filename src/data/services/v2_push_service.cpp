#include "data/services/v2_push_service.h"

#include "data/network/api_exception.h"
#include "data/repositories/sale_repository.h"
#include "data/services/sale_upload_body.h"
#include "data/v2/v2_api.h"

#include <QDebug>

#include <algorithm>

namespace {

// Clears the busy flag however the push ends.
struct BusyGuard {
    bool &busy;
    ~BusyGuard() { busy = false; }
};

const QString kErrorStatus = QStringLiteral("error");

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

QString V2PushService::batchKey(const QString &firstClientUuid, std::size_t count) {
    return QStringLiteral("batch-") + firstClientUuid + QLatin1Char('-') + QString::number(count);
}

QString V2PushService::rejectionText(const Json &result) {
    QString text = nonEmptyText(jsonField(result, "message")).value_or(kRejected);
    if (const auto code = nonEmptyText(jsonField(result, "code"))) text += QStringLiteral(" (") + *code + QLatin1Char(')');
    return text;
}

QString V2PushService::_keyFor(const QString &batch, bool answeredBefore) {
    auto found = _keyInUse.find(batch);
    const bool inUse = found != _keyInUse.end();
    QString key = inUse ? found->second : batch;
    // A document in error holds an answer the server gave, maybe under this very batch key in
    // an earlier run: its record must not be replayed to the documents.
    if (_answeredKeys.contains(key) || (!inUse && answeredBefore)) {
        key = batch + QLatin1Char('-') + V2Api::newKey();
        _keyInUse[batch] = key;
    }
    return key;
}

QCoro::Task<PosSettings> V2PushService::_settings() {
    std::optional<QString> text;
    try {
        if (_readMeta) text = co_await _readMeta(QStringLiteral("v2_pos_settings"));
    } catch (...) {
        text.reset();  // the defaults
    }
    PosSettings settings = text ? PosSettings::decode(text->toStdString()) : PosSettings::decode(std::nullopt);
    co_return settings;
}

QCoro::Task<void> V2PushService::_applyResults(const Json &data) {
    const Json &results = jsonField(data, "results");
    if (!results.is_array()) co_return;
    for (const Json &result : results) {
        const Json &uuidValue = jsonField(result, "client_uuid");
        if (!uuidValue.is_string() || uuidValue.get_ref<const std::string &>().empty()) continue;
        const QString uuid = QString::fromStdString(uuidValue.get<std::string>());
        const Json &status = jsonField(result, "status");
        if (status.is_string() && status.get_ref<const std::string &>() == "posted") {
            const Json &id = jsonField(result, "id");
            const std::optional<std::int64_t> systemId =
                id.is_number_integer() ? std::optional<std::int64_t>(id.get<std::int64_t>()) : asIntOrNull(id);
            co_await _sales->markInvoiceSynced(uuid, systemId, nonEmptyText(jsonField(result, "number")));
        } else {
            const QString message = rejectionText(result);
            qInfo().noquote() << QStringLiteral("[v2-push] ✗ رُفضت ") + uuid + QStringLiteral(": ") +
                                     QString::fromStdString(asString(jsonField(result, "code"))) +
                                     QStringLiteral(" — ") +
                                     QString::fromStdString(asString(jsonField(result, "message")));
            co_await _sales->markInvoiceError(uuid, message);
        }
    }
}

QCoro::Task<PushResult> V2PushService::pushPending() {
    if (_busy || !_api->baseUrl()) {
        PushResult skipped;
        co_return skipped;
    }
    _busy = true;
    BusyGuard guard{_busy};

    co_await _sales->healReceiptsOfSyncedInvoices();
    const std::vector<SaleInvoice> pending = co_await _sales->pendingInvoices();

    for (std::size_t start = 0; start < pending.size(); start += kChunkSize) {
        const std::size_t end = std::min(pending.size(), start + std::size_t(kChunkSize));
        const PosSettings settings = co_await _settings();
        Json invoices = Json::array();
        Json returns = Json::array();
        for (std::size_t i = start; i < end; ++i) {
            Json document = documentBody(pending[i], settings);
            (pending[i].docType == QLatin1String("return") ? returns : invoices).push_back(std::move(document));
        }
        Json body = Json::object();
        if (!invoices.empty()) body["invoices"] = std::move(invoices);
        if (!returns.empty()) body["returns"] = std::move(returns);

        const bool answeredBefore = std::any_of(pending.begin() + std::ptrdiff_t(start),
                                                pending.begin() + std::ptrdiff_t(end),
                                                [](const SaleInvoice &invoice) { return invoice.status == kErrorStatus; });
        const QString key = _keyFor(batchKey(pending[start].clientUuid, end - start), answeredBefore);
        V2PostOptions options;
        options.device = true;
        options.idempotencyKey = key;
        std::optional<ApiException> failure;
        Json data;
        try {
            data = co_await _api->post(kSyncPath, std::move(body), options);
        } catch (const ApiException &error) {
            failure = error;
        }
        if (failure) {
            // An answer, even a refusal, may be on the server's record under this key.
            if (failure->statusCode()) _answeredKeys.insert(key);
            PushResult failed{false, failure->statusCode() == 401, failure->message()};
            co_return failed;
        }
        _answeredKeys.insert(key);
        co_await _applyResults(data);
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
        if (failure->statusCode() == 401) {
            PushResult refused{false, true, failure->message()};
            co_return refused;
        }
        if (failure->statusCode() == 422) {
            co_await _sales->markReceiptError(receipt.clientUuid, failure->message());
            continue;
        }
        PushResult failed{false, false, failure->message()};
        co_return failed;
    }

    PushResult done{true, false, std::nullopt};
    co_return done;
}

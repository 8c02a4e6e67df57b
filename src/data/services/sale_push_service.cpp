#include "data/services/sale_push_service.h"

#include "core/l10n/connection_texts.h"
#include "core/l10n/sync_texts.h"
#include "data/network/api_exception.h"
#include "data/api/sales/sales_api.h"
#include "data/repositories/sale_repository.h"
#include "data/services/sequence_service.h"
#include "data/services/sync_message.h"
#include "data/services/v2_push_service.h"
#include "data/v2/v2_api.h"

#include <QDateTime>

namespace kelu {

SalePushService::SalePushService(std::shared_ptr<SaleRepository> sales, std::shared_ptr<SequenceService> sequences,
                                 std::shared_ptr<V2PushService> push, std::shared_ptr<V2Api> api)
    : _sales(std::move(sales)), _sequences(std::move(sequences)), _push(std::move(push)), _api(std::move(api)) {}

QCoro::Task<PushResult> SalePushService::pushPending() {
    PushResult result = co_await _push->pushPending();
    co_return result;
}

QCoro::Task<void> SalePushService::createStandaloneReceipt(double amount) {
    const QString number = co_await _sequences->nextManualNumber(QStringLiteral("receipts"));
    SaleReceiptsCompanion receipt;
    receipt.clientUuid = V2Api::newKey();
    receipt.manualNumber = number;
    receipt.amount = amount;
    receipt.paymentMethod = QStringLiteral("cash");
    receipt.createdAt = QDateTime::currentDateTime();
    receipt.invoiceClientUuid = db::Value<std::optional<QString>>(std::in_place, std::nullopt);
    receipt.isOffline = true;
    co_await _sales->saveReceipt(std::move(receipt));
    // Not awaited: a receipt saved during a running push goes out with the next one.
    auto push = _push->pushPending();
    (void)push;
}

QCoro::Task<std::optional<QString>> SalePushService::cancelInvoice(SaleInvoice invoice) {
    if (invoice.status == QLatin1String("cancelled")) co_return std::nullopt;
    if (!invoice.synced || !invoice.systemId) {
        // The server is to hold every document the till made, a cancelled one as cancelled: the
        // document goes up first and is then cancelled there like any other.
        const PushResult pushed = co_await _push->pushPending();
        if (pushed.code == PushCode::skipped) co_return SyncTexts::syncAlreadyRunning();
        const QString uuid = invoice.clientUuid;
        std::optional<SaleInvoice> now = co_await _sales->invoiceByUuid(uuid);
        if (!now) co_return ConnectionTexts::genericError();
        invoice = std::move(*now);
        if (invoice.status == QLatin1String("cancelled")) co_return std::nullopt;
        if (!invoice.synced || !invoice.systemId) {
            // Refused by the server: it will never hold it, so the cancel is this till's alone.
            if (invoice.status == QLatin1String("error")) {
                co_await _sales->markCancelled(invoice.clientUuid);
                co_return std::nullopt;
            }
            if (!pushed.ok()) co_return pushMessage(pushed);
            co_return ConnectionTexts::networkErrorSetup();
        }
    }
    SalesApi sales(_api);
    // A return is cancelled as a return: its server id numbers a return, not an invoice.
    const QString kind = invoice.docType == QLatin1String("return") ? SalesApi::kReturns : SalesApi::kInvoices;
    const std::int64_t id = *invoice.systemId;
    std::optional<ApiException> refusal;
    try {
        co_await sales.cancel(kind, id, kCancelReason);
    } catch (const ApiException &error) {
        refusal = error;
    }
    if (!refusal) {
        co_await _sales->markCancelled(invoice.clientUuid);
        co_return std::nullopt;
    }
    if (refusal->code() != kInvalidStatus) {
        std::optional<QString> message = refusal->message();
        co_return message;
    }

    // The server's status does not allow the cancel: cancelled already, or posted further on.
    bool cancelledThere = false;
    std::optional<ApiException> readFailure;
    try {
        const rest::SalesDoc copy = co_await sales.show(kind, id);
        cancelledThere = copy.isCancelled();
    } catch (const ApiException &error) {
        readFailure = error;
    }
    if (cancelledThere) {
        co_await _sales->markCancelled(invoice.clientUuid);
        co_return std::nullopt;
    }
    std::optional<QString> message = readFailure ? readFailure->message() : refusal->message();
    co_return message;
}

}  // namespace kelu

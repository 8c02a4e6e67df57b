#include "data/services/sale_push_service.h"

#include "data/network/api_exception.h"
#include "data/api/sales/sales_api.h"
#include "data/repositories/sale_repository.h"
#include "data/services/sequence_service.h"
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
    if (!invoice.synced || !invoice.systemId) {
        co_await _sales->markCancelled(invoice.clientUuid);
        co_return std::nullopt;
    }
    SalesApi sales(_api);
    const std::int64_t id = *invoice.systemId;
    std::optional<ApiException> refusal;
    try {
        co_await sales.cancel(SalesApi::kInvoices, id, kCancelReason);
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
        const rest::SalesDoc copy = co_await sales.show(SalesApi::kInvoices, id);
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

// SalePushService: what the POS screens ask of the upload of local sales: a push, a new
// standalone cash receipt (saved, then pushed without waiting), and the cancelling of an
// invoice, locally and, when the server already has it, on the server.
#pragma once

#include "data/db/tables/sale_invoices.h"
#include "data/services/push_result.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace kelu {

class SaleRepository;
class SequenceService;
class V2Api;
class V2PushService;

class SalePushService {
public:
    static inline const QString kCancelReason = QStringLiteral("إلغاء من نقطة البيع");
    static inline const QString kInvalidStatus = QStringLiteral("ERR_INVALID_STATUS");

    SalePushService(std::shared_ptr<SaleRepository> sales, std::shared_ptr<SequenceService> sequences,
                    std::shared_ptr<V2PushService> push, std::shared_ptr<V2Api> api);

    QCoro::Task<PushResult> pushPending();
    // A cash receipt of the amount, numbered from the "receipts" sequence, saved pending; then a
    // push starts (not awaited).
    QCoro::Task<void> createStandaloneReceipt(double amount);
    // None when the document is cancelled, else the message to show. It is cancelled on the
    // server first, on its own path (a return as a return); one the server does not have yet is
    // uploaded first, so the server holds it as cancelled. One the server refused is cancelled
    // here only; one that cannot be uploaded now is left as it was, with the push's message.
    // When the server refuses the cancel because of the document's status, its copy is read
    // back and the document is marked cancelled only when that copy is cancelled.
    QCoro::Task<std::optional<QString>> cancelInvoice(SaleInvoice invoice);

private:
    std::shared_ptr<SaleRepository> _sales;
    std::shared_ptr<SequenceService> _sequences;
    std::shared_ptr<V2PushService> _push;
    std::shared_ptr<V2Api> _api;
};

}  // namespace kelu

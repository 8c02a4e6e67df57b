// PurchasingApi: the back office's purchase invoices and returns, their posting and
// cancelling, over V2Api; what every trade's documents take alike is TradeDocApi's.
#pragma once

#include "core/utils/paginated.h"
#include "data/api/trade_doc_api.h"
#include "data/models/purchasing/purchase_doc.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace kelu {

class V2Api;

// The filters of a purchase document list; each one left out of the query when absent or
// empty.
struct PurchaseListQuery {
    std::optional<QString> status;
    std::optional<std::int64_t> partyId;
    std::optional<QDate> from;
    std::optional<QDate> to;
    std::optional<QString> q;
    std::optional<int> page;
};

class PurchasingApi : public TradeDocApi<rest::PurchaseDoc> {
public:
    // The document kinds (path words).
    static inline const QString kInvoices = QStringLiteral("purchase-invoices");
    static inline const QString kReturns = QStringLiteral("purchase-returns");
    static constexpr int kPerPage = 50;

    explicit PurchasingApi(std::shared_ptr<V2Api> api);

    // GET /{kind}, newest document first, 50 a page.
    QCoro::Task<Paginated<rest::PurchaseDoc>> list(QString kind, PurchaseListQuery query = {});
    // idempotencyKey: the action's, sent again on its retries (empty: a new key for this call).
    QCoro::Task<rest::PurchaseDoc> post(QString kind, std::int64_t id, QString idempotencyKey = {});
};

}  // namespace kelu

// PurchasingApi: the back office's purchase invoices and returns, their posting and
// cancelling, over V2Api.
//
// Every call fails with the ApiException of V2Api, passed on unchanged. POST and PUT carry the
// new idempotency key V2Api makes for each call, except a document's create and update, which
// take the form's key of its submission.
#pragma once

#include "base/json/json_utils.h"
#include "core/utils/paginated.h"
#include "data/models/purchasing/purchase_doc.h"
#include "data/models/sales/doc_line_input.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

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

class PurchasingApi {
public:
    // The document kinds (path words).
    static inline const QString kInvoices = QStringLiteral("purchase-invoices");
    static inline const QString kReturns = QStringLiteral("purchase-returns");
    static constexpr int kPerPage = 50;

    explicit PurchasingApi(std::shared_ptr<V2Api> api);

    // GET /{kind}, newest document first, 50 a page.
    QCoro::Task<Paginated<rest::PurchaseDoc>> list(QString kind, PurchaseListQuery query = {});
    QCoro::Task<rest::PurchaseDoc> show(QString kind, std::int64_t id);
    // header: the form's entries, sent unchanged, with "lines" added last (decimal texts).
    // idempotencyKey: the form's key of one submission, sent again on its retries (empty: a new
    // key for this call).
    QCoro::Task<rest::PurchaseDoc> create(QString kind, Json header,
                                          std::vector<rest::DocLineInput> lines, QString idempotencyKey = {});
    QCoro::Task<rest::PurchaseDoc> update(QString kind, std::int64_t id, Json header,
                                          std::vector<rest::DocLineInput> lines, QString idempotencyKey = {});
    // idempotencyKey: the action's, sent again on its retries (empty: a new key for this call);
    // the same for the cancel.
    QCoro::Task<rest::PurchaseDoc> post(QString kind, std::int64_t id, QString idempotencyKey = {});
    // The document's new status (empty when the reply names none).
    QCoro::Task<QString> cancel(QString kind, std::int64_t id, QString reason, QString idempotencyKey = {});

private:
    std::shared_ptr<V2Api> _api;
};

}  // namespace kelu

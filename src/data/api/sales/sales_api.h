// SalesApi: the back office's sales invoices and returns, their posting and cancelling, the
// return reasons and the server's POS sessions (cash shifts), over V2Api.
//
// Every call fails with the ApiException of V2Api, passed on unchanged. POST and PUT carry the
// new idempotency key V2Api makes for each call, so repeating an action is a new request, except
// a document's create and update, which take the form's key of its submission.
#pragma once

#include "base/json/json_utils.h"
#include "core/utils/paginated.h"
#include "data/models/sales/doc_line_input.h"
#include "data/models/sales/pos_session_row.h"
#include "data/models/sales/return_reason.h"
#include "data/models/sales/sales_doc.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kelu {

class V2Api;

// The filters of a sales document list; each one left out of the query when absent or empty.
struct SalesListQuery {
    std::optional<QString> status;
    std::optional<std::int64_t> partyId;
    std::optional<std::int64_t> salesmanId;
    std::optional<std::int64_t> posSessionId;
    std::optional<QDate> from;
    std::optional<QDate> to;
    // Only the empty text is dropped; blanks are sent as they are.
    std::optional<QString> q;
    std::optional<int> page;
    std::optional<int> perPage;
};

class SalesApi {
public:
    // The document kinds (path words).
    static inline const QString kInvoices = QStringLiteral("sales-invoices");
    static inline const QString kReturns = QStringLiteral("sales-returns");
    // The page size of the POS session list.
    static constexpr int kSessionsPerPage = 25;

    explicit SalesApi(std::shared_ptr<V2Api> api);

    // GET /{kind}, newest document first.
    QCoro::Task<Paginated<rest::SalesDoc>> list(QString kind, SalesListQuery query = {});
    // Page 1 of the sales invoices of a customer or of a POS session.
    QCoro::Task<Paginated<rest::SalesDoc>> invoices(int perPage,
                                                    std::optional<std::int64_t> partyId = {},
                                                    std::optional<std::int64_t> posSessionId = {});
    QCoro::Task<rest::SalesDoc> show(QString kind, std::int64_t id);
    // header: the form's entries, sent unchanged, with "lines" added last. idempotencyKey: the
    // form's key of one submission, sent again on its retries (empty: a new key for this call).
    QCoro::Task<rest::SalesDoc> create(QString kind, Json header,
                                       std::vector<rest::DocLineInput> lines, QString idempotencyKey = {});
    QCoro::Task<rest::SalesDoc> update(QString kind, std::int64_t id, Json header,
                                       std::vector<rest::DocLineInput> lines, QString idempotencyKey = {});
    // creditOverride: post past the customer's credit limit (the user holds that right).
    // idempotencyKey: the action's, sent again on its retries (empty: a new key for this call);
    // the same for the cancel.
    QCoro::Task<rest::SalesDoc> post(QString kind, std::int64_t id, bool creditOverride = false, QString idempotencyKey = {});
    // The document's new status (empty when the reply names none).
    QCoro::Task<QString> cancel(QString kind, std::int64_t id, QString reason, QString idempotencyKey = {});
    QCoro::Task<std::vector<rest::ReturnReason>> returnReasons();

    QCoro::Task<Paginated<rest::PosSessionRow>> sessions(int page,
                                                         std::optional<QString> status = {});
    QCoro::Task<rest::PosSessionRow> session(std::int64_t id);
    // idempotencyKey: the submission's (empty: a new one for this call).
    QCoro::Task<rest::PosSessionRow> openSession(std::optional<std::int64_t> cashAccountId,
                                                 double openingFloat,
                                                 std::optional<std::int64_t> warehouseId,
                                                 QString idempotencyKey = {});
    // idempotencyKey: the close's, sent again on its retries (empty: a new one for this call).
    QCoro::Task<rest::PosSessionRow> closeSession(std::int64_t id, double countedCash, QString idempotencyKey = {});

private:
    std::shared_ptr<V2Api> _api;
};

}  // namespace kelu

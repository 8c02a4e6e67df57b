// SalesApi: the back office's sales invoices and returns, their posting and cancelling, the
// return reasons and the server's POS sessions (cash shifts), over V2Api; what every trade's
// documents take alike is TradeDocApi's. Every call fails with the ApiException of V2Api, passed
// on unchanged; POST and PUT carry the new idempotency key V2Api makes for each call, except
// where the caller gives its own.
#pragma once

#include "core/utils/paginated.h"
#include "data/api/trade_doc_api.h"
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

class SalesApi : public TradeDocApi<rest::SalesDoc> {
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
    // creditOverride: post past the customer's credit limit (the user holds that right).
    // idempotencyKey: the action's, sent again on its retries (empty: a new key for this call).
    QCoro::Task<rest::SalesDoc> post(QString kind, std::int64_t id, bool creditOverride = false, QString idempotencyKey = {});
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
};

}  // namespace kelu

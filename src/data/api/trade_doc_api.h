// TradeDocApi: the requests a trade's document endpoints take alike (sales and purchase invoices
// and returns), over V2Api: one document, the draft made or updated from the form's header and
// its lines, and the cancel with its reason. A trade's endpoint class derives from it, naming its
// line writer, and adds its own list and post.
//
// Every call fails with the ApiException of V2Api, passed on unchanged. POST and PUT carry the
// new idempotency key V2Api makes for each call, except where the caller gives its own: a
// document's create and update take the form's key of its submission, the post and the cancel
// the action's.
#pragma once

#include "base/json/json_utils.h"
#include "core/utils/paginated.h"
#include "data/api/trade_doc_collection.h"
#include "data/models/sales/doc_line_input.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kelu {

class V2Api;

template <typename Doc>
class TradeDocApi {
public:
    using LineWriter = typename endpoint::TradeDocCollection<Doc>::LineWriter;

    QCoro::Task<Doc> show(QString kind, std::int64_t id) {
        const endpoint::TradeDocCollection<Doc> documents = documentsOf(std::move(kind));
        co_return co_await documents.get(*_api, id);
    }
    // header: the form's entries, sent unchanged, with "lines" added last. idempotencyKey: the
    // form's key of one submission, sent again on its retries (empty: a new key for this call).
    QCoro::Task<Doc> create(QString kind, Json header, std::vector<rest::DocLineInput> lines, QString idempotencyKey = {}) {
        const endpoint::TradeDocCollection<Doc> documents = documentsOf(std::move(kind));
        co_return co_await documents.saveDraft(*_api, std::move(header), std::move(lines), std::nullopt, std::move(idempotencyKey));
    }
    QCoro::Task<Doc> update(QString kind, std::int64_t id, Json header, std::vector<rest::DocLineInput> lines,
                            QString idempotencyKey = {}) {
        const endpoint::TradeDocCollection<Doc> documents = documentsOf(std::move(kind));
        co_return co_await documents.saveDraft(*_api, std::move(header), std::move(lines), id, std::move(idempotencyKey));
    }
    // The document's new status (empty when the reply names none). idempotencyKey: the
    // action's, sent again on its retries (empty: a new key for this call).
    QCoro::Task<QString> cancel(QString kind, std::int64_t id, QString reason, QString idempotencyKey = {}) {
        const endpoint::TradeDocCollection<Doc> documents = documentsOf(std::move(kind));
        co_return co_await documents.cancel(*_api, id, std::move(reason), std::move(idempotencyKey));
    }

protected:
    // line: how the trade writes one line of a draft.
    TradeDocApi(std::shared_ptr<V2Api> api, LineWriter line) : _api(std::move(api)), _line(line) {}

    // The collection of the kind (the path word).
    endpoint::TradeDocCollection<Doc> documentsOf(QString kind) const { return {std::move(kind), _line}; }
    // POST /{kind}/{id}/post with the body given (none: without one), under the action's key.
    QCoro::Task<Doc> postDoc(QString kind, std::int64_t id, std::optional<Json> body, QString idempotencyKey) {
        const endpoint::TradeDocCollection<Doc> documents = documentsOf(std::move(kind));
        co_return co_await documents.act(*_api, id, QStringLiteral("post"), std::move(body), std::move(idempotencyKey));
    }
    // GET /{kind} with the query, newest document first (the query's "sort").
    QCoro::Task<Paginated<Doc>> pageOf(QString kind, Json query) {
        const endpoint::TradeDocCollection<Doc> documents = documentsOf(std::move(kind));
        co_return co_await documents.page(*_api, std::move(query));
    }

    std::shared_ptr<V2Api> _api;

private:
    LineWriter _line;
};

}  // namespace kelu

#include "data/api/purchasing/purchasing_api.h"

#include "data/api/endpoint_support.h"
#include "data/api/rest_collection.h"
#include "data/api/trade_doc_collection.h"
#include "data/v2/v2_api.h"

namespace kelu {

using namespace endpoint;

namespace {

TradeDocCollection<rest::PurchaseDoc> purchaseDocs(QString kind) { return {std::move(kind), &rest::DocLineInput::toPurchaseJson}; }

}  // namespace

PurchasingApi::PurchasingApi(std::shared_ptr<V2Api> api) : _api(std::move(api)) {}

QCoro::Task<Paginated<rest::PurchaseDoc>> PurchasingApi::list(QString kind,
                                                              PurchaseListQuery query) {
    Json params = Json::object();
    params["status"] = text(query.status);
    params["party_id"] = number(query.partyId);
    params["from"] = apiDate(query.from);
    params["to"] = apiDate(query.to);
    params["q"] = text(query.q);
    params["sort"] = "document_date:desc";
    params["page"] = query.page ? Json(*query.page) : Json();
    params["per_page"] = kPerPage;
    const TradeDocCollection<rest::PurchaseDoc> documents = purchaseDocs(std::move(kind));
    co_return co_await documents.page(*_api, std::move(params));
}

QCoro::Task<rest::PurchaseDoc> PurchasingApi::show(QString kind, std::int64_t id) {
    const TradeDocCollection<rest::PurchaseDoc> documents = purchaseDocs(std::move(kind));
    co_return co_await documents.get(*_api, id);
}

QCoro::Task<rest::PurchaseDoc> PurchasingApi::create(QString kind, Json header,
                                                     std::vector<rest::DocLineInput> lines, QString idempotencyKey) {
    const TradeDocCollection<rest::PurchaseDoc> documents = purchaseDocs(std::move(kind));
    co_return co_await documents.saveDraft(*_api, std::move(header), std::move(lines), std::nullopt, std::move(idempotencyKey));
}

QCoro::Task<rest::PurchaseDoc> PurchasingApi::update(QString kind, std::int64_t id, Json header,
                                                     std::vector<rest::DocLineInput> lines, QString idempotencyKey) {
    const TradeDocCollection<rest::PurchaseDoc> documents = purchaseDocs(std::move(kind));
    co_return co_await documents.saveDraft(*_api, std::move(header), std::move(lines), id, std::move(idempotencyKey));
}

QCoro::Task<rest::PurchaseDoc> PurchasingApi::post(QString kind, std::int64_t id, QString idempotencyKey) {
    const TradeDocCollection<rest::PurchaseDoc> documents = purchaseDocs(std::move(kind));
    co_return co_await documents.act(*_api, id, QStringLiteral("post"), std::nullopt, std::move(idempotencyKey));
}

QCoro::Task<QString> PurchasingApi::cancel(QString kind, std::int64_t id, QString reason, QString idempotencyKey) {
    const TradeDocCollection<rest::PurchaseDoc> documents = purchaseDocs(std::move(kind));
    co_return co_await documents.cancel(*_api, id, std::move(reason), std::move(idempotencyKey));
}

}  // namespace kelu

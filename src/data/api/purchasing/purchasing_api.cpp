#include "data/api/purchasing/purchasing_api.h"

#include "data/api/endpoint_support.h"
#include "data/api/rest_collection.h"
#include "data/v2/v2_api.h"

namespace kelu {

using namespace endpoint;

namespace {

Json purchaseLines(const std::vector<rest::DocLineInput> &lines) {
    Json list = Json::array();
    for (const rest::DocLineInput &line : lines) list.push_back(line.toPurchaseJson());
    return list;
}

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
    const RestCollectionOf<rest::PurchaseDoc> documents(std::move(kind));
    co_return co_await documents.page(*_api, std::move(params));
}

QCoro::Task<rest::PurchaseDoc> PurchasingApi::show(QString kind, std::int64_t id) {
    const RestCollectionOf<rest::PurchaseDoc> documents(std::move(kind));
    co_return co_await documents.get(*_api, id);
}

QCoro::Task<rest::PurchaseDoc> PurchasingApi::create(QString kind, Json header,
                                                     std::vector<rest::DocLineInput> lines, QString idempotencyKey) {
    Json body = withLines(std::move(header), purchaseLines(lines));
    const RestCollectionOf<rest::PurchaseDoc> documents(std::move(kind));
    co_return co_await documents.save(*_api, std::move(body), std::nullopt, std::move(idempotencyKey));
}

QCoro::Task<rest::PurchaseDoc> PurchasingApi::update(QString kind, std::int64_t id, Json header,
                                                     std::vector<rest::DocLineInput> lines, QString idempotencyKey) {
    Json body = withLines(std::move(header), purchaseLines(lines));
    const RestCollectionOf<rest::PurchaseDoc> documents(std::move(kind));
    co_return co_await documents.save(*_api, std::move(body), id, std::move(idempotencyKey));
}

QCoro::Task<rest::PurchaseDoc> PurchasingApi::post(QString kind, std::int64_t id) {
    const RestCollectionOf<rest::PurchaseDoc> documents(std::move(kind));
    co_return co_await documents.act(*_api, id, QStringLiteral("post"));
}

QCoro::Task<QString> PurchasingApi::cancel(QString kind, std::int64_t id, QString reason) {
    std::optional<Json> body = Json{{"reason", reason.toStdString()}};
    const RestCollection documents(std::move(kind));
    const Json data = co_await documents.actData(*_api, id, QStringLiteral("cancel"), std::move(body));
    co_return textOf(data, "status");
}

}  // namespace kelu

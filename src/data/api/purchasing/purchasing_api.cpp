#include "data/api/purchasing/purchasing_api.h"

#include "data/api/endpoint_support.h"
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
    const Json envelope = co_await _api->getEnvelope(QLatin1Char('/') + kind, std::move(params));
    co_return Paginated<rest::PurchaseDoc>::fromBody(envelope, rest::PurchaseDoc::fromJson);
}

QCoro::Task<rest::PurchaseDoc> PurchasingApi::show(QString kind, std::int64_t id) {
    co_return one<rest::PurchaseDoc>(co_await _api->get(idPath(kind, id)));
}

QCoro::Task<rest::PurchaseDoc> PurchasingApi::create(QString kind, Json header,
                                                     std::vector<rest::DocLineInput> lines) {
    Json body = withLines(std::move(header), purchaseLines(lines));
    co_return one<rest::PurchaseDoc>(co_await _api->post(QLatin1Char('/') + kind, std::move(body)));
}

QCoro::Task<rest::PurchaseDoc> PurchasingApi::update(QString kind, std::int64_t id, Json header,
                                                     std::vector<rest::DocLineInput> lines) {
    Json body = withLines(std::move(header), purchaseLines(lines));
    co_return one<rest::PurchaseDoc>(co_await _api->put(idPath(kind, id), std::move(body)));
}

QCoro::Task<rest::PurchaseDoc> PurchasingApi::post(QString kind, std::int64_t id) {
    co_return one<rest::PurchaseDoc>(
        co_await _api->post(idPath(kind, id, QStringLiteral("post"))));
}

QCoro::Task<QString> PurchasingApi::cancel(QString kind, std::int64_t id, QString reason) {
    const Json body = {{"reason", reason.toStdString()}};
    const Json data = co_await _api->post(idPath(kind, id, QStringLiteral("cancel")), body);
    co_return textOf(data, "status");
}

}  // namespace kelu

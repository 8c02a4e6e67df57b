/*
 * Lists and posts purchase documents through the base class: list lays out the query for pageOf,
 * and post hands its id and key to postDoc. The kind passed in chooses between invoices and
 * returns.
 */
#include "data/api/purchasing/purchasing_api.h"

#include "data/api/endpoint_support.h"
#include "data/v2/v2_api.h"

namespace kelu {

using namespace endpoint;

// The second argument gives the shared base the purchase form of a document line.
PurchasingApi::PurchasingApi(std::shared_ptr<V2Api> api) : TradeDocApi(std::move(api), &rest::DocLineInput::toPurchaseJson) {}

QCoro::Task<Paginated<rest::PurchaseDoc>> PurchasingApi::list(QString kind,
                                                              PurchaseListQuery query) {
    Json params = Json::object();
    params["status"] = text(query.status);
    params["party_id"] = number(query.partyId);
    params["from"] = apiDate(query.from);
    params["to"] = apiDate(query.to);
    params["q"] = text(query.q);
    params["sort"] = "document_date:desc";
    // An absent page becomes a JSON null and is left out like the other absent filters, while sort
    // and per_page are sent on each call.
    params["page"] = query.page ? Json(*query.page) : Json();
    params["per_page"] = kPerPage;
    co_return co_await pageOf(std::move(kind), std::move(params));
}

QCoro::Task<rest::PurchaseDoc> PurchasingApi::post(QString kind, std::int64_t id, QString idempotencyKey) {
    co_return co_await postDoc(std::move(kind), id, std::nullopt, std::move(idempotencyKey));
}

}  // namespace kelu

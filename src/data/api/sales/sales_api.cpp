/*
 * Turns each sales call into one request of the V2 API and its reply into typed rows. Documents go
 * through the protected helpers of TradeDocApi (pageOf, postDoc), POS sessions through a
 * RestCollectionOf shared by the session methods, and return reasons straight to V2Api. Nothing is
 * kept between calls but the V2Api pointer. Parameters are taken by value so that they live in the
 * coroutine frame while the request is awaited.
 */
#include "data/api/sales/sales_api.h"

#include "data/api/endpoint_support.h"
#include "data/api/rest_collection.h"
#include "data/v2/v2_api.h"

namespace kelu {

using namespace endpoint;

namespace {

// A full path with its slash, as it goes straight to V2Api; the collection below takes the bare
// word.
const QString kReturnReasons = QStringLiteral("/return-reasons");
const RestCollectionOf<rest::PosSessionRow> kSessions(QStringLiteral("pos-sessions"));

// Tests presence, not value: 0 is sent as 0, and only an absent number becomes a JSON null.
Json optionalNumber(const std::optional<int> &value) { return value ? Json(*value) : Json(); }

}  // namespace

// The base hands this line writer to each collection it makes, where saveDraft calls it on every
// line.
SalesApi::SalesApi(std::shared_ptr<V2Api> api) : TradeDocApi(std::move(api), &rest::DocLineInput::toSalesJson) {}

QCoro::Task<Paginated<rest::SalesDoc>> SalesApi::list(QString kind, SalesListQuery query) {
    Json params = Json::object();
    params["status"] = text(query.status);
    params["party_id"] = number(query.partyId);
    params["salesman_id"] = number(query.salesmanId);
    params["pos_session_id"] = number(query.posSessionId);
    params["from"] = apiDate(query.from);
    params["to"] = apiDate(query.to);
    params["q"] = text(query.q);
    // pageOf adds no order of its own, so the newest-first order rests on this entry.
    params["sort"] = "document_date:desc";
    params["page"] = optionalNumber(query.page);
    params["per_page"] = optionalNumber(query.perPage);
    co_return co_await pageOf(std::move(kind), std::move(params));
}

QCoro::Task<Paginated<rest::SalesDoc>> SalesApi::invoices(
    int perPage, std::optional<std::int64_t> partyId, std::optional<std::int64_t> posSessionId) {
    SalesListQuery query;
    // Fixed at the first page; later pages need list(). With perPage 20 and partyId 7 the query
    // holds page 1, per_page 20 and party_id 7.
    query.page = 1;
    query.perPage = perPage;
    query.partyId = partyId;
    query.posSessionId = posSessionId;
    co_return co_await list(kInvoices, std::move(query));
}

QCoro::Task<rest::SalesDoc> SalesApi::post(QString kind, std::int64_t id, bool creditOverride, QString idempotencyKey) {
    std::optional<Json> body;
    // Without the override there is no body at all, rather than a false flag.
    if (creditOverride) body = Json{{"credit_override", true}};
    co_return co_await postDoc(std::move(kind), id, std::move(body), std::move(idempotencyKey));
}

QCoro::Task<std::vector<rest::ReturnReason>> SalesApi::returnReasons() {
    co_return many<rest::ReturnReason>(co_await _api->get(kReturnReasons));
}

QCoro::Task<Paginated<rest::PosSessionRow>> SalesApi::sessions(int page,
                                                               std::optional<QString> status) {
    Json params = Json::object();
    params["status"] = text(status);
    params["page"] = page;
    params["per_page"] = kSessionsPerPage;
    co_return co_await kSessions.page(*_api, std::move(params));
}

QCoro::Task<rest::PosSessionRow> SalesApi::session(std::int64_t id) {
    co_return co_await kSessions.get(*_api, id);
}

QCoro::Task<rest::PosSessionRow> SalesApi::openSession(std::optional<std::int64_t> cashAccountId,
                                                       double openingFloat,
                                                       std::optional<std::int64_t> warehouseId,
                                                       QString idempotencyKey) {
    Json body = Json::object();
    // Absent ids are left out of the body, while the opening float is sent even when it is 0.
    if (warehouseId) body["warehouse_id"] = *warehouseId;
    if (cashAccountId) body["cash_account_id"] = *cashAccountId;
    body["opening_float"] = openingFloat;
    co_return co_await kSessions.save(*_api, std::move(body), std::nullopt, std::move(idempotencyKey));
}

QCoro::Task<rest::PosSessionRow> SalesApi::closeSession(std::int64_t id, double countedCash, QString idempotencyKey) {
    const Json body = {{"counted_cash", countedCash}};
    // For id 12 this is the "close" action on pos-sessions/12; a count of 0 is sent like any
    // other.
    co_return co_await kSessions.act(*_api, id, QStringLiteral("close"), body, std::move(idempotencyKey));
}

}  // namespace kelu

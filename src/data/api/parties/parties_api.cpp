#include "data/api/parties/parties_api.h"

#include "data/api/endpoint_support.h"
#include "data/v2/v2_api.h"

namespace kelu {

using namespace endpoint;

namespace {

const QString kParties = QStringLiteral("parties");
const QString kSalesmen = QStringLiteral("salesmen");
const QString kPartyGroups = QStringLiteral("party-groups");
const QString kAreas = QStringLiteral("areas");

}  // namespace

PartiesApi::PartiesApi(std::shared_ptr<V2Api> api) : _api(std::move(api)) {}

QCoro::Task<Json> PartiesApi::_save(QString collection, std::optional<std::int64_t> id,
                                    Json body) {
    if (id) co_return co_await _api->put(idPath(collection, *id), std::move(body));
    co_return co_await _api->post(QLatin1Char('/') + collection, std::move(body));
}

QCoro::Task<Paginated<rest::Party>> PartiesApi::parties(int page, std::optional<QString> search,
                                                        QString role, PartyListFilter filter) {
    Json query = Json::object();
    query["role"] = text(role);
    query["q"] = text(search);
    query["active"] = flag(filter.active);
    query["group_id"] = number(filter.groupId);
    query["area_id"] = number(filter.areaId);
    query["salesman_id"] = number(filter.salesmanId);
    query["sort"] = "name:asc";
    query["page"] = page;
    query["per_page"] = kPartiesPerPage;
    const Json envelope = co_await _api->getEnvelope(QLatin1Char('/') + kParties, std::move(query));
    co_return Paginated<rest::Party>::fromBody(envelope, rest::Party::fromJson);
}

QCoro::Task<rest::Party> PartiesApi::party(std::int64_t id) {
    co_return one<rest::Party>(co_await _api->get(idPath(kParties, id)));
}

QCoro::Task<rest::Party> PartiesApi::createParty(Json body) {
    co_return one<rest::Party>(co_await _api->post(QLatin1Char('/') + kParties, std::move(body)));
}

QCoro::Task<rest::Party> PartiesApi::updateParty(std::int64_t id, Json body) {
    co_return one<rest::Party>(co_await _api->put(idPath(kParties, id), std::move(body)));
}

QCoro::Task<rest::Party> PartiesApi::toggleParty(std::int64_t id) {
    co_return one<rest::Party>(co_await _api->post(idPath(kParties, id, QStringLiteral("toggle"))));
}

QCoro::Task<std::vector<rest::PartyRef>> PartiesApi::lookup(QString role,
                                                            std::optional<QString> q) {
    Json query = Json::object();
    query["q"] = text(q);
    query["role"] = text(role);
    co_return many<rest::PartyRef>(
        co_await _api->get(QStringLiteral("/parties/lookup"), std::move(query)));
}

QCoro::Task<std::vector<rest::PartyRef>> PartiesApi::customers(QString search) {
    co_return co_await lookup(QStringLiteral("customer"), std::move(search));
}

QCoro::Task<std::vector<rest::PartyRef>> PartiesApi::suppliers(QString search) {
    co_return co_await lookup(QStringLiteral("supplier"), std::move(search));
}

QCoro::Task<std::vector<rest::Salesman>> PartiesApi::salesmen() {
    co_return many<rest::Salesman>(co_await _api->get(QLatin1Char('/') + kSalesmen));
}

QCoro::Task<std::vector<rest::Salesman>> PartiesApi::saveSalesman(
    std::int64_t id, std::int64_t partyId, bool active, std::optional<std::int64_t> userId,
    std::optional<QString> commissionType, std::optional<double> commissionRate) {
    Json body = Json::object();
    body["party_id"] = partyId;
    if (userId) body["user_id"] = *userId;
    body["is_active"] = active;
    if (commissionType && commissionRate) {
        const Json rule = {{"type", commissionType->toStdString()}, {"rate", *commissionRate}};
        body["commission_rule"] = rule;
    }
    co_return many<rest::Salesman>(co_await _api->put(idPath(kSalesmen, id), std::move(body)));
}

QCoro::Task<Json> PartiesApi::createSalesmanByName(QString name, QString mobile) {
    Json body = Json::object();
    body["name"] = name.toStdString();
    if (!mobile.isEmpty()) body["mobile"] = mobile.toStdString();
    co_return co_await _api->post(QLatin1Char('/') + kSalesmen, std::move(body));
}

QCoro::Task<Json> PartiesApi::deleteSalesman(std::int64_t id) {
    co_return co_await _api->del(idPath(kSalesmen, id));
}

QCoro::Task<std::vector<rest::PartyGroup>> PartiesApi::partyGroups() {
    co_return many<rest::PartyGroup>(co_await _api->get(QLatin1Char('/') + kPartyGroups));
}

QCoro::Task<Json> PartiesApi::savePartyGroup(std::optional<std::int64_t> id, bool active,
                                             QString name,
                                             std::optional<std::int64_t> priceListId) {
    Json body = Json::object();
    body["name"] = name.toStdString();
    if (priceListId) body["price_list_id"] = *priceListId;
    body["is_active"] = active;
    co_return co_await _save(kPartyGroups, id, std::move(body));
}

QCoro::Task<Json> PartiesApi::deletePartyGroup(std::int64_t id) {
    co_return co_await _api->del(idPath(kPartyGroups, id));
}

QCoro::Task<std::vector<rest::Area>> PartiesApi::areas() {
    co_return many<rest::Area>(co_await _api->get(QLatin1Char('/') + kAreas));
}

QCoro::Task<Json> PartiesApi::saveArea(std::optional<std::int64_t> id, bool active,
                                       QString name) {
    Json body = Json::object();
    body["name"] = name.toStdString();
    body["is_active"] = active;
    co_return co_await _save(kAreas, id, std::move(body));
}

QCoro::Task<Json> PartiesApi::deleteArea(std::int64_t id) {
    co_return co_await _api->del(idPath(kAreas, id));
}

}  // namespace kelu

/*
 * Maps calls about parties, salesmen, party groups and areas onto four shared collection objects,
 * with the short party lookup going to V2Api directly. Customer and supplier searches are the same
 * lookup with a fixed role. Party calls return models, whereas several of the smaller saves and
 * the deletes hand back the raw reply data for the caller to read. Optional body fields are left
 * out when absent, while optional query filters are written as null.
 */
#include "data/api/parties/parties_api.h"

#include "data/api/endpoint_support.h"
#include "data/api/rest_collection.h"
#include "data/v2/v2_api.h"

namespace kelu {

using namespace endpoint;

namespace {

const RestCollectionOf<rest::Party> kParties(QStringLiteral("parties"));
const RestCollectionOf<rest::Salesman> kSalesmen(QStringLiteral("salesmen"));
const RestCollectionOf<rest::PartyGroup> kPartyGroups(QStringLiteral("party-groups"));
const RestCollectionOf<rest::Area> kAreas(QStringLiteral("areas"));

}  // namespace

// Pending calls use the V2Api through this member; the methods take no share of their own.
PartiesApi::PartiesApi(std::shared_ptr<V2Api> api) : _api(std::move(api)) {}

QCoro::Task<Json> PartiesApi::_save(QString collection, std::optional<std::int64_t> id,
                                    Json body) {
    const RestCollection named(std::move(collection));
    co_return co_await named.saveData(*_api, std::move(body), id);
}

QCoro::Task<Paginated<rest::Party>> PartiesApi::parties(int page, std::optional<QString> search,
                                                        QString role, PartyListFilter filter) {
    Json query = Json::object();
    // The role is a plain string, so it is written as text even when empty; the search beside it
    // can be null.
    query["role"] = text(role);
    query["q"] = text(search);
    // Active false is sent as 0 and lists by that value; only an absent filter gives null.
    query["active"] = flag(filter.active);
    query["group_id"] = number(filter.groupId);
    query["area_id"] = number(filter.areaId);
    query["salesman_id"] = number(filter.salesmanId);
    // The order is fixed here and callers cannot change it, so successive pages are requested with
    // the same sort.
    query["sort"] = "name:asc";
    query["page"] = page;
    query["per_page"] = kPartiesPerPage;
    co_return co_await kParties.page(*_api, std::move(query));
}

QCoro::Task<rest::Party> PartiesApi::party(std::int64_t id) {
    co_return co_await kParties.get(*_api, id);
}

QCoro::Task<rest::Party> PartiesApi::createParty(Json body, QString idempotencyKey) {
    co_return co_await kParties.save(*_api, std::move(body), std::nullopt, std::move(idempotencyKey));
}

QCoro::Task<rest::Party> PartiesApi::updateParty(std::int64_t id, Json body, QString idempotencyKey) {
    co_return co_await kParties.save(*_api, std::move(body), id, std::move(idempotencyKey));
}

QCoro::Task<rest::Party> PartiesApi::toggleParty(std::int64_t id) {
    // No target state is sent, so calling twice asks for two flips; the returned party is the
    // place to read the resulting state.
    co_return co_await kParties.act(*_api, id, QStringLiteral("toggle"));
}

// Returns short references as one plain list, with no page arguments, unlike parties().
QCoro::Task<std::vector<rest::PartyRef>> PartiesApi::lookup(QString role,
                                                            std::optional<QString> q) {
    Json query = Json::object();
    query["q"] = text(q);
    query["role"] = text(role);
    co_return many<rest::PartyRef>(
        co_await _api->get(QStringLiteral("/parties/lookup"), std::move(query)));
}

QCoro::Task<std::vector<rest::PartyRef>> PartiesApi::customers(QString search) {
    // The string becomes a present optional, so an empty search goes out as empty text and not as
    // null. The same holds for suppliers.
    co_return co_await lookup(QStringLiteral("customer"), std::move(search));
}

QCoro::Task<std::vector<rest::PartyRef>> PartiesApi::suppliers(QString search) {
    co_return co_await lookup(QStringLiteral("supplier"), std::move(search));
}

QCoro::Task<std::vector<rest::Salesman>> PartiesApi::salesmen() {
    co_return co_await kSalesmen.list(*_api);
}

// The id is required, so this changes an existing salesman; createSalesmanByName is the way to add
// one. The reply is read as a list of salesmen, and data of another shape gives an empty list.
QCoro::Task<std::vector<rest::Salesman>> PartiesApi::saveSalesman(
    std::int64_t id, std::int64_t partyId, bool active, std::optional<std::int64_t> userId,
    std::optional<QString> commissionType, std::optional<double> commissionRate) {
    Json body = Json::object();
    body["party_id"] = partyId;
    // Without a user the key is absent from the body, not null.
    if (userId) body["user_id"] = *userId;
    body["is_active"] = active;
    // Type and rate only make a rule together: a type without a rate sends no "commission_rule" at
    // all. The test is for presence, so a rate of 0 still counts as given.
    if (commissionType && commissionRate) {
        const Json rule = {{"type", commissionType->toStdString()}, {"rate", *commissionRate}};
        body["commission_rule"] = rule;
    }
    co_return many<rest::Salesman>(co_await kSalesmen.saveData(*_api, std::move(body), id));
}

QCoro::Task<Json> PartiesApi::createSalesmanByName(QString name, QString mobile, QString idempotencyKey) {
    Json body = Json::object();
    body["name"] = name.toStdString();
    // An empty mobile is left out instead of being sent as empty text.
    if (!mobile.isEmpty()) body["mobile"] = mobile.toStdString();
    co_return co_await kSalesmen.saveData(*_api, std::move(body), std::nullopt, std::move(idempotencyKey));
}

QCoro::Task<Json> PartiesApi::deleteSalesman(std::int64_t id) {
    co_return co_await kSalesmen.remove(*_api, id);
}

QCoro::Task<std::vector<rest::PartyGroup>> PartiesApi::partyGroups() {
    co_return co_await kPartyGroups.list(*_api);
}

QCoro::Task<Json> PartiesApi::savePartyGroup(std::optional<std::int64_t> id, bool active,
                                             QString name,
                                             std::optional<std::int64_t> priceListId, QString idempotencyKey) {
    Json body = Json::object();
    body["name"] = name.toStdString();
    // Absence is expressed by omitting the key, so a call without a price list says nothing about
    // one already set.
    if (priceListId) body["price_list_id"] = *priceListId;
    body["is_active"] = active;
    co_return co_await kPartyGroups.saveData(*_api, std::move(body), id, std::move(idempotencyKey));
}

QCoro::Task<Json> PartiesApi::deletePartyGroup(std::int64_t id) {
    co_return co_await kPartyGroups.remove(*_api, id);
}

QCoro::Task<std::vector<rest::Area>> PartiesApi::areas() {
    co_return co_await kAreas.list(*_api);
}

QCoro::Task<Json> PartiesApi::saveArea(std::optional<std::int64_t> id, bool active, QString name,
                                       QString idempotencyKey) {
    Json body = Json::object();
    body["name"] = name.toStdString();
    body["is_active"] = active;
    // One path serves both cases: the optional id is handed on as it is, and its absence means a
    // new area.
    co_return co_await kAreas.saveData(*_api, std::move(body), id, std::move(idempotencyKey));
}

QCoro::Task<Json> PartiesApi::deleteArea(std::int64_t id) {
    co_return co_await kAreas.remove(*_api, id);
}

}  // namespace kelu

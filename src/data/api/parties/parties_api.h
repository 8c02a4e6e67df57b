// PartiesApi: the parties module of the tenant API over V2Api: the paged party list with its
// filters, one party in full, create, update and the active switch, the quick lookup behind
// every party picker, and the lists that classify parties (areas, party groups, salesmen).
//
// Stateless: each call is one request. Failures are V2Api's ApiException, passed on
// unchanged; a reply of the wrong shape reads as defaults. Boolean filters go out as 1 or 0.
#pragma once

#include "base/json/json_utils.h"
#include "core/utils/paginated.h"
#include "data/models/parties/party.h"
#include "data/models/parties/party_lookups.h"
#include "data/models/parties/party_ref.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kelu {

class V2Api;

// The filters of the party list besides role and search; each left out when absent.
struct PartyListFilter {
    std::optional<bool> active;
    std::optional<std::int64_t> areaId;
    std::optional<std::int64_t> groupId;
    std::optional<std::int64_t> salesmanId;
};

class PartiesApi {
public:
    static constexpr int kPartiesPerPage = 30;

    explicit PartiesApi(std::shared_ptr<V2Api> api);

    // role: "customer" or "supplier"; search: none or empty lists all.
    QCoro::Task<Paginated<rest::Party>> parties(int page, std::optional<QString> search,
                                                QString role, PartyListFilter filter = {});
    QCoro::Task<rest::Party> party(std::int64_t id);
    // body: the calling form's party object, sent unchanged.
    // idempotencyKey: the submission's (empty: a new one for this call).
    QCoro::Task<rest::Party> createParty(Json body, QString idempotencyKey = {});
    QCoro::Task<rest::Party> updateParty(std::int64_t id, Json body, QString idempotencyKey = {});
    // The party with its new active flag.
    QCoro::Task<rest::Party> toggleParty(std::int64_t id);

    // The picker lookup.
    QCoro::Task<std::vector<rest::PartyRef>> lookup(QString role, std::optional<QString> q = {});
    QCoro::Task<std::vector<rest::PartyRef>> customers(QString search);
    QCoro::Task<std::vector<rest::PartyRef>> suppliers(QString search);

    // Salesmen. The save, create and delete replies are handed back unread.
    QCoro::Task<std::vector<rest::Salesman>> salesmen();
    // The commission rule goes out only when both its type and its rate are given.
    QCoro::Task<std::vector<rest::Salesman>> saveSalesman(
        std::int64_t id, std::int64_t partyId, bool active,
        std::optional<std::int64_t> userId = {}, std::optional<QString> commissionType = {},
        std::optional<double> commissionRate = {});
    // mobile: may be empty.
    // idempotencyKey: the submission's (empty: a new one for this call).
    QCoro::Task<Json> createSalesmanByName(QString name, QString mobile, QString idempotencyKey = {});
    QCoro::Task<Json> deleteSalesman(std::int64_t id);

    // Party groups and areas. No id: create; an id: replace.
    QCoro::Task<std::vector<rest::PartyGroup>> partyGroups();
    // idempotencyKey: the submission's (empty: a new one for this call).
    QCoro::Task<Json> savePartyGroup(std::optional<std::int64_t> id, bool active, QString name,
                                     std::optional<std::int64_t> priceListId = {}, QString idempotencyKey = {});
    QCoro::Task<Json> deletePartyGroup(std::int64_t id);
    QCoro::Task<std::vector<rest::Area>> areas();
    QCoro::Task<Json> saveArea(std::optional<std::int64_t> id, bool active, QString name, QString idempotencyKey = {});
    QCoro::Task<Json> deleteArea(std::int64_t id);

private:
    // POST on the collection without an id, PUT on the record with one.
    QCoro::Task<Json> _save(QString collection, std::optional<std::int64_t> id, Json body);

    std::shared_ptr<V2Api> _api;
};

}  // namespace kelu

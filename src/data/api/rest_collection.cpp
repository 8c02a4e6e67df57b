/*
 * Sends the standard collection requests and returns their replies as raw Json, which
 * RestCollectionOf then reads into models. The path functions feed each request. The tasks hold
 * the collection and the V2Api by reference, so both must outlive them.
 */
#include "data/api/rest_collection.h"

#include "data/v2/v2_api.h"

namespace kelu {

namespace endpoint {

QString RestCollection::path() const { return QLatin1Char('/') + _name; }

QString RestCollection::path(std::int64_t id, const QString &action) const { return idPath(_name, id, action); }

QCoro::Task<Json> RestCollection::listData(V2Api &api, Json query) const {
    co_return co_await api.get(path(), std::move(query));
}

QCoro::Task<Json> RestCollection::pageEnvelope(V2Api &api, Json query) const {
    // Keeps the envelope because the pagination sits beside the data, which get alone would
    // return.
    co_return co_await api.getEnvelope(path(), std::move(query));
}

QCoro::Task<Json> RestCollection::getData(V2Api &api, std::int64_t id) const { co_return co_await api.get(path(id)); }

QCoro::Task<Json> RestCollection::saveData(V2Api &api, Json body, std::optional<std::int64_t> id,
                                           QString idempotencyKey) const {
    // Presence decides, not value: an id of 0 is still a PUT. The caller's key travels on both
    // branches.
    if (id) co_return co_await api.put(path(*id), std::move(body), false, idempotencyKey);
    V2PostOptions options;
    options.idempotencyKey = idempotencyKey;
    co_return co_await api.post(path(), std::move(body), options);
}

QCoro::Task<Json> RestCollection::actData(V2Api &api, std::int64_t id, QString action, std::optional<Json> body,
                                          QString idempotencyKey) const {
    V2PostOptions options;
    options.idempotencyKey = std::move(idempotencyKey);
    // For "warehouses", id 7 and "toggle" this posts to "/warehouses/7/toggle".
    co_return co_await api.post(path(id, action), std::move(body), options);
}

QCoro::Task<Json> RestCollection::remove(V2Api &api, std::int64_t id) const { co_return co_await api.del(path(id)); }

}  // namespace endpoint

}  // namespace kelu

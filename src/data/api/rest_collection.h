// RestCollection: the requests every collection of the tenant API takes, declared once: the
// whole list, a page of it (the envelope), one record, a save (PUT of a known record, POST of a
// new one, under the caller's idempotency key when it gives one), an action on a record (POST
// "/<collection>/<id>/<action>": "post", "cancel", "toggle"...) and a removal. Its answers are
// the replies' data; `RestCollectionOf<Model>` reads them into the collection's model. An
// endpoint class names each of its collections once, as a constant of its file, and its calls
// say only what differs (the query, the body, what the answer is read into).
#pragma once

#include "core/utils/paginated.h"
#include "data/api/endpoint_support.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kelu {

class V2Api;

namespace endpoint {

class RestCollection {
public:
    // `name` is the collection's path below the API root, without the leading "/"
    // ("warehouses", "rst/option-templates").
    explicit RestCollection(QString name) : _name(std::move(name)) {}

    // "/" + name, and "/" + name + "/" + id (+ "/" + action).
    QString path() const;
    QString path(std::int64_t id, const QString &action = {}) const;

    QCoro::Task<Json> listData(V2Api &api, Json query = Json()) const;
    // The whole envelope (data and pagination), for Paginated::fromBody.
    QCoro::Task<Json> pageEnvelope(V2Api &api, Json query) const;
    QCoro::Task<Json> getData(V2Api &api, std::int64_t id) const;
    // An empty key lets the transport make one for the call.
    QCoro::Task<Json> saveData(V2Api &api, Json body, std::optional<std::int64_t> id, QString idempotencyKey = {}) const;
    // None sends no body.
    // idempotencyKey: the submission's (empty: a new one for this call).
    QCoro::Task<Json> actData(V2Api &api, std::int64_t id, QString action, std::optional<Json> body = {},
                              QString idempotencyKey = {}) const;
    // The reply's data of the removal.
    QCoro::Task<Json> remove(V2Api &api, std::int64_t id) const;

private:
    QString _name;
};

template <typename Model>
class RestCollectionOf : public RestCollection {
public:
    using RestCollection::RestCollection;

    QCoro::Task<std::vector<Model>> list(V2Api &api, Json query = Json()) const {
        co_return many<Model>(co_await listData(api, std::move(query)));
    }
    QCoro::Task<Paginated<Model>> page(V2Api &api, Json query) const {
        const Json envelope = co_await pageEnvelope(api, std::move(query));
        co_return Paginated<Model>::fromBody(envelope, Model::fromJson);
    }
    QCoro::Task<Model> get(V2Api &api, std::int64_t id) const { co_return one<Model>(co_await getData(api, id)); }
    QCoro::Task<Model> save(V2Api &api, Json body, std::optional<std::int64_t> id, QString idempotencyKey = {}) const {
        co_return one<Model>(co_await saveData(api, std::move(body), id, std::move(idempotencyKey)));
    }
    QCoro::Task<Model> act(V2Api &api, std::int64_t id, QString action, std::optional<Json> body = {},
                           QString idempotencyKey = {}) const {
        co_return one<Model>(co_await actData(api, id, std::move(action), std::move(body), std::move(idempotencyKey)));
    }
};

}  // namespace endpoint

}  // namespace kelu

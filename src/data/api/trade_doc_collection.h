// TradeDocCollection: the collection of one kind of trade document (sales or purchase invoices or
// returns), with what every such kind takes alike beside RestCollection's requests: a draft made
// or updated from the form's header with its lines (each written as the trade writes a line),
// under the submission's key, and the cancel with its reason, answered with the document's new
// status.
#pragma once

#include "data/api/rest_collection.h"
#include "data/models/sales/doc_line_input.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kelu {

class V2Api;

namespace endpoint {

template <typename Doc>
class TradeDocCollection : public RestCollectionOf<Doc> {
public:
    // How the trade writes one line of a draft (DocLineInput::toSalesJson, toPurchaseJson).
    using LineWriter = Json (rest::DocLineInput::*)() const;

    TradeDocCollection(QString kind, LineWriter line) : RestCollectionOf<Doc>(std::move(kind)), _line(line) {}

    // POST /{kind} without an id, PUT /{kind}/{id} with one: the header sent unchanged with
    // "lines" added last. An empty key lets the transport make one for the call.
    QCoro::Task<Doc> saveDraft(V2Api &api, Json header, std::vector<rest::DocLineInput> lines, std::optional<std::int64_t> id,
                               QString idempotencyKey) const {
        Json list = Json::array();
        for (const rest::DocLineInput &line : lines) list.push_back((line.*_line)());
        Json body = withLines(std::move(header), std::move(list));
        co_return co_await this->save(api, std::move(body), id, std::move(idempotencyKey));
    }

    // POST /{kind}/{id}/cancel with {"reason"}; the new status (empty when the reply names none).
    // An empty key lets the transport make one for the call.
    QCoro::Task<QString> cancel(V2Api &api, std::int64_t id, QString reason, QString idempotencyKey = {}) const {
        std::optional<Json> body = Json{{"reason", reason.toStdString()}};
        const Json data = co_await this->actData(api, id, QStringLiteral("cancel"), std::move(body), std::move(idempotencyKey));
        co_return textOf(data, "status");
    }

private:
    LineWriter _line;
};

}  // namespace endpoint

}  // namespace kelu

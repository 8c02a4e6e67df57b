#include "data/services/printing/print_payload_fetch.h"

#include "data/v2/v2.h"
#include "data/v2/v2_api.h"

#include <QPointer>
#include <QTimer>
#include <QCoro/QCoroTimer>

namespace kelu {

namespace {

struct Outcome {
    bool done = false;
    std::optional<Json> payload;
};

// Runs on after its caller gave up; it then only records into the shared outcome.
QCoro::Task<void> fetchInto(std::shared_ptr<V2Api> api, QString path, Json query,
                            std::shared_ptr<Outcome> outcome, QPointer<QTimer> wake) {
    std::optional<Json> payload;
    try {
        QCoro::Task<Json> call = api->get(path, query, true);
        Json data = co_await call;
        if (data.is_object()) payload = std::move(data);
    } catch (...) {
        payload.reset();
    }
    outcome->payload = std::move(payload);
    outcome->done = true;
    if (wake) wake->start(0);
}

}  // namespace

QCoro::Task<std::optional<Json>> fetchPrintPayload(std::shared_ptr<V2Api> api, QString kind, qint64 systemId,
                                                   QString paper, QString lang,
                                                   std::chrono::milliseconds timeout) {
    if (!api || !api->baseUrl() || api->baseUrl()->isEmpty()) co_return std::nullopt;
    Json query = Json::object();
    query["paper"] = paper.toStdString();
    query["lang"] = lang.toStdString();
    auto outcome = std::make_shared<Outcome>();
    // One timer ends the wait: at the time-out, or at once when the answer is in.
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(timeout);
    QCoro::Task<void> fetching = fetchInto(api, V2::print(kind, systemId), query, outcome, &timer);
    if (!outcome->done) co_await timer;
    if (!outcome->done) co_return std::nullopt;
    std::optional<Json> payload = outcome->payload;
    co_return payload;
}

}  // namespace kelu

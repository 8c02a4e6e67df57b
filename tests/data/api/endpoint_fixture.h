// The fixture of the endpoint class tests: a V2Api over the tenant stand-in (real TLS on
// loopback), signed in, and what it takes to check the request an endpoint sends.
//
//     answerEverything(Json::object());          // every path answers {"success": true, ...}
//     run(api.show("sales-invoices", 7));
//     const SentRequest sent = lastRequest();    // method, path below /api/v2, query, body
//
// Request case tables hold one call per row; ENDPOINT_CALL wraps a call into a coroutine that
// drops its value, so rows of different result types fit in one table.
#pragma once

#include "support/tenant_fixture.h"

#include "data/models/model_test_support.h"

#include "base/json/json_utils.h"
#include "data/v2/v2_api.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#define ENDPOINT_CALL(Api, expression) \
    [](Api & api) -> QCoro::Task<int> {  \
        co_await api.expression;         \
        co_return 0;                     \
    }

namespace kelu {

// One request as the stand-in received it.
struct SentRequest {
    QByteArray method;
    QString path;   // below "/api/v2"
    QString query;  // decoded ("+" and percent escapes undone), entries in their order
    std::optional<std::string> body;  // the body's JSON text as parsed and dumped again
    std::optional<QByteArray> idempotencyKey;
};

// One row of a request table: the call and the request it must send.
template <typename Api>
struct RequestCase {
    const char *name;
    std::function<QCoro::Task<int>(Api &)> call;
    QByteArray method;
    QString path;
    QString query;
    // None: no body at all.
    std::optional<Json> body;
};

class EndpointFixture : public TenantFixture {
protected:
    void SetUp() override {
        TenantFixture::SetUp();
        client->setTokens(QStringLiteral("cashier-token"), QStringLiteral("device-token"));
        v2 = std::make_shared<V2Api>(client, api.baseUrl());
    }

    // Every method on every path of up to six segments answers with the given data (and the
    // pagination when given).
    void answerEverything(const Json &data, const Json &pagination = Json()) {
        QString pattern = QStringLiteral("/api/v2");
        for (int depth = 1; depth <= 6; ++depth) {
            pattern += QStringLiteral("/{s") + QString::number(depth) + QLatin1Char('}');
            for (const QByteArray method : {"GET", "POST", "PUT", "DELETE"}) {
                api.route(method, pattern, [data, pagination](const StandInRequest &) {
                    Json body = TenantStandIn::okEnvelope(data);
                    if (!pagination.is_null()) body["pagination"] = pagination;
                    return StandInReply::json(200, body);
                });
            }
        }
    }

    // Queues one reply with the given data for a method and a path below "/api/v2".
    void answer(const QByteArray &method, const QString &path, const Json &data) {
        api.enqueue(method, QStringLiteral("/api/v2") + path, StandInReply::ok(data));
    }

    SentRequest lastRequest() const {
        SentRequest sent;
        if (api.requests().isEmpty()) {
            ADD_FAILURE() << "no request was sent";
            return sent;
        }
        const StandInRequest &request = api.requests().last();
        sent.method = request.method;
        sent.path = request.path.mid(QStringLiteral("/api/v2").size());
        sent.query = decodedQuery(request.query);
        if (!request.body.isEmpty()) sent.body = request.json().dump();
        sent.idempotencyKey = request.header("Idempotency-Key");
        return sent;
    }

    // Runs every row against a stand-in that answers everything, checking the request sent.
    template <typename Api>
    void expectRequests(Api &endpoint, const std::vector<RequestCase<Api>> &cases) {
        answerEverything(Json::object());
        for (const RequestCase<Api> &row : cases) {
            SCOPED_TRACE(row.name);
            api.clearRequests();
            const auto outcome = waitOutcome(row.call(endpoint));
            ASSERT_TRUE(outcome.ok()) << (outcome.apiError ? outcome.apiError->message().toStdString()
                                                           : outcome.otherError.value_or(""));
            ASSERT_EQ(api.requests().size(), 1);
            const SentRequest sent = lastRequest();
            EXPECT_EQ(sent.method, row.method);
            EXPECT_EQ(sent.path.toStdString(), row.path.toStdString());
            EXPECT_EQ(sent.query.toStdString(), row.query.toStdString());
            if (row.body) {
                // The dumped texts: key order and 12 against 12.0 count.
                EXPECT_EQ(sent.body.value_or("<none>"), row.body->dump());
            } else {
                EXPECT_FALSE(sent.body.has_value()) << *sent.body;
            }
            // POST and PUT carry a key (V2Api makes a new one per call), nothing else does.
            const bool keyed = (row.method == "POST" || row.method == "PUT") &&
                               !row.path.endsWith(QStringLiteral("/image"));
            EXPECT_EQ(sent.idempotencyKey.has_value(), keyed);
        }
    }

    static QString decodedQuery(const QString &query) {
        if (query.isEmpty()) return {};
        QStringList entries;
        for (const QString &entry : query.split(QLatin1Char('&'))) {
            QString part = entry;
            part.replace(QLatin1Char('+'), QLatin1Char(' '));
            entries << QUrl::fromPercentEncoding(part.toUtf8());
        }
        return entries.join(QLatin1Char('&'));
    }

    std::shared_ptr<V2Api> v2;
};

}  // namespace kelu

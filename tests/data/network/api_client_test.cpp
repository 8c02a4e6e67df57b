// ApiClient against the tenant stand-in over real TLS on 127.0.0.1.
#include "transport_texts.h"

#include "support/tenant_fixture.h"

#include "core/i18n/current_language_code.h"
#include "data/network/api_client.h"
#include "core/services/api_config.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kelu {

using namespace std::chrono_literals;

namespace {

// Runs ApiClient against a local TLS server whose replies each test scripts with enqueue or route.
// waitOutcome drives a call to its end and yields a response, an ApiException or another error
// text; the test then inspects it together with the requests the server recorded. Statuses such as
// 401, 422 and 429 come back as responses, while 500, 502, 503 and broken connections become
// exceptions without a status. The fixture's client lists its retry waits in waits. This constant
// is the full path the server sees, where calls pass only "/things" after the base address.
const QString kPath = QStringLiteral("/api/v2/things");

// The network kind with the given text, no status, code, body or field errors.
void expectTransportError(const Outcome<ApiResponse> &outcome, ApiErrorKind kind,
                          const QString &message) {
    // The message is evaluated only when the assertion fails, which is when the outcome holds a
    // response, so reading value there is valid. A failed ASSERT leaves this helper only; the
    // calling test goes on.
    ASSERT_FALSE(outcome.ok()) << "status " << outcome.value->statusCode;
    ASSERT_TRUE(outcome.apiError.has_value()) << outcome.otherError.value_or("");
    const ApiException &error = *outcome.apiError;
    EXPECT_EQ(error.kind(), kind);
    EXPECT_EQ(error.message(), message);
    EXPECT_FALSE(error.statusCode().has_value());
    EXPECT_FALSE(error.code().has_value());
    EXPECT_FALSE(error.body().has_value());
    EXPECT_TRUE(error.fieldErrors().empty());
}

class ApiClientTest : public TenantFixture {
protected:
    // The language code is held outside the fixture, so a test that switches to "en" would
    // otherwise change the X-Locale header that later tests send.
    void TearDown() override { setCurrentLanguageCode(QStringLiteral("ar")); }
};

}  // namespace

TEST_F(ApiClientTest, RebuildsTheHeadersForEveryAttemptAndKeepsTheKey) {
    client->setTokens(QStringLiteral("cashier-1"), QStringLiteral("device-1"));
    // The first reply is a 429 with a Retry-After of one second, the second a success, so the call
    // makes exactly two attempts with one wait between them.
    api.enqueue("POST", kPath, {StandInReply::throttled("1"), StandInReply::ok({{"n", 1}})});
    // While the request waits for its retry, the user signs in anew and switches language.
    duringWait = [this] {
        // This runs between the attempts, so the second one can carry the new values only if the
        // headers are built again for each attempt.
        client->setTokens(QStringLiteral("cashier-2"), QStringLiteral("device-2"));
        setCurrentLanguageCode(QStringLiteral("en"));
    };

    ApiCallOptions call;
    call.withCashier = true;
    call.withDevice = true;
    call.idempotencyKey = QStringLiteral("key-42");
    const auto outcome =
        waitOutcome(client->post(api.baseUrl(), QStringLiteral("/things"), Json{{"a", 1}}, call));

    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.value->statusCode, 200);
    EXPECT_EQ(outcome.value->body["data"]["n"], 1);
    // The wait comes from the header: one second, not the 500 ms used when the header is missing.
    ASSERT_EQ(waits, (std::vector<std::chrono::milliseconds>{1000ms}));

    const auto sent = api.requestsTo("POST", kPath);
    ASSERT_EQ(sent.size(), 2);
    // The first attempt must show the values from before the switch, which proves that the change
    // really fell between the two.
    EXPECT_EQ(sent[0].header("authorization"), "Bearer cashier-1");
    EXPECT_EQ(sent[0].header("x-device-token"), "device-1");
    EXPECT_EQ(sent[0].header("x-locale"), "ar");
    EXPECT_EQ(sent[1].header("authorization"), "Bearer cashier-2");
    EXPECT_EQ(sent[1].header("x-device-token"), "device-2");
    EXPECT_EQ(sent[1].header("x-locale"), "en");
    for (const StandInRequest &request : sent) {
        // Both attempts are the same operation, so the key must not change: a new one would make
        // the retry look like a second order to the server.
        EXPECT_EQ(request.header("idempotency-key"), "key-42");
        EXPECT_EQ(request.header("accept"), "application/json");
        EXPECT_EQ(request.header("content-type"), "application/json");
        EXPECT_EQ(request.json(), (Json{{"a", 1}}));
    }
}

TEST_F(ApiClientTest, SendsTokensAndKeysOnlyWhereTheCallAsks) {
    client->setTokens(QStringLiteral("cashier"), QStringLiteral("device"));
    api.route("GET", kPath, [](const StandInRequest &) { return StandInReply::ok(); });
    api.route("POST", kPath, [](const StandInRequest &) { return StandInReply::ok(); });
    api.route("PUT", kPath, [](const StandInRequest &) { return StandInReply::ok(); });
    api.route("DELETE", kPath, [](const StandInRequest &) { return StandInReply::ok(); });
    const QString base = api.baseUrl();
    const QString path = QStringLiteral("/things");

    ASSERT_TRUE(waitOutcome(client->get(base, path)).ok());
    // The optional is set but holds an empty string, which must behave like no key at all rather
    // than send an empty header.
    ApiCallOptions emptyKey;
    emptyKey.withCashier = true;
    emptyKey.idempotencyKey = QString();
    ASSERT_TRUE(waitOutcome(client->post(base, path, std::nullopt, emptyKey)).ok());
    // The flag after the body asks for the device token and is false here; the last argument is
    // the idempotency key.
    ASSERT_TRUE(waitOutcome(client->put(base, path, Json::object(), false, QStringLiteral("k")))
                    .ok());
    // The same flag is true for this call, so the device token is expected on the fourth request.
    ASSERT_TRUE(waitOutcome(client->del(base, path, true)).ok());

    const auto &sent = api.requests();
    ASSERT_EQ(sent.size(), 4);
    // get without the flags: neither token.
    EXPECT_FALSE(sent[0].header("authorization"));
    EXPECT_FALSE(sent[0].header("x-device-token"));
    // post with an empty key: no key; the device token is held but not asked for.
    EXPECT_EQ(sent[1].header("authorization"), "Bearer cashier");
    EXPECT_FALSE(sent[1].header("idempotency-key"));
    EXPECT_FALSE(sent[1].header("x-device-token"));
    // put always carries the cashier token.
    EXPECT_EQ(sent[2].header("authorization"), "Bearer cashier");
    EXPECT_EQ(sent[2].header("idempotency-key"), "k");
    EXPECT_FALSE(sent[2].header("x-device-token"));
    EXPECT_EQ(sent[3].header("x-device-token"), "device");

    // Without tokens nothing is sent in their place.
    client->setTokens();
    // Drops the four recorded requests so that index 0 below is the new one.
    api.clearRequests();
    ApiCallOptions both;
    both.withCashier = true;
    both.withDevice = true;
    ASSERT_TRUE(waitOutcome(client->get(base, path, both)).ok());
    EXPECT_FALSE(api.requests().at(0).header("authorization"));
    EXPECT_FALSE(api.requests().at(0).header("x-device-token"));
}

TEST_F(ApiClientTest, ThrottledRequestsWaitThenGiveUpAfterSixTries) {
    // Exactly six refusals are queued, one for each try the client may make.
    for (int i = 0; i < 6; ++i) api.enqueue("GET", kPath, StandInReply::throttled());
    const auto outcome = waitOutcome(client->get(api.baseUrl(), QStringLiteral("/things")));

    ASSERT_TRUE(outcome.ok());
    // Giving up is not an exception: the last 429 is handed to the caller, who has to check the
    // status.
    EXPECT_EQ(outcome.value->statusCode, 429);
    EXPECT_EQ(api.requestsTo("GET", kPath).size(), 6);
    // Without a Retry-After the wait starts at 500 ms and doubles. Six tries have five gaps, and
    // nothing is waited after the last one.
    EXPECT_EQ(waits,
              (std::vector<std::chrono::milliseconds>{500ms, 1000ms, 2000ms, 4000ms, 8000ms}));
}

TEST_F(ApiClientTest, RetryAfterDecidesTheFirstWait) {
    // Only a positive whole number of seconds counts, with blanks around it ignored: " 3 " gives
    // 3000 ms. 120 seconds is cut to the 30-second limit. Zero, a negative number, a word and the
    // HTTP date form all fall back to the 500 ms of a missing header.
    const std::vector<std::pair<QByteArray, std::chrono::milliseconds>> cases = {
        {"120", 30000ms}, {" 3 ", 3000ms}, {"0", 500ms}, {"soon", 500ms},
        {"Wed, 21 Oct 2015 07:28:00 GMT", 500ms}, {"-2", 500ms},
    };
    for (const auto &[header, expected] : cases) {
        // waits keeps growing over the calls of a test, so it is emptied before each row is
        // compared.
        waits.clear();
        api.enqueue("GET", kPath, {StandInReply::throttled(header), StandInReply::ok()});
        const auto outcome = waitOutcome(client->get(api.baseUrl(), QStringLiteral("/things")));
        ASSERT_TRUE(outcome.ok()) << header.constData();
        EXPECT_EQ(outcome.value->statusCode, 200);
        EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds>{expected})) << header.constData();
    }
}

TEST(ApiClientTiming, TheDefaultRetryWaitReallyWaits) {
    TenantStandIn api;
    ASSERT_TRUE(api.listen());
    // Only the trust root is set, so this client keeps its own default wait instead of the
    // fixture's recorded one.
    ApiClientOptions options;
    options.extraRoots = {api.caCertificate()};
    auto client = ApiClient::create(options);
    api.enqueue("GET", kPath,
                {StandInReply::throttled(), StandInReply::throttled(), StandInReply::ok()});

    QElapsedTimer timer;
    timer.start();
    const auto outcome = waitOutcome(client->get(api.baseUrl(), QStringLiteral("/things")));
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.value->statusCode, 200);
    // Only a lower bound is checked, because a busy machine may make the call take longer but
    // never shorter.
    EXPECT_GE(timer.elapsed(), 1500);  // 500 ms, then 1000 ms
    EXPECT_EQ(api.requestsTo("GET", kPath).size(), 3);
}

TEST_F(ApiClientTest, UnauthorizedRunsTheCallbackOnlyForCallsThatReportIt) {
    int calls = 0;
    client->setOnUnauthorized([&calls] { ++calls; });
    client->setTokens(QStringLiteral("cashier"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.png"));
    {
        // The inner scope closes the file, which flushes its content to disk before postFile opens
        // it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("png");
    }
    // Routes are used because the same verb is called several times below and must be refused
    // every time.
    for (const char *verb : {"GET", "POST", "PUT", "DELETE"}) {
        api.route(verb, kPath, [](const StandInRequest &) {
            return StandInReply::error(401, QStringLiteral("UNAUTHENTICATED"));
        });
    }
    const QString base = api.baseUrl();
    const QString path = QStringLiteral("/things");
    ApiCallOptions cashier;
    cashier.withCashier = true;
    ApiCallOptions cashierQuiet = cashier;
    // Keeps the cashier token but asks for silence on a 401, so the caller can deal with it alone.
    cashierQuiet.reportUnauthorized = false;

    struct Case {
        const char *name;
        // A function is stored rather than a task, because a QCoro task starts running as soon as
        // it is created. The request therefore goes out inside the loop, after the counter has
        // been reset.
        std::function<QCoro::Task<ApiResponse>()> call;
        bool reports;
    };
    // get and post report only when the call carries the cashier token and has not switched
    // reporting off. put, delete, getBytes and postFile report without being asked.
    const std::vector<Case> cases = {
        {"get without cashier", [&] { return client->get(base, path); }, false},
        {"get with cashier", [&] { return client->get(base, path, cashier); }, true},
        {"post without cashier", [&] { return client->post(base, path); }, false},
        {"post with cashier", [&] { return client->post(base, path, {}, cashier); }, true},
        {"post not reporting", [&] { return client->post(base, path, {}, cashierQuiet); }, false},
        {"put", [&] { return client->put(base, path, Json::object(), false); }, true},
        {"delete", [&] { return client->del(base, path, false); }, true},
        {"getBytes", [&] { return client->getBytes(base, path); }, true},
        {"postFile", [&] { return client->postFile(base, path, file); }, true},
    };
    for (const Case &c : cases) {
        calls = 0;
        const auto outcome = waitOutcome(c.call());
        ASSERT_TRUE(outcome.ok()) << c.name;
        EXPECT_EQ(outcome.value->statusCode, 401) << c.name;  // still returned to the caller
        // The count is compared exactly, so a callback that ran twice for one answer would fail as
        // well.
        EXPECT_EQ(calls, c.reports ? 1 : 0) << c.name;
    }
}

TEST_F(ApiClientTest, AnUnauthorizedAnswerToAnEarlierTokenLeavesTheNewSessionAlone) {
    int calls = 0;
    client->setOnUnauthorized([&calls] { ++calls; });
    client->setTokens(QStringLiteral("old"));
    api.route("GET", kPath, [](const StandInRequest &) { return StandInReply::error(401, QStringLiteral("UNAUTHENTICATED")); });
    ApiCallOptions cashier;
    cashier.withCashier = true;
    const QString base = api.baseUrl();
    const QString path = QStringLiteral("/things");

    // Sent under the old token; a new sign-in replaces it before the answer comes.
    QCoro::Task<ApiResponse> late = client->get(base, path, cashier);
    // The task above has already started and built its headers, so this changes what the client
    // holds but not what was sent. The recorded "Bearer old" below confirms that order.
    client->setTokens(QStringLiteral("new"));
    const auto answered = waitOutcome(std::move(late));
    ASSERT_TRUE(answered.ok());
    EXPECT_EQ(answered.value->statusCode, 401);  // still the caller's answer
    // The refusal concerns a token the client no longer holds; running the callback here would
    // sign out the user who has just signed in.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(api.requestsTo("GET", kPath).front().header("authorization"), QByteArray("Bearer old"));

    // A refusal of the token still held ends the session.
    ASSERT_TRUE(waitOutcome(client->get(base, path, cashier)).ok());
    // This request carried "new", which was still the held token when the 401 came, so the count
    // goes from 0 to 1.
    EXPECT_EQ(calls, 1);
}

TEST_F(ApiClientTest, RequestsInFlightTogetherEachReportTheirUnauthorized) {
    int calls = 0;
    client->setOnUnauthorized([&calls] { ++calls; });
    client->setTokens(QStringLiteral("expired"));
    api.route("GET", kPath, [](const StandInRequest &) {
        // The delay keeps each request open long enough for the others to start before the first
        // answer.
        return StandInReply::error(401, QStringLiteral("UNAUTHENTICATED")).after(100);
    });
    ApiCallOptions cashier;
    cashier.withCashier = true;
    const QString base = api.baseUrl();
    const QString path = QStringLiteral("/things");
    // A coroutine lambda reaches its captures through the lambda object, so it is kept in a named
    // variable that outlives the task. Calling a temporary lambda here would leave the captures
    // dangling after the first suspension.
    auto all = [&]() -> QCoro::Task<std::vector<int>> {
        // All three calls are started before the first co_await; awaiting each one right away
        // would run them one after another.
        auto a = client->get(base, path, cashier);
        auto b = client->get(base, path, cashier);
        auto c = client->get(base, path, cashier);
        std::vector<int> statuses;
        statuses.push_back((co_await std::move(a)).statusCode);
        statuses.push_back((co_await std::move(b)).statusCode);
        statuses.push_back((co_await std::move(c)).statusCode);
        co_return statuses;
    };
    const auto statuses = waitOutcome(all());
    ASSERT_TRUE(statuses.ok());
    EXPECT_EQ(*statuses.value, (std::vector<int>{401, 401, 401}));
    // The callback does not replace the token, so it is still the held one for each answer and
    // none of the three is dropped as outdated.
    EXPECT_EQ(calls, 3);
    // The bound is loose because how many connections are opened is up to the network layer; a
    // single one would mean no overlap was shown.
    EXPECT_GE(api.connectionCount(), 2);  // they really overlapped
}

TEST_F(ApiClientTest, ServerErrorsAreServerBusy) {
    for (int status : {500, 502, 503}) {
        // The reply has its own code and message, yet the helper demands that neither reaches the
        // caller: these statuses give the general busy text and an empty code, status and body.
        api.enqueue("GET", kPath,
                    StandInReply::error(status, QStringLiteral("ERR_DOWN"), QStringLiteral("down")));
        expectTransportError(waitOutcome(client->get(api.baseUrl(), QStringLiteral("/things"))),
                             ApiErrorKind::server, kServerBusy);
    }
}

TEST_F(ApiClientTest, RefusedDroppedAndResetConnectionsAreNetworkFailures) {
    // Nothing listens on a port that was just freed.
    QTcpServer probe;
    // Port 0 lets the system pick a free port.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    // The number has to be read before close(), since a server that is not listening reports port
    // 0.
    const quint16 freePort = probe.serverPort();
    probe.close();
    expectTransportError(
        waitOutcome(client->get(QStringLiteral("https://127.0.0.1:%1").arg(freePort), kPath)),
        ApiErrorKind::network, kAccountUnavailable);

    // An orderly close and a reset reach the client as different socket errors but must end in the
    // same kind and message.
    for (auto drop : {StandInReply::Drop::Close, StandInReply::Drop::Reset}) {
        // Qt may send a request again once on a connection that closed; drop every try.
        api.route("GET", kPath, [drop](const StandInRequest &) {
            return StandInReply::dropped(drop);
        });
        expectTransportError(waitOutcome(client->get(api.baseUrl(), QStringLiteral("/things"))),
                             ApiErrorKind::network, kAccountUnavailable);
    }
}

// A connection that closes before any reply byte is tried again by the network layer only a
// few times, and after a call that used those tries up not at all: a GET after such a failure
// still survives one dropped connection.
TEST_F(ApiClientTest, AGetSurvivesAConnectionClosedBeforeTheReplyAfterAnEarlierDroppedCall) {
    // A route, unlike a single queued reply, also drops the attempts the network layer makes by
    // itself, so the call is bound to fail.
    api.route("GET", kPath, [](const StandInRequest &) { return StandInReply::dropped(); });
    expectTransportError(waitOutcome(client->get(api.baseUrl(), QStringLiteral("/things"))),
                         ApiErrorKind::network, kAccountUnavailable);
    // The second round shows that one recovered call does not use up the recovery of the next.
    for (int round = 0; round < 2; ++round) {
        // The counter is shared through a pointer because the handler may be copied and its
        // captures are constant inside it; a plain int could not be decremented there.
        auto drops = std::make_shared<int>(1);
        api.route("GET", kPath, [drops](const StandInRequest &) {
            // The counter goes from 1 to 0 on the first request, which is dropped, and the next
            // one finds 0 and is answered.
            return (*drops)-- > 0 ? StandInReply::dropped() : StandInReply::ok(Json{{"n", 1}});
        });
        const qsizetype before = api.requests().size();
        const auto outcome = waitOutcome(client->get(api.baseUrl(), QStringLiteral("/things")));
        ASSERT_TRUE(outcome.ok()) << round << " " << outcome.failure();
        EXPECT_EQ(outcome.value->body["data"]["n"], 1);
        // Two requests per round: the dropped one and its repeat. One would mean nothing was
        // dropped, three that the client repeated too often.
        EXPECT_EQ(api.requests().size() - before, 2) << round;
    }
}

TEST_F(ApiClientTest, SlowRepliesAndStalledHandshakesTimeOut) {
    // The replies never come within the test, so only the limits can end the calls; the bounds
    // on the time taken are far below the reply's delay and far above the limits.
    ApiTimeouts slowReply = testTimeouts();
    // Only the receive limit is shortened, to 500 ms against a reply delayed by 600000 ms.
    slowReply.receive = 500ms;
    auto impatient = makeClient(slowReply);
    api.enqueue("GET", kPath, StandInReply::ok().after(600000));
    QElapsedTimer timer;
    timer.start();
    // A timeout has its own message, different from the one for refused or dropped connections,
    // although the error kind is the same.
    expectTransportError(waitOutcome(impatient->get(api.baseUrl(), QStringLiteral("/things"))),
                         ApiErrorKind::network, kNetworkErrorSetup);
    EXPECT_LT(timer.elapsed(), 60000);

    // A server that accepts the connection and never answers the TLS handshake.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    // The accepted sockets are only collected; nothing reads from or writes to them, so the
    // client's handshake stays unanswered.
    QList<QTcpSocket *> held;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (silent.hasPendingConnections()) held << silent.nextPendingConnection();
    });
    ApiTimeouts slowHandshake = testTimeouts();
    // The connect limit has to cover the TLS handshake too: the TCP connection itself succeeds at
    // once, so a limit on that alone would not end this call.
    slowHandshake.connect = 500ms;
    auto unshaken = makeClient(slowHandshake);
    timer.restart();
    expectTransportError(waitOutcome(unshaken->get(
                             QStringLiteral("https://127.0.0.1:%1").arg(silent.serverPort()),
                             kPath)),
                         ApiErrorKind::network, kNetworkErrorSetup);
    EXPECT_LT(timer.elapsed(), 60000);
}

TEST_F(ApiClientTest, AReplyLostOnAKeptAliveConnectionTimesOutAndTheNextCallWorks) {
    ApiTimeouts quick = testTimeouts();
    // Wide enough for the answered calls on a loaded machine.
    quick.receive = 5000ms;
    auto impatient = makeClient(quick);
    api.route("GET", kPath, [](const StandInRequest &) { return StandInReply::ok(); });
    // The stand-in reads the request and never answers it (within the test).
    api.enqueue("POST", kPath, StandInReply::ok().after(600000));

    // This answered call opens the connection that the POST below will reuse.
    const auto first = waitOutcome(impatient->get(api.baseUrl(), QStringLiteral("/things")));
    ASSERT_TRUE(first.ok()) << first.failure();
    QElapsedTimer timer;
    timer.start();
    expectTransportError(waitOutcome(impatient->post(api.baseUrl(), QStringLiteral("/things"),
                                                     Json{{"n", 1}})),
                         ApiErrorKind::network, kNetworkErrorSetup);
    EXPECT_LT(timer.elapsed(), 60000);
    // Two requests in all, so the POST that timed out was not sent again. The server may have
    // acted on it, and a repeat could do the work twice.
    ASSERT_EQ(api.requests().size(), 2);
    // The lost one went on the connection the first call left open.
    EXPECT_EQ(api.requests()[1].connection, api.requests()[0].connection);

    // The connection that still waits for its reply is not used again.
    const auto next = waitOutcome(impatient->get(api.baseUrl(), QStringLiteral("/things")));
    ASSERT_TRUE(next.ok()) << next.failure();
    EXPECT_EQ(next.value->statusCode, 200);
    // Exactly one more request, so the GET succeeded at its first try.
    ASSERT_EQ(api.requests().size(), 3);
    // A late answer to the POST could still arrive on the old connection and be taken for the
    // answer to this GET, hence the new connection.
    EXPECT_NE(api.requests()[2].connection, api.requests()[1].connection);
}

TEST_F(ApiClientTest, AReplyCutOffInsideItsBodyIsATransportFailure) {
    // The server committed and began its answer; the connection ended inside the body. Whatever
    // the status line said, the caller must not read the half of a body as the answer.
    Json data = Json::object();
    data["results"] = Json::array();
    // Two hundred entries give a long body, so the cut leaves a piece that begins like a proper
    // answer.
    for (int i = 0; i < 200; ++i) data["results"].push_back({{"client_uuid", "doc-" + std::to_string(i)}});
    // A success and a refusal are both tried, since either status line would mislead the caller if
    // the broken body were ignored.
    for (int status : {200, 422}) {
        StandInReply cut = StandInReply::ok(data, status);
        cut.drop = StandInReply::Drop::Cut;
        api.enqueue("POST", kPath, cut);
        ApiCallOptions keyed;
        keyed.idempotencyKey = QStringLiteral("key-1");
        const auto outcome =
            waitOutcome(client->post(api.baseUrl(), QStringLiteral("/things"), Json{{"n", 1}}, keyed));
        ASSERT_FALSE(outcome.ok()) << status;
        ASSERT_TRUE(outcome.apiError.has_value()) << outcome.otherError.value_or("");
        // The kind is network, which tells the caller that the result is unknown rather than
        // refused.
        EXPECT_EQ(outcome.apiError->kind(), ApiErrorKind::network) << status;
        // The status line did arrive, but it is withheld so that a caller who looks only at the
        // status cannot take the call as done.
        EXPECT_FALSE(outcome.apiError->statusCode().has_value()) << status;
    }
}

TEST_F(ApiClientTest, APostWithoutAKeyIsNotSentAgainWhenItsKeptAliveConnectionDies) {
    const QString login = QStringLiteral("/api/v2/auth/login");
    api.route("GET", kPath, [](const StandInRequest &) { return StandInReply::ok(); });
    // The server reads the sign-in and the connection dies before any answer.
    api.route("POST", login, [](const StandInRequest &) { return StandInReply::dropped(); });

    // Opens the connection first, because the case in question arises only on a connection that is
    // being reused.
    ASSERT_TRUE(waitOutcome(client->get(api.baseUrl(), QStringLiteral("/things"))).ok());
    // No options are passed, so the request has no idempotency key and the server could not
    // recognise a repeat as the same sign-in.
    const auto outcome = waitOutcome(
        client->post(api.baseUrl(), QStringLiteral("/auth/login"), Json{{"username", "u"}, {"password", "p"}}));
    ASSERT_FALSE(outcome.ok());
    ASSERT_TRUE(outcome.apiError.has_value()) << outcome.otherError.value_or("");
    EXPECT_EQ(outcome.apiError->kind(), ApiErrorKind::network);
    EXPECT_FALSE(outcome.apiError->statusCode().has_value());
    const auto sent = api.requestsTo("POST", login);
    ASSERT_EQ(sent.size(), 1);  // exactly once: no silent second sign-in
    EXPECT_EQ(sent[0].connection, api.requestsTo("GET", kPath)[0].connection);  // it was kept alive

    // The next sign-in goes out on a new connection and is answered.
    api.route("POST", login, [](const StandInRequest &) { return StandInReply::ok({{"token", "t"}}); });
    const auto again = waitOutcome(client->post(api.baseUrl(), QStringLiteral("/auth/login"), Json{{"username", "u"}}));
    ASSERT_TRUE(again.ok()) << again.failure();
    EXPECT_EQ(again.value->body["data"]["token"], "t");
    // The total counts the dropped sign-in and the answered one, so the new call was not repeated
    // either.
    EXPECT_EQ(api.requestsTo("POST", login).size(), 2);
}

TEST_F(ApiClientTest, AServerOutsideTheTrustStoreIsRefused) {
    ApiClientOptions options;  // the system's and the embedded roots, not the stand-in's
    auto stranger = ApiClient::create(options);
    api.route("GET", kPath, [](const StandInRequest &) { return StandInReply::ok(); });
    expectTransportError(waitOutcome(stranger->get(api.baseUrl(), QStringLiteral("/things"))),
                         ApiErrorKind::network, kConnectionInsecure);
    // The certificate is refused during the handshake, before any HTTP data is written, so no
    // header or token leaves the client.
    EXPECT_TRUE(api.requests().isEmpty());
}

TEST(ApiClientTrust, AnIntermediateCaIsNoTrustAnchor) {
    // The chain has three links: the root signs the intermediate, and the intermediate signs the
    // certificate the server presents.
    const TestCa root(QStringLiteral("Test Root"));
    const TestCa intermediate = root.issueIntermediate(QStringLiteral("Test Intermediate"));
    TenantStandIn api(intermediate.issueServer());
    ASSERT_TRUE(api.listen());

    const auto callWith = [&](QList<QSslCertificate> roots) {
        ApiClientOptions options;
        options.extraRoots = std::move(roots);
        // With the system's roots switched off, only the certificates passed in can decide the
        // result.
        options.withSystemRoots = false;
        auto client = ApiClient::create(options);
        // The client is local to the lambda, so the call has to be driven to its end here, before
        // the client is destroyed.
        return waitOutcome(client->get(api.baseUrl(), QStringLiteral("/health")));
    };
    // The intermediate alone ends no chain.
    expectTransportError(callWith({intermediate.certificate()}), ApiErrorKind::network,
                         kConnectionInsecure);
    // The root does, through the intermediate the server sends.
    const auto trusted = callWith({root.certificate()});
    ASSERT_TRUE(trusted.ok());
    EXPECT_EQ(trusted.value->statusCode, 200);
}

TEST_F(ApiClientTest, RedirectsStayWithinTheOrigin) {
    client->setTokens(QStringLiteral("cashier"), QStringLiteral("device"));
    ApiCallOptions both;
    both.withCashier = true;
    both.withDevice = true;

    // Same origin: followed, with the tokens.
    api.enqueue("GET", kPath, StandInReply::redirect(api.baseUrl() + QStringLiteral("/moved")));
    // The redirect target answers from its own path, so a request recorded there proves that the
    // client followed it.
    api.route("GET", QStringLiteral("/api/v2/moved"),
              [](const StandInRequest &) { return StandInReply::ok({{"moved", true}}); });
    const auto followed = waitOutcome(client->get(api.baseUrl(), QStringLiteral("/things"), both));
    ASSERT_TRUE(followed.ok());
    EXPECT_EQ(followed.value->statusCode, 200);
    const auto moved = api.requestsTo("GET", QStringLiteral("/api/v2/moved"));
    ASSERT_EQ(moved.size(), 1);
    // Following the redirect must not lose the token, or the moved address would refuse the call.
    EXPECT_EQ(moved[0].header("authorization"), "Bearer cashier");

    // Another origin (another port): not followed, so no token ever reaches it.
    TenantStandIn other;
    ASSERT_TRUE(other.listen());
    api.enqueue("GET", kPath, StandInReply::redirect(other.baseUrl() + QStringLiteral("/steal")));
    const auto refused = waitOutcome(client->get(api.baseUrl(), QStringLiteral("/things"), both));
    // The refused redirect surfaces as an exception, not as a 3xx response that the caller would
    // have to recognise.
    ASSERT_TRUE(refused.apiError.has_value());
    EXPECT_EQ(refused.apiError->kind(), ApiErrorKind::network);
    EXPECT_TRUE(other.requests().isEmpty());
}

TEST_F(ApiClientTest, BodiesComeBackAsJsonTextOrBytes) {
    // The four replies are consumed in the order of the calls below, so the two lists must stay in
    // step.
    api.enqueue("GET", kPath, StandInReply::raw(404, "<html>nope</html>", "text/html"));
    api.enqueue("GET", kPath, StandInReply::raw(200, "{broken", "application/json"));
    // The length is given because the data contains a zero byte, where a plain C string would end:
    // eight characters plus two bytes make 10.
    api.enqueue("GET", kPath, StandInReply::raw(200, QByteArray("%PDF-1.7\x00\x01", 10), "application/pdf"));
    api.enqueue("GET", kPath, StandInReply::json(422, Json::array({1, 2})));
    const QString base = api.baseUrl();
    const QString path = QStringLiteral("/things");

    const auto html = waitOutcome(client->get(base, path));
    ASSERT_TRUE(html.ok());
    // An HTML error page is still a response; its status remains readable and the body is kept as
    // text.
    EXPECT_EQ(html.value->statusCode, 404);
    EXPECT_FALSE(html.value->bodyIsJson);
    EXPECT_EQ(html.value->body, "<html>nope</html>");

    const auto broken = waitOutcome(client->get(base, path));
    ASSERT_TRUE(broken.ok());
    // The content type claimed JSON, but the flag follows whether the body could be parsed. The
    // raw text is kept instead of raising an error.
    EXPECT_FALSE(broken.value->bodyIsJson);
    EXPECT_EQ(broken.value->body, "{broken");

    const auto pdf = waitOutcome(client->getBytes(base, path));
    ASSERT_TRUE(pdf.ok());
    // getBytes must return the content untouched, including the zero byte that a conversion to
    // text could lose.
    EXPECT_EQ(pdf.value->bytes, QByteArray("%PDF-1.7\x00\x01", 10));

    const auto list = waitOutcome(client->get(base, path));
    ASSERT_TRUE(list.ok());
    EXPECT_EQ(list.value->statusCode, 422);
    EXPECT_TRUE(list.value->bodyIsJson);
    // A top-level array is accepted as JSON too, so callers must not assume that the body is an
    // object.
    EXPECT_EQ(list.value->body, Json::array({1, 2}));
}

TEST_F(ApiClientTest, PostFileSendsAMultipartImage) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("logo.png"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The escape ends at P, which is no hex digit, so this writes the single byte 0x89 and
        // then the letters. That byte is not valid UTF-8, so a body passed through text would not
        // match below.
        out.write("\x89PNG-bytes");
    }
    client->setTokens(QStringLiteral("cashier"));
    api.route("POST", kPath, [](const StandInRequest &) { return StandInReply::ok(); });
    const auto outcome = waitOutcome(client->postFile(api.baseUrl(), QStringLiteral("/things"), file));
    ASSERT_TRUE(outcome.ok());
    const StandInRequest &sent = api.requests().at(0);
    const QByteArray type = sent.header("content-type").value_or("");
    // Only the start is compared, because the boundary after it is chosen for each request.
    EXPECT_TRUE(type.startsWith("multipart/form-data; boundary=")) << type.constData();
    // The part is named image, and the file name is the bare name without the temporary directory,
    // so no local path is sent.
    EXPECT_TRUE(sent.body.contains("name=\"image\"; filename=\"logo.png\""));
    EXPECT_TRUE(sent.body.contains("\x89PNG-bytes"));
    EXPECT_EQ(sent.header("authorization"), "Bearer cashier");

    // A file that is not there fails before anything is sent.
    api.clearRequests();
    const auto missing = waitOutcome(
        client->postFile(api.baseUrl(), QStringLiteral("/things"), dir.filePath("none.png")));
    // The failure is a local one, so it arrives as otherError and not as an ApiException about the
    // network.
    EXPECT_TRUE(missing.otherError.has_value());
    EXPECT_TRUE(api.requests().isEmpty());
}

TEST_F(ApiClientTest, KeepsOneConnectionForManyRequests) {
    for (int i = 0; i < 5; ++i) {
        // Each call finishes before the next begins, so one connection is enough; calls that
        // overlap may open more.
        ASSERT_TRUE(waitOutcome(client->get(api.baseUrl(), QStringLiteral("/health"))).ok());
    }
    // A count of 5 would mean a new TLS handshake for every request.
    EXPECT_EQ(api.connectionCount(), 1);
}

TEST(ApiClientBaseUrl, BuildsTheTenantHostFromAValidSubdomainOnly) {
    const QString domain = ApiConfig::apiDomain();
    const auto url = ApiConfig::v2BaseUrl(QStringLiteral("my-store-1"));
    ASSERT_TRUE(url.has_value());
    // A configured origin replaces the tenant host altogether, so the expected address depends on
    // the configuration the tests run with.
    if (ApiConfig::apiOrigin().isEmpty()) {
        EXPECT_EQ(*url, QStringLiteral("https://my-store-1.") + domain + QStringLiteral("/api/v2"));
    } else {
        EXPECT_EQ(*url, ApiConfig::apiOrigin() + QStringLiteral("/api/v2"));
    }
    for (const char *bad : {"", "My-Store", "a.b", "evil.example/x?", "a--b", "-a", "a b"}) {
        EXPECT_FALSE(ApiConfig::v2BaseUrl(QString::fromUtf8(bad)).has_value()) << bad;
    }
}

}  // namespace kelu

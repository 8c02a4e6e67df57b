#include "support/tenant_fixture.h"
#include "support/vendor_web_routes.h"
#include "support/wait_outcome.h"

#include "data/services/signup_service.h"

#include <QUrl>

namespace kelu {

namespace {

class SignupServiceTest : public TenantFixture {
protected:
    void SetUp() override {
        TenantFixture::SetUp();
        vendor = std::make_shared<VendorWeb>();
        installVendorWebRoutes(api, vendor);
        // Both tokens are set although these requests must not use them. On a client without
        // tokens, the missing headers would show nothing.
        client->setTokens(QStringLiteral("user-token"), QStringLiteral("device-token"));
        // The locale and the platform given here come back in the options query as
        // "locale=en&platform=windows".
        service = std::make_unique<SignupService>(
            client, [] { return QStringLiteral("en"); }, QStringLiteral("windows"), api.origin());
    }

    // Every request to the vendor carries neither token nor key.
    void expectNoCredentials() {
        // Covers each request recorded so far, so it belongs at the end of a test. The trace adds
        // the path to a failure, which shows the request that carried the header.
        for (const StandInRequest &request : api.requests()) {
            SCOPED_TRACE(request.path.toStdString());
            EXPECT_FALSE(request.header("Authorization").has_value());
            EXPECT_FALSE(request.header("X-Device-Token").has_value());
            EXPECT_FALSE(request.header("Idempotency-Key").has_value());
        }
    }

    std::shared_ptr<VendorWeb> vendor;
    std::unique_ptr<SignupService> service;
};

TEST_F(SignupServiceTest, TheWizardsRoadToANewAccount) {
    const auto options = waitOutcome(service->options());
    ASSERT_TRUE(options.ok());
    EXPECT_EQ(options.value->mode, rest::SignupMode::native);
    ASSERT_EQ(options.value->countries.size(), 1u);
    EXPECT_EQ(options.value->countries[0].currency, QStringLiteral("ILS"));
    EXPECT_EQ(api.requests().last().query, QStringLiteral("locale=en&platform=windows"));

    EXPECT_FALSE(*waitOutcome(service->subdomainAvailable(QStringLiteral("demo"))).value);
    EXPECT_TRUE(*waitOutcome(service->subdomainAvailable(QStringLiteral("new-shop"))).value);

    const Json form = {{"store_name", "New Shop"}, {"subdomain", "new-shop"}, {"name", "Ola"},
                       {"email", "ola@example.com"}, {"phone", "0590000000"}, {"password", " pw "},
                       {"setup", {{"country", "PS"}, {"base_currency", "ILS"}}}, {"terms", true}};
    const auto started = waitOutcome(service->start(form));
    ASSERT_TRUE(started.ok());
    // The form must arrive unchanged. The password " pw " keeps its outer spaces, since trimming
    // it would store a different password from the one typed.
    EXPECT_EQ(vendor->lastSignupForm, form);
    // The id answered by the start ties the later steps together: status, verify and resend all
    // need it.
    const QString uuid = *started.value;

    EXPECT_EQ(*waitOutcome(service->status(uuid)).value, (rest::SignupStatus{false, false}));
    // The wrapper returns an int so that waitOutcome has a value to hold. The lambda captures by
    // reference, which works because it lives until the end of this statement and the waiting is
    // done within it.
    const auto wrong = waitOutcome([&]() -> QCoro::Task<int> {
        co_await service->verify(uuid, QStringLiteral("000000"));
        co_return 0;
    }());
    ASSERT_TRUE(wrong.apiError.has_value());
    EXPECT_EQ(wrong.apiError->statusCode(), 422);
    // The code is read from the vendor only after the resend has ended, so the verify uses
    // whatever code is current at that point.
    waitOutcome([&]() -> QCoro::Task<int> {
        co_await service->resend(uuid);
        co_await service->verify(uuid, vendor->mailedCode);
        co_return 0;
    }());
    EXPECT_EQ(vendor->resends, 1);
    // Both flags were false before the right code was given; now only the second has turned true.
    EXPECT_EQ(*waitOutcome(service->status(uuid)).value, (rest::SignupStatus{false, true}));
    expectNoCredentials();
}

TEST_F(SignupServiceTest, OptionsReading) {
    struct Case {
        const char *name;
        Json mode;
        rest::SignupMode expected;
    };
    // Only the exact lower-case words select the native or hidden mode. Another case, another type
    // or no value at all leads to the web sign-up.
    const std::vector<Case> cases = {
        {"native", "native", rest::SignupMode::native},
        {"hidden", "hidden", rest::SignupMode::hidden},
        {"other case", "Native", rest::SignupMode::web},
        {"number", 2, rest::SignupMode::web},
        {"absent", Json(), rest::SignupMode::web},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // Four currency entries become two: "x" is no object and is skipped, and the repeated
        // "ILS" keeps its place but takes the later name. The numeric code 1 is read as the text
        // "1".
        Json data = {{"currencies", Json::array({Json{{"code", 1}, {"name", 2}}, "x",
                                                 Json{{"code", "ILS"}, {"name", "Shekel"}},
                                                 Json{{"code", "ILS"}, {"name", "New Shekel"}}})},
                     {"countries", "none"}};
        // A null in the table stands for a missing key, so the mode is not added at all in that
        // case.
        if (!row.mode.is_null()) data["mode"] = row.mode;
        const rest::SignupOptions options = rest::SignupOptions::fromJson(data);
        EXPECT_EQ(options.mode, row.expected);
        ASSERT_EQ(options.currencies.size(), 2u);
        EXPECT_EQ(options.currencies[0], std::make_pair(QStringLiteral("1"), QStringLiteral("2")));
        EXPECT_EQ(options.currencies[1].second, QStringLiteral("New Shekel"));
        EXPECT_TRUE(options.countries.empty());
        EXPECT_TRUE(options.webUrl.isEmpty());
    }

    // A successful reply whose body is a list instead of an object must be an error, not a set of
    // empty options.
    api.enqueue("GET", QStringLiteral("/app-signup/options"), StandInReply::ok(Json::array()));
    EXPECT_TRUE(waitOutcome(service->options()).apiError.has_value());
}

TEST_F(SignupServiceTest, TheAccountCheckEncodesAndNeverFailsOnARefusal) {
    EXPECT_TRUE(*waitOutcome(service->subdomainAvailable(QStringLiteral("my shop/ü&x=1"))).value);
    // Decoding the query gives back the typed name in full, while the raw query has no space and
    // no bare "&x". Unencoded, the "&" would end the name early and turn "x=1" into a parameter of
    // its own.
    EXPECT_EQ(QUrl::fromPercentEncoding(api.requests().last().query.toUtf8()),
              QStringLiteral("subdomain=my shop/ü&x=1"));
    EXPECT_FALSE(api.requests().last().query.contains(QLatin1Char(' ')));
    EXPECT_FALSE(api.requests().last().query.contains(QStringLiteral("&x")));

    // Three answers that do not confirm the name: a refusal, the text "true" in place of a JSON
    // true, and a body that is not JSON. Each must read as not available, without an error.
    const std::vector<StandInReply> replies = {
        StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QStringLiteral("bad id")),
        StandInReply::json(200, Json{{"available", "true"}}),
        StandInReply::raw(200, "yes"),
    };
    for (const StandInReply &reply : replies) {
        api.enqueue("GET", QStringLiteral("/signup/check-subdomain"), reply);
        const auto outcome = waitOutcome(service->subdomainAvailable(QStringLiteral("x")));
        ASSERT_TRUE(outcome.ok());
        EXPECT_FALSE(*outcome.value);
    }
    // A server failure says nothing about the name, so here the caller gets an error instead of
    // "not available".
    api.enqueue("GET", QStringLiteral("/signup/check-subdomain"), StandInReply::json(500, Json::object()));
    EXPECT_TRUE(waitOutcome(service->subdomainAvailable(QStringLiteral("x"))).apiError.has_value());
}

// The id is put into the request path, so its slashes and question mark have to be encoded. Left
// as they are, "../.." could lead to another path, and everything after the "?" would become the
// query, taking "/status" with it.
TEST_F(SignupServiceTest, ASignupIdFromTheServerStaysOnePathSegment) {
    api.clearRequests();
    waitOutcome(service->status(QStringLiteral("../../admin?x=1")));
    // This has to stop the test when nothing was sent, because last() may not be called on an
    // empty list.
    ASSERT_FALSE(api.requests().isEmpty());
    EXPECT_TRUE(api.requests().last().path.startsWith(QStringLiteral("/app-signup/")));
    EXPECT_TRUE(api.requests().last().path.endsWith(QStringLiteral("/status")));
    EXPECT_TRUE(api.requests().last().query.isEmpty());
}

TEST_F(SignupServiceTest, ForgotPasswordAnswersTheServersMessage) {
    // A second service with an empty platform and its own language; the query of its request
    // carries only the locale.
    SignupService dialog(client, [] { return QStringLiteral("ar"); }, QString(), api.origin());
    const auto answered = waitOutcome(dialog.forgotPassword(QStringLiteral("ola@example.com")));
    ASSERT_TRUE(answered.ok());
    EXPECT_EQ(*answered.value, QStringLiteral("If the address is known, a reset link is on its way."));
    EXPECT_EQ(api.requests().last().query, QStringLiteral("locale=ar"));
    EXPECT_EQ(api.requests().last().json(), (Json{{"email", "ola@example.com"}}));

    api.enqueue("POST", QStringLiteral("/app-auth/forgot"), StandInReply::ok(Json::object()));
    // A success without a message gives an empty text and not an error, so the caller has to cope
    // with having nothing to show.
    EXPECT_EQ(*waitOutcome(dialog.forgotPassword(QStringLiteral("a@b.c"))).value, QString());

    api.enqueue("POST", QStringLiteral("/app-auth/forgot"),
                StandInReply::error(400, QStringLiteral("ERR_BAD_EMAIL"), QStringLiteral("Bad address")));
    const auto refused = waitOutcome(dialog.forgotPassword(QStringLiteral("a@b.c")));
    ASSERT_TRUE(refused.apiError.has_value());
    expectNoCredentials();
}

TEST(SignupStatus, OnlyTheValueTrueCounts) {
    EXPECT_EQ(rest::SignupStatus::fromJson(Json{{"failed", true}, {"ready", true}}), (rest::SignupStatus{true, true}));
    // A number, a text, null and an object are all read as false. Taking any of them for true
    // could report a sign-up as ready or failed too early.
    for (const Json &flag : {Json(1), Json("true"), Json(), Json::object()}) {
        EXPECT_EQ(rest::SignupStatus::fromJson(Json{{"failed", flag}, {"ready", flag}}), rest::SignupStatus())
            << flag.dump();
    }
    // A reply that is no object at all gives the default status, with both flags false.
    EXPECT_EQ(rest::SignupStatus::fromJson(Json("ready")), rest::SignupStatus());
}

}  // namespace

}  // namespace kelu

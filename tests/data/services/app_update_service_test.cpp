/*
 * Covers the check for a newer release and the reading of its reply. The service tests send real
 * requests through the client to the fixture's api, whose routes answer from the shared vendor
 * state, so changing vendor between two checks changes the next reply. A reply queued with enqueue
 * is used instead of the route for one request. The AppUpdateInfo tests need no server: they hand
 * JSON to fromJson and look at the fields and at downloadUrl.
 */
#include "support/tenant_fixture.h"
#include "support/vendor_web_routes.h"
#include "support/wait_outcome.h"

#include "data/services/app_update_service.h"

namespace kelu {

namespace {

class AppUpdateServiceTest : public TenantFixture {
protected:
    void SetUp() override {
        // Runs first, because the lines below use the api and client of the base fixture.
        TenantFixture::SetUp();
        vendor = std::make_shared<VendorWeb>();
        installVendorWebRoutes(api, vendor);
        // Both tokens are set on purpose, so that their absence from the request shows that the
        // check leaves them out.
        client->setTokens(QStringLiteral("user-token"), QStringLiteral("device-token"));
        // The language is passed as a function and the address is the bare origin, without the
        // tenant's API path.
        service = std::make_unique<AppUpdateService>(client, [] { return QStringLiteral("ar"); },
                                                     AppVersion{QStringLiteral("1.4.2 beta"), QStringLiteral("87")},
                                                     api.origin());
    }

    std::shared_ptr<VendorWeb> vendor;
    std::unique_ptr<AppUpdateService> service;
};

TEST_F(AppUpdateServiceTest, TheServerDecidesFromTheVersionSent) {
    const auto none = waitOutcome(service->check());
    ASSERT_TRUE(none.ok());
    // The outcome holds an optional of its own: a successful call with an empty value means that
    // there is no update.
    EXPECT_FALSE(none.value->has_value());
    const StandInRequest request = api.requests().last();
    EXPECT_EQ(request.path, QStringLiteral("/app-releases/check"));
    EXPECT_EQ(request.query, QStringLiteral("platform=windows&version=1.4.2%20beta&build=87&locale=ar"));
    EXPECT_FALSE(request.header("Authorization").has_value());
    EXPECT_FALSE(request.header("X-Device-Token").has_value());

    // Build 90 is above the 87 that the service sends, so the same call now gets an offer.
    vendor->latestBuild = 90;
    vendor->updateExtra = {{"url", " https://kelu.app/dl/setup.exe "}, {"notes", "Faster"}, {"mandatory", true}};
    const auto offered = waitOutcome(service->check());
    ASSERT_TRUE(offered.ok() && offered.value->has_value());
    const rest::AppUpdateInfo &info = **offered.value;
    EXPECT_EQ(info.latest, QStringLiteral("2.0.0"));
    EXPECT_EQ(info.installed, QStringLiteral("1.4.2 beta"));
    EXPECT_TRUE(info.mandatory);
    EXPECT_EQ(info.notes, QStringLiteral("Faster"));
    // The blanks around the address in the reply are trimmed here.
    EXPECT_EQ(info.downloadUrl(), QStringLiteral("https://kelu.app/dl/setup.exe"));
}

TEST_F(AppUpdateServiceTest, OnlyTheValueTrueOffersAnUpdate) {
    // Only the JSON boolean true counts. The text "true" and the number 1 are refused as well, and
    // the null entry is the case where the key is left out.
    for (const Json &flag : {Json(false), Json("true"), Json(1), Json()}) {
        SCOPED_TRACE(flag.dump());
        Json data = {{"latest", "2.0.0"}};
        if (!flag.is_null()) data["update_available"] = flag;
        api.enqueue("GET", QStringLiteral("/app-releases/check"), StandInReply::ok(data));
        const auto outcome = waitOutcome(service->check());
        ASSERT_TRUE(outcome.ok());
        EXPECT_FALSE(outcome.value->has_value());
    }
    // Data that is no object is an error, not a quiet "no update".
    api.enqueue("GET", QStringLiteral("/app-releases/check"), StandInReply::ok(Json::array()));
    EXPECT_TRUE(waitOutcome(service->check()).apiError.has_value());
    api.enqueue("GET", QStringLiteral("/app-releases/check"),
                StandInReply::error(404, QStringLiteral("ERR_NOT_FOUND"), QStringLiteral("gone")));
    EXPECT_TRUE(waitOutcome(service->check()).apiError.has_value());
}

TEST(AppUpdateInfo, ReadsTextsAsGivenAndOnlyTrueAsMandatory) {
    const rest::AppUpdateInfo info = rest::AppUpdateInfo::fromJson(Json::parse(
        R"({"installed":"1.4.2","latest":2,"url":"","store_url":null,"notes":" new ","mandatory":"true"})"));
    EXPECT_EQ(info.installed, QStringLiteral("1.4.2"));
    // A number is taken over as its text, so 2 becomes "2".
    EXPECT_EQ(info.latest, QStringLiteral("2"));
    // An empty text is a text, unlike a null.
    EXPECT_EQ(info.url, QString());
    EXPECT_FALSE(info.storeUrl.has_value());
    EXPECT_EQ(info.notes, QStringLiteral(" new "));
    EXPECT_FALSE(info.mandatory);
    for (const Json &flag : {Json(1), Json("yes"), Json()}) {
        EXPECT_FALSE(rest::AppUpdateInfo::fromJson(Json{{"mandatory", flag}}).mandatory) << flag.dump();
    }
    EXPECT_TRUE(rest::AppUpdateInfo::fromJson(Json{{"mandatory", true}}).mandatory);
}

TEST(AppUpdateInfo, TheDownloadAddressIsAnHttpsAddressOnly) {
    struct Case {
        const char *name;
        Json json;
        // Empty when no address may be offered.
        std::optional<QString> expected;
    };
    // The store address wins as soon as it is not blank, and only the chosen one is tested. A
    // store address of two blanks falls back to url, but a plain http one gives nothing, even
    // though the url beside it would pass. In the user info row the real host is the part after
    // the @, and such an address is refused whatever stands before it.
    const std::vector<Case> cases = {
        {"store first", Json{{"store_url", "https://store.example/kelu"}, {"url", "https://kelu.app/a.exe"}},
         QStringLiteral("https://store.example/kelu")},
        {"blank store", Json{{"store_url", "  "}, {"url", "https://kelu.app/a.exe"}},
         QStringLiteral("https://kelu.app/a.exe")},
        {"both blank", Json{{"store_url", ""}, {"url", " "}}, std::nullopt},
        {"neither", Json::object(), std::nullopt},
        {"plain http", Json{{"url", "http://kelu.app/a.exe"}}, std::nullopt},
        {"file", Json{{"url", "file:///C:/Windows/System32/calc.exe"}}, std::nullopt},
        {"script", Json{{"url", "javascript:alert(1)"}}, std::nullopt},
        {"no host", Json{{"url", "https:///a.exe"}}, std::nullopt},
        {"user info", Json{{"url", "https://kelu.app@evil.example/a.exe"}}, std::nullopt},
        {"insecure store first", Json{{"store_url", "http://store.example"}, {"url", "https://kelu.app/a.exe"}},
         std::nullopt},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(rest::AppUpdateInfo::fromJson(row.json).downloadUrl(), row.expected);
    }
}

}  // namespace

}  // namespace kelu

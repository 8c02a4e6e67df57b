// The local demo tenant over real HTTPS, as the till talks to it: both cashiers sign in with
// their rights, the account offers the till and the back office, the catalog carries the
// currency's symbol and receipt templates with content, and a shift's figures follow the sales
// and returns uploaded while it is open (a document sent again counts once).
#include "support/demo_tenant.h"
#include "support/tenant_fixture.h"
#include "support/wait_outcome.h"

#include "data/network/api_client.h"

namespace kelu {

namespace {

// Signs cashiers in to a freshly installed demo tenant, uploads shifts, sales, returns and bills
// by POST, and compares the figures a later GET gives back. Each test calls signIn before its
// first request, because that leaves the client holding the cashier's and the device's token.
// Requests go through call, which expects status 200 and unwraps the data field; opening a session
// at /pos-sessions is posted directly, as it answers 201. The order of uploads matters: a document
// belongs to a shift only when that shift is open as it arrives.
class DemoTenantTest : public TenantFixture {
protected:
    // The base fixture runs first, since installDemoTenant works on the api it provides.
    void SetUp() override {
        TenantFixture::SetUp();
        demo = installDemoTenant(api);
    }

    // Any method other than "GET" is sent as a POST, and a GET drops the body. A wrong status is
    // recorded as a failure, but the data field is still returned.
    Json call(const char *method, const QString &path, std::optional<Json> body = std::nullopt) {
        ApiCallOptions options;
        options.withCashier = true;
        options.withDevice = true;
        // Converted to a string first, because comparing two char pointers would compare addresses
        // and not text.
        const ApiResponse response = std::string(method) == "GET"
                                         ? valueOf(client->get(api.baseUrl(), path, options))
                                         : valueOf(client->post(api.baseUrl(), path, std::move(body), options));
        EXPECT_EQ(response.statusCode, 200) << path.toStdString() << " " << response.body.dump();
        return jsonField(response.body, "data");
    }

    // Signs the user in on a registered device; the attach answer.
    Json signIn(const QString &user) {
        // Drops what an earlier signIn in the same test set, so the next user's login does not
        // start from the previous cashier's tokens.
        client->setTokens();
        const Json session = call("POST", QStringLiteral("/auth/login"), Json{{"username", user.toStdString()}, {"password", "s3cret pass"}});
        const Json device = call("POST", QStringLiteral("/device/register"), Json{{"device_uuid", "demo-device"}});
        // Set only once both answers are in; the attach call below is the first request to go out
        // with the two new tokens.
        client->setTokens(QString::fromStdString(asString(session["token"])), QString::fromStdString(asString(device["token"])));
        // Kept because signIn returns only the cashier of the attach answer, while the login
        // answer holds the list of services.
        lastSession = session;
        return call("POST", QStringLiteral("/auth/attach"))["cashier"];
    }

    // A minimal invoice without lines, so a shift's figures can come only from the total and the
    // payments. The total is sent as text with six decimals: 50 becomes "50.000000".
    static Json sale(const char *uuid, double total, Json payments) {
        return Json{{"client_uuid", uuid}, {"grand_total", std::to_string(total)}, {"payments", std::move(payments)},
                    {"lines", Json::array()}};
    }

    DemoTenant demo;
    Json lastSession;
};

}  // namespace

TEST_F(DemoTenantTest, TwoCashiersOneWithEveryRightOfTheTillAndTheBuiltServices) {
    const Json full = signIn(QStringLiteral("cashier1"));
    for (const char *right : {"can_return", "can_receipt", "can_edit_price", "can_cancel", "can_define_product"}) {
        EXPECT_EQ(full[right], true) << right;
    }
    EXPECT_GT(asDouble(full["discount_limit"]), 0);
    // Has to come before the second signIn, which overwrites lastSession. The comparison is of
    // whole arrays, so the order of the services counts too.
    EXPECT_EQ(lastSession["services"], Json::array({"pos", "sales", "accounting"}));
    const Json plain = signIn(QStringLiteral("cashier2"));
    EXPECT_EQ(plain["name"], "Omar");
    for (const char *right : {"can_return", "can_receipt", "can_edit_price", "can_cancel", "can_define_product"}) {
        EXPECT_EQ(plain[right], false) << right;
    }
    // No discount limit is null here, not zero.
    EXPECT_TRUE(plain["discount_limit"].is_null());

    const Json catalog = demoCatalog();
    EXPECT_EQ(catalog["company"]["currency_symbol"], "₪");
    // Without this stop an empty list would skip the loop below and pass.
    ASSERT_FALSE(catalog["print_templates"].empty());
    for (const Json &receipt : catalog["print_templates"]) {
        EXPECT_GE(receipt["definition"]["blocks"].size(), 5u) << receipt["lang"];
    }
}

TEST_F(DemoTenantTest, AShiftCountsTheSalesAndReturnsUploadedWhileItIsOpen) {
    signIn(QStringLiteral("cashier1"));
    // A sale before any shift counts nowhere.
    call("POST", QStringLiteral("/pos/sync"), Json{{"invoices", Json::array({sale("s-0", 9, Json::array({{{"method", "cash"}, {"amount", "9"}}}))})}});
    // Opened only after s-0 went up, so that sale's 9 must be missing from all the figures below.
    call("POST", QStringLiteral("/pos/sync"),
         Json{{"sessions", Json::array({{{"action", "open"}, {"client_uuid", "shift-1"}, {"opening_float", "100"}}})}});
    // One sale split over cash 30 and card 20, one paid wholly in cash with 25: two invoices but
    // three payments.
    Json two = Json::array({sale("s-1", 50, Json::array({{{"method", "cash"}, {"amount", "30"}}, {{"method", "card"}, {"amount", "20"}}})),
                            sale("s-2", 25, Json::array({{{"method", "cash"}, {"amount", "25"}}}))});
    two[0]["local_number"] = "S92A6-0003";
    call("POST", QStringLiteral("/pos/sync"), Json{{"invoices", two}});
    // Sent again (a retry): nothing counts twice.
    call("POST", QStringLiteral("/pos/sync"), Json{{"invoices", two}});
    // The return names no payment method, yet its total is taken off the expected cash.
    call("POST", QStringLiteral("/pos/sync"),
         Json{{"returns", Json::array({{{"client_uuid", "r-1"}, {"grand_total", "10"}, {"lines", Json::array()}}})}});

    const Json shift = call("GET", QStringLiteral("/pos/session"));
    EXPECT_EQ(asInt(shift["invoices_count"]), 2);
    EXPECT_DOUBLE_EQ(asDouble(shift["sales_total"]), 75);
    EXPECT_DOUBLE_EQ(asDouble(shift["cash_receipts"]), 55);
    EXPECT_DOUBLE_EQ(asDouble(shift["card_receipts"]), 20);
    EXPECT_DOUBLE_EQ(asDouble(shift["returns_total"]), 10);
    // Opening float 100 plus cash 55 (30 + 25) less the return of 10; the card's 20 is not in the
    // drawer.
    EXPECT_DOUBLE_EQ(asDouble(shift["expected_cash"]), 145);
    const Json detail = call("GET", QStringLiteral("/pos/sessions/") + QString::number(asInt(shift["id"])));
    EXPECT_EQ(detail["counts"], (Json{{"invoices", 2}, {"returns", 1}}));
    EXPECT_EQ(detail["invoices"].size(), 2u);
    // The shift lists a sale under the number its slip was printed with.
    std::vector<std::string> numbers;
    for (const Json &invoice : detail["invoices"]) numbers.push_back(asString(invoice["doc_number"]));
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), "S92A6-0003"), numbers.end());
    // One receipt for each payment, not for each sale: two of s-1 and one of s-2.
    EXPECT_EQ(detail["receipts"].size(), 3u);
    // The back office lists the same shift with its figures.
    const Json rows = call("GET", QStringLiteral("/pos-sessions?page=1&per_page=25"));
    ASSERT_TRUE(rows.is_array());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(asInt(rows[0]["invoices_count"]), 2);
}

}  // namespace kelu

namespace kelu {

TEST_F(DemoTenantTest, ASessionTheBackOfficeOpensIsListedBesideTheTillsShiftsOnEveryRead) {
    signIn(QStringLiteral("cashier1"));
    call("POST", QStringLiteral("/pos/sync"),
         Json{{"sessions", Json::array({{{"action", "open"}, {"client_uuid", "shift-1"}, {"opening_float", "100"}}})}});
    ApiCallOptions options;
    options.withCashier = true;
    options.withDevice = true;
    // Posted without call, which would report the 201 of a created session as a failure.
    const ApiResponse opened = valueOf(client->post(api.baseUrl(), QStringLiteral("/pos-sessions"),
                                                    Json{{"opening_float", 50}, {"cash_account_id", 12}}, options));
    ASSERT_EQ(opened.statusCode, 201) << opened.body.dump();
    const std::int64_t id = asInt(jsonField(jsonField(opened.body, "data"), "id"));
    // Read twice to show that listing the sessions neither drops nor doubles a row.
    for (int read = 0; read < 2; ++read) {
        SCOPED_TRACE(read);
        const Json rows = call("GET", QStringLiteral("/pos-sessions?page=1&per_page=25"));
        ASSERT_TRUE(rows.is_array());
        ASSERT_EQ(rows.size(), 2u);
        // Either position is accepted, so the test does not depend on the list's order.
        EXPECT_TRUE(asInt(rows[0]["id"]) == id || asInt(rows[1]["id"]) == id);
    }
    EXPECT_EQ(asInt(call("GET", QStringLiteral("/pos-sessions/") + QString::number(id))["id"]), id);
}

}  // namespace kelu

namespace kelu {

TEST_F(DemoTenantTest, ARestaurantBillPostedWithNoShiftOpenOpensOneWithAZeroFloatAndCountsOnce) {
    signIn(QStringLiteral("restaurant1"));
    // Proves that no shift is open yet, so the one found further down was opened by the bill.
    EXPECT_TRUE(call("GET", QStringLiteral("/pos/session")).is_null());
    // The voided card payment of 50 must not reach the card receipts, which stay at 0.
    const Json bill = {{"uuid", "bill-1"},
                       {"status", "POSTED"},
                       {"grand_total", 108.9},
                       {"customer_name", nullptr},
                       {"payments", Json::array({{{"method", "cash"}, {"amount", 108.9}, {"status", "COMPLETED"}},
                                                 {{"method", "card"}, {"amount", 50}, {"status", "VOIDED"}}})}};
    const Json open = {{"uuid", "bill-2"}, {"status", "OPEN"}, {"grand_total", 20}, {"payments", Json::array()}};
    // Posted once, then sent again by a retry; a bill still open counts nowhere.
    for (int i = 0; i < 2; ++i) {
        const Json reply = call("POST", QStringLiteral("/hub/sync"), Json{{"bills", Json::array({bill, open})}});
        // The repeat is answered "posted" like the first upload, so a retry looks like a success
        // to the sender.
        EXPECT_EQ(reply["bills"][0]["status"], "posted");
    }
    const Json shift = call("GET", QStringLiteral("/pos/session"));
    ASSERT_TRUE(shift.is_object()) << shift.dump();
    EXPECT_EQ(shift["status"], "open");
    EXPECT_DOUBLE_EQ(asDouble(shift["opening_float"]), 0);
    EXPECT_EQ(asInt(shift["invoices_count"]), 1);
    EXPECT_DOUBLE_EQ(asDouble(shift["cash_receipts"]), 108.9);
    EXPECT_DOUBLE_EQ(asDouble(shift["card_receipts"]), 0);
    // Float 0 plus the bill's cash of 108.9; counting the retry as well would give 217.8.
    EXPECT_DOUBLE_EQ(asDouble(shift["expected_cash"]), 108.9);
}

}  // namespace kelu

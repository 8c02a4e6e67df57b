// The demo company as one company wherever a person looks, over real HTTPS through the program's
// own API classes: a customer search with a space finds the customers of that name, a
// standalone till receipt counts in the open shift once, a till sale is a posted document of
// the back office's sales list, its reports and its dashboard, the till's catalog names what the
// back office names and charges the store's tax, and the dashboard's cash is the cash position.
#include "support/demo_back_office.h"
#include "support/demo_tenant.h"
#include "support/tenant_fixture.h"
#include "support/wait_outcome.h"

#include "data/api/parties/parties_api.h"
#include "data/api/reports/reports_api.h"
#include "data/api/sales/sales_api.h"
#include "data/api/treasury/treasury_api.h"
#include "data/network/api_client.h"
#include "data/v2/v2_api.h"

#include <QUrl>

namespace kelu {

namespace {

class DemoBackOfficeTest : public TenantFixture {
protected:
    void SetUp() override {
        TenantFixture::SetUp();
        demo = installDemoTenant(api);
        store = installDemoBackOffice(api, demo);
        v2 = std::make_shared<V2Api>(client, api.baseUrl());
        signIn();
    }

    // cashier1 on a registered device, as the till signs in.
    void signIn() {
        ApiCallOptions options;
        options.withCashier = true;
        options.withDevice = true;
        const ApiResponse session = valueOf(client->post(api.baseUrl(), QStringLiteral("/auth/login"),
                                                         Json{{"username", "cashier1"}, {"password", "s3cret pass"}}, options));
        ASSERT_EQ(session.statusCode, 200) << session.body.dump();
        const ApiResponse device = valueOf(client->post(api.baseUrl(), QStringLiteral("/device/register"),
                                                        Json{{"device_uuid", "demo-device"}}, options));
        ASSERT_EQ(device.statusCode, 200) << device.body.dump();
        client->setTokens(QString::fromStdString(asString(session.body["data"]["token"])),
                          QString::fromStdString(asString(device.body["data"]["token"])));
    }

    Json post(const QString &path, Json body, const QString &key = {}) {
        V2PostOptions options;
        options.idempotencyKey = key;
        auto sent = waitOutcome(v2->post(path, std::move(body), options));
        EXPECT_TRUE(sent.ok()) << path.toStdString() << ": " << sent.failure();
        return sent.ok() ? *sent.value : Json();
    }
    Json get(const QString &path) {
        auto read = waitOutcome(v2->get(path));
        EXPECT_TRUE(read.ok()) << path.toStdString() << ": " << read.failure();
        return read.ok() ? *read.value : Json();
    }

    void openShift(double openingFloat) {
        post(QStringLiteral("/pos/sync"),
             Json{{"sessions", Json::array({{{"action", "open"}, {"client_uuid", "shift-1"}, {"opening_float", std::to_string(openingFloat)}}})}});
    }

    // The till's product of a barcode in the catalog the till downloads.
    Json tillProduct(const std::string &barcode) {
        const Json catalog = get(QStringLiteral("/pos/bootstrap"));
        for (const Json &product : catalog["items"]) {
            for (const Json &code : product["barcodes"]) {
                if (asString(code["barcode"]) == barcode) return product;
            }
        }
        ADD_FAILURE() << "no till product " << barcode;
        return Json();
    }

    const Json *backOfficeItem(const std::string &barcode) {
        for (const Json &item : store->collection("items")) {
            if (asString(item["barcodes"][0]["barcode"]) == barcode) return &item;
        }
        return nullptr;
    }

    DemoTenant demo;
    std::shared_ptr<ErpStore> store;
    std::shared_ptr<V2Api> v2;
};

}  // namespace

TEST_F(DemoBackOfficeTest, ACustomerSearchWithASpaceFindsTheCustomersOfThatName) {
    std::size_t named = 0;
    for (const Json &party : store->collection("parties")) named += asString(party["name"]) == "أحمد الحلبي";
    ASSERT_GE(named, 2u);
    PartiesApi parties(v2);
    const Paginated<rest::Party> found =
        valueOf(parties.parties(1, QStringLiteral("أحمد الحلبي"), QStringLiteral("customer")));
    EXPECT_EQ(found.total, std::int64_t(named));
    for (const rest::Party &party : found.data) EXPECT_EQ(party.name, "أحمد الحلبي");
    // The pickers' lookup reads its query the same way.
    EXPECT_EQ(valueOf(parties.customers(QStringLiteral("أحمد الحلبي"))).size(), named);
}

TEST_F(DemoBackOfficeTest, AQueryValueIsReadAsAFormSendsIt) {
    // A plus is a space, an escaped plus a plus, and the escapes are read as UTF-8.
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("q=%D8%A3%D8%AD%D9%85%D8%AF+%D8%A7%D9%84%D8%AD%D9%84%D8%A8%D9%8A"), QStringLiteral("أحمد الحلبي")},
        {QStringLiteral("q=a%2Bb"), QStringLiteral("a+b")},
        {QStringLiteral("page=2&q=a%20b"), QStringLiteral("a b")},
        {QStringLiteral("qq=x&q="), QString()},
        {QStringLiteral("page=2"), QString()},
    };
    for (const auto &[query, value] : cases) {
        StandInRequest request;
        request.query = query;
        EXPECT_EQ(request.queryValue(QStringLiteral("q")), value) << query.toStdString();
    }
}

TEST_F(DemoBackOfficeTest, AStandaloneReceiptCountsInTheOpenShiftOnce) {
    openShift(100);
    // The receipt as the till sends it; sent again under its key after a lost answer.
    const Json receipt{{"purpose", "advance"}, {"post", true}, {"reference", "R-7"}, {"client_uuid", "receipt-1"},
                       {"lines", Json::array({{{"method", "cash"}, {"amount", 30}}})}};
    const Json made = post(QStringLiteral("/receipts"), receipt, QStringLiteral("receipt-1"));
    post(QStringLiteral("/receipts"), receipt, QStringLiteral("receipt-1"));

    const Json shift = get(QStringLiteral("/pos/session"));
    EXPECT_DOUBLE_EQ(asDouble(shift["cash_receipts"]), 30);
    EXPECT_DOUBLE_EQ(asDouble(shift["expected_cash"]), 130);
    const Json detail = get(QStringLiteral("/pos/sessions/") + QString::number(asInt(shift["id"])));
    ASSERT_EQ(detail["receipts"].size(), 1u) << detail.dump();
    EXPECT_TRUE(detail["receipts"][0]["invoice_id"].is_null());
    EXPECT_EQ(detail["receipts"][0]["doc_number"], made["number"]);
    EXPECT_DOUBLE_EQ(asDouble(detail["receipts"][0]["grand_total"]), 30);
    // The back office holds it as a posted receipt voucher, once.
    TreasuryApi treasury(v2);
    VoucherListQuery query;
    query.q = QString::fromStdString(asString(made["number"]));
    const Paginated<rest::Voucher> vouchers = valueOf(treasury.vouchers(TreasuryApi::kReceipts, query));
    ASSERT_EQ(vouchers.data.size(), 1u);
    EXPECT_TRUE(vouchers.data[0].isPosted());
    EXPECT_DOUBLE_EQ(vouchers.data[0].total, 30);
}

TEST_F(DemoBackOfficeTest, ATillSaleIsAPostedDocumentOfTheBackOfficesSalesListReportAndDashboard) {
    const Json product = tillProduct("7291000005");
    const Json &customer = store->collection("parties").front();
    ReportsApi reports(v2);
    const rest::DashboardSummary before = valueOf(reports.dashboard());
    openShift(0);
    // Two at the till's price, paid in cash: what the till uploads.
    const double price = asDouble(product["prices"][0]["price"]);
    const Json sale{{"client_uuid", "till-sale-1"},
                    {"local_number", "S92A6-0003"},
                    {"party_id", customer["id"]},
                    {"customer_name", customer["name"]},
                    {"prices_include_tax", true},
                    {"discount_percent", "0"},
                    {"discount_amount", "0"},
                    {"grand_total", std::to_string(2 * price)},
                    {"lines", Json::array({{{"item_id", product["id"]}, {"item_unit_id", nullptr}, {"qty", "2"},
                                            {"unit_price", std::to_string(price)}, {"discount_percent", "0"},
                                            {"discount_amount", "0"}, {"promotion_discount", "0"}}})},
                    {"payments", Json::array({{{"method", "cash"}, {"amount", std::to_string(2 * price)}}})}};
    const Json results = post(QStringLiteral("/pos/sync"), Json{{"invoices", Json::array({sale})}})["results"];
    ASSERT_EQ(results.size(), 1u);
    const std::string number = asString(results[0]["number"]);

    SalesApi sales(v2);
    SalesListQuery query;
    query.q = QString::fromStdString(number);
    const Paginated<rest::SalesDoc> listed = valueOf(sales.list(SalesApi::kInvoices, query));
    ASSERT_EQ(listed.data.size(), 1u) << number;
    const rest::SalesDoc &doc = listed.data.front();
    EXPECT_EQ(doc.id, asInt(results[0]["id"]));
    EXPECT_EQ(doc.status, "posted");
    EXPECT_EQ(doc.partyId, asInt(customer["id"]));
    EXPECT_NEAR(doc.grandTotal, 2 * price, 0.005);
    EXPECT_NEAR(doc.settledAmount, 2 * price, 0.005);
    // The line names the back office's item of the barcode, and the tax is the item's own.
    const rest::SalesDoc shown = valueOf(sales.show(SalesApi::kInvoices, doc.id));
    ASSERT_EQ(shown.lines.size(), 1u);
    EXPECT_EQ(shown.lines[0].itemName.value_or(""), asString(backOfficeItem("7291000005")->at("name")));
    EXPECT_NEAR(shown.taxTotal, 2 * price - 2 * price / 1.16, 0.01);

    // Today's sales on the dashboard grew by the sale.
    const rest::DashboardSummary after = valueOf(reports.dashboard());
    EXPECT_EQ(after.salesToday.count, before.salesToday.count + 1);
    EXPECT_NEAR(after.salesToday.gross, before.salesToday.gross + 2 * price, 0.01);
}

TEST_F(DemoBackOfficeTest, TheTillsCatalogIsTheBackOfficesAndChargesTheStoresTax) {
    const Json catalog = get(QStringLiteral("/pos/bootstrap"));
    const double storeTax = asDouble(catalog["settings"]["default_tax_rate"]);
    EXPECT_DOUBLE_EQ(storeTax, 16);
    std::size_t checked = 0;
    for (const Json &product : catalog["items"]) {
        SCOPED_TRACE(product["id"].dump());
        const Json *item = backOfficeItem(asString(product["barcodes"][0]["barcode"]));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(product["name"], (*item)["name"]);
        EXPECT_DOUBLE_EQ(asDouble(product["tax_rate"]), storeTax);
        // Pictures come from the demo itself or not at all.
        const std::string image = asString(product["image_url"]);
        EXPECT_TRUE(image.empty() || QUrl(QString::fromStdString(image)).host() == QStringLiteral("127.0.0.1")) << image;
        ++checked;
    }
    EXPECT_GT(checked, 1000u);
    for (const Json &group : catalog["groups"]) EXPECT_TRUE(group["image_url"].is_null());
    // The till's customers are the back office's.
    std::size_t customers = 0;
    for (const Json &party : store->collection("parties")) {
        const Json &roles = party["roles"];
        customers += std::find(roles.begin(), roles.end(), Json("customer")) != roles.end() && asBool(jsonField(party, "is_active"), true);
    }
    EXPECT_EQ(catalog["customers"].size(), customers);
}

TEST_F(DemoBackOfficeTest, TheDashboardsCashIsTheCashPosition) {
    ReportsApi reports(v2);
    TreasuryApi treasury(v2);
    const rest::DashboardSummary summary = valueOf(reports.dashboard());
    const rest::CashPosition position = valueOf(treasury.cashPosition());
    EXPECT_DOUBLE_EQ(summary.cashTotalBase, position.totalBase);
    EXPECT_DOUBLE_EQ(summary.cashChequesInHandBase, position.chequesInHandBase);
}

}  // namespace kelu

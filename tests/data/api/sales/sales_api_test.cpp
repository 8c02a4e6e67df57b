// SalesApi against the tenant stand-in: the requests it sends and how it reads the replies.
#include "data/api/endpoint_fixture.h"

#include "data/api/sales/sales_api.h"

#include <gtest/gtest.h>

namespace kelu {

using rest::DocLineInput;

namespace {

// Checks SalesApi for documents, return reasons and POS sessions. The request table runs small
// coroutines or single calls and compares what they send. The reading tests put a reply in place,
// run the call and inspect the outcome, which holds either a value or an API error. The last test
// compares two recorded requests with each other instead of with a fixed text.
class SalesApiTest : public EndpointFixture {
protected:
    // The base set-up comes first because the API is built on the v2 of the base fixture.
    void SetUp() override {
        EndpointFixture::SetUp();
        sales = std::make_unique<SalesApi>(v2);
    }

    // Empty until SetUp has run, so it must not be used in a constructor of this fixture.
    std::unique_ptr<SalesApi> sales;
};

// Sets both price and cost, to show that a sales line sends the price only. The values must agree
// with the first line of salesLinesBody.
DocLineInput fullSalesLine() {
    DocLineInput line;
    line.itemId = 5;
    line.qty = 2.5;
    line.itemUnitId = 9;
    line.unitPrice = 12;
    line.unitCost = 3;  // a sales line never sends it
    line.discountPercent = 10;
    line.discountAmount = 1.25;
    line.originLineId = 44;
    return line;
}

// Only item and quantity, for checking which fields are left out when unset. It matches the second
// line of salesLinesBody.
DocLineInput bareSalesLine() {
    DocLineInput line;
    line.itemId = 6;
    line.qty = 1;
    return line;
}

QCoro::Task<int> createInvoice(SalesApi &api) {
    // The header brings its own "lines" on purpose. The expected body holds the real line array
    // under that key, so the lines argument wins over the header.
    Json header = {{"party_id", 3}, {"notes", "n"}, {"lines", "dropped"}};
    std::vector<DocLineInput> lines = {fullSalesLine(), bareSalesLine()};
    co_await api.create(SalesApi::kInvoices, header, lines);
    co_return 0;
}

// Sends a single bare line, which the table compares with the second element of salesLinesBody.
QCoro::Task<int> updateReturn(SalesApi &api) {
    Json header = {{"origin_type", "sales_invoice"}, {"origin_id", 70}, {"restock", true}};
    std::vector<DocLineInput> lines = {bareSalesLine()};
    co_await api.update(SalesApi::kReturns, 8, header, lines);
    co_return 0;
}

// Sets the filters together with page and size, so the table can also fix the order of the
// parameters: filters first, then sort, page and per_page.
QCoro::Task<int> listWithEveryFilter(SalesApi &api) {
    SalesListQuery query;
    query.status = QStringLiteral("posted");
    query.partyId = 3;
    query.salesmanId = 4;
    query.posSessionId = 5;
    query.from = QDate(2025, 3, 5);
    query.to = QDate(2025, 12, 31);
    query.q = QStringLiteral("a b");
    query.page = 2;
    query.perPage = 25;
    co_await api.list(SalesApi::kReturns, query);
    co_return 0;
}

// Gives page and size but no filter. Unlike the purchase list, a sales list called without a query
// sends neither of the two.
QCoro::Task<int> firstPageWithoutFilters(SalesApi &api) {
    SalesListQuery query;
    query.page = 1;
    query.perPage = 25;
    co_await api.list(SalesApi::kInvoices, query);
    co_return 0;
}

QCoro::Task<int> listWithBlankSearch(SalesApi &api) {
    SalesListQuery query;
    // Blanks are not trimmed, so this still counts as a search and q is sent with its three
    // spaces. Only an empty text is left out.
    query.q = QStringLiteral("   ");
    query.status = QString();  // empty: left out
    query.page = 1;
    co_await api.list(SalesApi::kInvoices, query);
    co_return 0;
}

}  // namespace

// Besides the paths, the rows fix how optional arguments change a request: a filter, a body or a
// single field appears only when its argument is given.
TEST_F(SalesApiTest, SendsEachOperationAsItsRequest) {
    // Sales lines send their amounts as JSON numbers, where purchase lines send texts. The fields
    // are decimals, so a price of 12 is expected as 12.0, and an unset discount_percent is still
    // sent as 0.0.
    const Json salesLinesBody = Json::parse(R"([
        {"item_id":5,"qty":2.5,"item_unit_id":9,"unit_price":12.0,"discount_percent":10.0,
         "discount_amount":1.25,"origin_line_id":44},
        {"item_id":6,"qty":1.0,"discount_percent":0.0}])");
    // Argument order is easy to mix up here. invoices takes size, customer, session, and
    // openSession takes cash account, float, warehouse, although the body lists the warehouse
    // first. Posting has no body unless the third argument is true, which adds credit_override.
    const std::vector<RequestCase<SalesApi>> cases = {
        {"list without filters", firstPageWithoutFilters, "GET", "/sales-invoices",
         "sort=document_date:desc&page=1&per_page=25", std::nullopt},
        {"list without page or size", ENDPOINT_CALL(SalesApi, list(SalesApi::kInvoices)), "GET",
         "/sales-invoices", "sort=document_date:desc", std::nullopt},
        {"list with every filter", listWithEveryFilter, "GET", "/sales-returns",
         "status=posted&party_id=3&salesman_id=4&pos_session_id=5&from=2025-03-05&to=2025-12-31"
         "&q=a b&sort=document_date:desc&page=2&per_page=25",
         std::nullopt},
        {"list keeps a search of blanks", listWithBlankSearch, "GET", "/sales-invoices",
         "q=   &sort=document_date:desc&page=1", std::nullopt},
        {"invoices of a POS session",
         ENDPOINT_CALL(SalesApi, invoices(100, std::nullopt, std::int64_t{31})), "GET",
         "/sales-invoices", "pos_session_id=31&sort=document_date:desc&page=1&per_page=100",
         std::nullopt},
        {"invoices of a customer", ENDPOINT_CALL(SalesApi, invoices(20, std::int64_t{3})), "GET",
         "/sales-invoices", "party_id=3&sort=document_date:desc&page=1&per_page=20",
         std::nullopt},
        {"show", ENDPOINT_CALL(SalesApi, show(SalesApi::kReturns, 7)), "GET", "/sales-returns/7",
         "", std::nullopt},
        {"create: header, then lines as numbers", createInvoice, "POST", "/sales-invoices", "",
         Json{{"party_id", 3}, {"notes", "n"}, {"lines", salesLinesBody}}},
        {"update", updateReturn, "PUT", "/sales-returns/8", "",
         Json{{"origin_type", "sales_invoice"},
              {"origin_id", 70},
              {"restock", true},
              {"lines", Json::array({salesLinesBody[1]})}}},
        {"post", ENDPOINT_CALL(SalesApi, post(SalesApi::kInvoices, 7)), "POST",
         "/sales-invoices/7/post", "", std::nullopt},
        {"post over the credit limit", ENDPOINT_CALL(SalesApi, post(SalesApi::kInvoices, 7, true)),
         "POST", "/sales-invoices/7/post", "", Json{{"credit_override", true}}},
        {"cancel",
         ENDPOINT_CALL(SalesApi, cancel(SalesApi::kReturns, 7, QStringLiteral("خطأ في الإدخال"))),
         "POST", "/sales-returns/7/cancel", "", Json{{"reason", "خطأ في الإدخال"}}},
        {"return reasons", ENDPOINT_CALL(SalesApi, returnReasons()), "GET", "/return-reasons", "",
         std::nullopt},
        {"sessions", ENDPOINT_CALL(SalesApi, sessions(3, QStringLiteral("closed"))), "GET",
         "/pos-sessions", "status=closed&page=3&per_page=25", std::nullopt},
        {"sessions of any status", ENDPOINT_CALL(SalesApi, sessions(1)), "GET", "/pos-sessions",
         "page=1&per_page=25", std::nullopt},
        {"session", ENDPOINT_CALL(SalesApi, session(12)), "GET", "/pos-sessions/12", "",
         std::nullopt},
        {"open a session with cash account and warehouse",
         ENDPOINT_CALL(SalesApi, openSession(std::int64_t{4}, 150, std::int64_t{2})), "POST",
         "/pos-sessions", "",
         Json{{"warehouse_id", 2}, {"cash_account_id", 4}, {"opening_float", 150.0}}},
        {"open a session with the float alone",
         ENDPOINT_CALL(SalesApi, openSession(std::nullopt, 0.5, std::nullopt)), "POST",
         "/pos-sessions", "", Json{{"opening_float", 0.5}}},
        {"close a session", ENDPOINT_CALL(SalesApi, closeSession(12, 980.25)), "POST",
         "/pos-sessions/12/close", "", Json{{"counted_cash", 980.25}}},
    };
    expectRequests(*sales, cases);
}

// Each reply leaves out or bends some fields, to pin down the values a caller sees in their place.
TEST_F(SalesApiTest, ReadsDocumentRepliesWithTheirDefaults) {
    // "lines" holds a number beside one object: one line.
    answer("GET", QStringLiteral("/sales-invoices/7"),
           Json::parse(R"({"id":7,"number":"INV-7","grand_total":"1,150.5","restock":"yes",
                           "lines":[3,{"id":1,"item_id":5,"qty":2}]})"));
    const auto shown = waitOutcome(sales->show(SalesApi::kInvoices, 7));
    ASSERT_TRUE(shown.ok());
    EXPECT_EQ(shown.value->id, 7);
    // The reply has no status, so the document is a draft; currency, settlement, channel and
    // exchange rate below are filled in the same way.
    EXPECT_EQ(shown.value->status, "draft");
    EXPECT_TRUE(shown.value->isDraft());
    EXPECT_EQ(shown.value->currency, "ILS");
    EXPECT_EQ(shown.value->settlementStatus, "unpaid");
    EXPECT_EQ(shown.value->channel, "admin");
    EXPECT_DOUBLE_EQ(shown.value->exchangeRate, 1.0);
    // "1,150.5" is a text with a thousands comma and reads as 1150.5.
    EXPECT_DOUBLE_EQ(shown.value->grandTotal, 1150.5);
    // The text "yes" is accepted as true.
    EXPECT_EQ(shown.value->restock, true);
    ASSERT_EQ(shown.value->lines.size(), 1u);
    EXPECT_DOUBLE_EQ(shown.value->lines[0].qty, 2);

    // Data that is no object reads as a document with every default.
    answer("POST", QStringLiteral("/sales-invoices/7/post"), Json::array({1, 2}));
    const auto posted = waitOutcome(sales->post(SalesApi::kInvoices, 7));
    ASSERT_TRUE(posted.ok());
    // The array does not fail the call: the outcome is ok, so a caller cannot tell this reply from
    // an empty document by ok() alone.
    EXPECT_EQ(*posted.value, rest::SalesDoc());

    answer("POST", QStringLiteral("/sales-invoices/7/cancel"), {{"status", "cancelled"}});
    EXPECT_EQ(waitOutcome(sales->cancel(SalesApi::kInvoices, 7, QStringLiteral("x"))).value,
              QStringLiteral("cancelled"));
    // Without a status in the reply the cancel still succeeds and gives an empty text.
    answer("POST", QStringLiteral("/sales-invoices/7/cancel"), Json::object());
    EXPECT_EQ(waitOutcome(sales->cancel(SalesApi::kInvoices, 7, QStringLiteral("x"))).value,
              QString());
}

// Covers the two paged lists and the plain list of return reasons.
TEST_F(SalesApiTest, ReadsPagesAndLists) {
    // Page 2, size 25, total 27 and last page 2. The list itself holds only three members, one of
    // them junk.
    api.enqueue("GET", QStringLiteral("/api/v2/sales-invoices"),
                StandInReply::page(Json::parse(R"([{"id":1,"status":"posted"},"junk",{"id":2}])"),
                                   2, 25, 27, 2));
    const auto page = waitOutcome(sales->list(SalesApi::kInvoices));
    ASSERT_TRUE(page.ok());
    ASSERT_EQ(page.value->data.size(), 2u);
    EXPECT_TRUE(page.value->data[0].isPosted());
    EXPECT_EQ(page.value->data[1].id, 2);
    EXPECT_EQ(page.value->currentPage, 2);
    // The total is taken from the paging data and not counted from the entries, so dropping "junk"
    // does not change it.
    EXPECT_EQ(page.value->total, 27);
    EXPECT_EQ(page.value->lastPage, 2);

    // This session has no status and an explicit null for the counted cash.
    api.enqueue("GET", QStringLiteral("/api/v2/pos-sessions"),
                StandInReply::page(Json::parse(R"([{"id":9,"counted_cash":null}])"), 1, 25, 1, 1));
    const auto sessions = waitOutcome(sales->sessions(1));
    ASSERT_TRUE(sessions.ok());
    ASSERT_EQ(sessions.value->data.size(), 1u);
    // A session without a status counts as open.
    EXPECT_TRUE(sessions.value->data[0].isOpen());
    // Null stays unset and does not turn into 0, which would look like a count of an empty drawer.
    EXPECT_FALSE(sessions.value->data[0].countedCash.has_value());

    // A reason without is_active is active, a 0 makes it inactive, and the 7 is skipped.
    answer("GET", QStringLiteral("/return-reasons"),
           Json::parse(R"([{"id":1,"name":"تالف"},{"id":2,"name":"x","is_active":0},7])"));
    const auto reasons = waitOutcome(sales->returnReasons());
    ASSERT_TRUE(reasons.ok());
    ASSERT_EQ(reasons.value->size(), 2u);
    EXPECT_TRUE((*reasons.value)[0].isActive);
    EXPECT_FALSE((*reasons.value)[1].isActive);

    // A list reply that is no list gives no reasons.
    answer("GET", QStringLiteral("/return-reasons"), {{"id", 1}});
    EXPECT_TRUE(waitOutcome(sales->returnReasons()).value->empty());
}

// A refused call must give its error code, status and details to the caller instead of a value.
TEST_F(SalesApiTest, PassesServerErrorsOnUnchanged) {
    // The details carry the party and three amounts that the message is expected to contain; the
    // server's own text is just "x".
    api.enqueue("POST", QStringLiteral("/api/v2/sales-invoices/7/post"),
                StandInReply::error(422, QStringLiteral("ERR_CREDIT_LIMIT"), QStringLiteral("x"),
                                    {{"party", "Store A"},
                                     {"balance", 10},
                                     {"limit", 100},
                                     {"after", 120}}));
    const auto outcome = waitOutcome(sales->post(SalesApi::kInvoices, 7));
    // Stops the test if there is no error, since the lines below dereference it.
    ASSERT_TRUE(outcome.apiError.has_value());
    EXPECT_EQ(outcome.apiError->code(), QStringLiteral("ERR_CREDIT_LIMIT"));
    EXPECT_EQ(outcome.apiError->statusCode(), 422);
    // The message is built from the details for this code and not from the server's "x": the
    // customer is Store A, the balance 10, the limit 100, and the amount after the invoice 120.
    EXPECT_EQ(outcome.apiError->message(),
              QStringLiteral("تجاوز حد الائتمان للزبون Store A (الرصيد 10، الحد 100، بعد الفاتورة 120)."));
}

// Makes the same call twice with equal arguments, so any difference between the keys comes from
// the call itself and not from its content.
TEST_F(SalesApiTest, RepeatedActionsCarryNewKeys) {
    answerEverything(Json::object());
    ASSERT_TRUE(waitOutcome(sales->closeSession(12, 5)).ok());
    // Copied before the second call, because lastRequest then returns the newer request.
    const auto first = lastRequest().idempotencyKey;
    ASSERT_TRUE(waitOutcome(sales->closeSession(12, 5)).ok());
    const auto second = lastRequest().idempotencyKey;
    // Both keys must be present before they are dereferenced. Two missing keys would otherwise say
    // nothing about whether they differ.
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
}

}  // namespace kelu
